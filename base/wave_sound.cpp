/*
 * Plays the click and cancel resources and archive entries through the audio device's wave player.
 * EffectSoundMem holds the archive sound that is playing. FreeWaveSound stops playback and
 * releases that buffer before each new archive sound is loaded, and after a waited one ends.
 */
#include "base/wave_sound.h"

#include <new>

#include "base/archive.h"
#include "base/file_routines.h"
#include "base/flags.h"
#include "base/timers.h"
#include "base/waits.h"
#include "base/wave_entry.h"
#include "platform/core/audio_device.h"
#include "platform/core/resources.h"

int32_t WaveOutDevices = 0;
std::vector<uint8_t> EffectSoundMem;
std::span<const uint8_t> ClickWave;
std::span<const uint8_t> CancelWave;

namespace {

bool PlayWave(std::span<const uint8_t> Wave, bool Loop, bool NoStop)
{
    return AudioDevice().WavePlayer().Play(Wave.data(), Wave.size(), Loop, NoStop);
}

} // namespace

void LoadClickSounds()
{
    ClickWave = FindResource("WAVE", "CLICK");
    CancelWave = FindResource("WAVE", "CANCEL");
}

void ReleaseClickSounds()
{
    ClickWave = {};
    CancelWave = {};
}

bool SoundDeviceIdle()
{
    if (WaveOutDevices == 0)
        return true;
    std::span<const uint8_t> Probe = FindResource("WAVE", "NONOWAV");
    if (Probe.empty())
        return true;
    // The probe plays with NoStop, and whether the player accepts it is taken as the answer.
    return PlayWave(Probe, false, true);
}

void StopWaveSound() { AudioDevice().WavePlayer().Stop(); }

void FreeWaveSound()
{
    StopWaveSound();
    EffectSoundMem.clear();
    EffectSoundMem.shrink_to_fit();
}

void PlayArchiveSound(const TSAF* Archive, const std::string& Name, bool Loop, bool Force, bool Wait)
{
    // Force skips the idleness check. The FreeWaveSound that follows then cuts off whatever plays.
    if (!SoundDeviceIdle() && !Force)
        return;
    FreeWaveSound();
    if (WaveOutDevices == 0 || FlagBoard->Get(flEffectSoundOff) || Archive == nullptr)
        return;
    std::string Kind;
    uint32_t Offset = 0, Size = 0;
    int32_t Index = Archive->GetEntryInfo(Name, Kind, Offset, Size);
    if (Index < 0)
        return;
    // An entry that the file cannot hold would fail to read: nothing is allocated for it.
    int64_t FileSize = FileSizeOf(Archive->FileName());
    // The 64-bit sum cannot overflow. For example, Offset 1000 and Size 600 in a 1500-byte file
    // give 1600 > 1500, so the entry is skipped.
    if (FileSize < 0 || uint64_t(Offset) + Size > uint64_t(FileSize))
        return;
    try {
        // An allocation failure drops the sound silently.
        EffectSoundMem.resize(Size);
    } catch (const std::bad_alloc&) {
        return;
    }
    // Size * 10 / 50 is Size / 5 ms in 32-bit arithmetic. For example, 44100 bytes give 8820 ms.
    const int32_t WaitMs = int32_t(uint32_t(Size * 10u) / 50u);
    if (!Archive->ReadEntryByIndex(Index, EffectSoundMem.data(), Size))
        return;
    // The entry is delta-coded in the archive and must be decoded before it is played.
    PrepareWaveEntry(EffectSoundMem.data(), EffectSoundMem.size());
    if (Wait) {
        // The timer starts before playback, so the wait measures from just before the sound
        // starts.
        int32_t Slot = StartTimer(WaitMs);
        PlayWave(EffectSoundMem, Loop, false);
        WaitTimerOrInput(Slot, true);
        // Stops the sound even when input cut the wait short.
        FreeWaveSound();
    } else {
        PlayWave(EffectSoundMem, Loop, false);
    }
}

void PlayClickSound(int32_t Which)
{
    if (FlagBoard->Get(flClickSoundOff))
        return;
    if (Which == 0)
        PlayWave(ClickWave, false, false);
    else if (Which == 1)
        PlayWave(CancelWave, false, false);
}
