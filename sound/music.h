#pragma once
#include <cstdint>
#include <string>

class TDDSD;
class TDDSDCtrl;

// The game's sound controller; null before CreateSoundCtrl, after FreeSoundCtrl, and when
// it could not be created (then every procedure below does nothing).
extern TDDSDCtrl* SoundCtrl;

// Creates the controller on the sound component. With MusicOn it binds the decoder
// module and starts the music stream (silence until music is asked for). A missing or
// broken decoder module is reported on stderr and leaves SoundCtrl null: no sound, no crash.
void CreateSoundCtrl(TDDSD* DDSD, bool MusicOn);
// Stops everything (StopSound 254), waits 500 ms and frees the controller.
void FreeSoundCtrl();
// Starts a music file (the name from MusicFileName), Loop and Volume 0..100; with the
// music-off flag of FlagBoard set, at volume 0. Playing the same file with the same Loop
// goes on undisturbed. A file the decoder refuses is reported on stderr. Always false.
bool PlayMusic(const std::string& FileName, bool Loop, int32_t Volume);
// True when music was stopped on a running stream.
bool StopMusic();
// 0: the music; 1..6: that effect channel; 255: all effect channels; any other value
// (the game passes 254): the music and all effect channels.
bool StopSound(uint8_t Channel);
// Fades out effect channels 1..6 at once.
void StopEffects();
// Fades the music stream out over Ms and stops it: the end of the program.
void FadeOutMusic(int32_t Ms);
