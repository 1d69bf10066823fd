#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TSAF;

// Wave output devices counted at start-up; 0 silences the archive's sound effects.
extern int32_t WaveOutDevices;
// The archive sound that plays, kept until the next FreeWaveSound; empty when none.
extern std::vector<uint8_t> EffectSoundMem;
// The WAVE resources "CLICK" and "CANCEL", loaded at start-up.
extern std::span<const uint8_t> ClickWave;
extern std::span<const uint8_t> CancelWave;

void LoadClickSounds();
void ReleaseClickSounds();

// Whether no sound of the wave player plays now. Asks with the silent "NONOWAV"
// probe, which plays when it is accepted.
bool SoundDeviceIdle();
void StopWaveSound();
void FreeWaveSound();
// Plays the archive entry Name as a sound effect: dropped while another sound plays
// unless Force; Loop repeats it; Wait blocks until its estimated length has passed
// or the player clicks or presses a key, then stops it.
void PlayArchiveSound(const TSAF* Archive, const std::string& Name, bool Loop, bool Force, bool Wait);
// 0 plays the click sound, 1 the cancel sound, other values nothing.
void PlayClickSound(int32_t Which);
