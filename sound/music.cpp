/*
 * Wraps the one global TDDSDCtrl, so every sound call here does nothing while it is null. Decoder
 * failures become stderr messages instead of exceptions.
 */
#include "sound/music.h"

#include <cstdio>
#include <string>

#include "base/flags.h"
#include "base/timers.h"
#include "sound/ogg_data.h"
#include "sound/sound_ctrl.h"
#include "sound/vorbis_file_dll.h"

TDDSDCtrl* SoundCtrl = nullptr;

void CreateSoundCtrl(TDDSD* DDSD, bool MusicOn)
{
    try {
        SoundCtrl = new TDDSDCtrl(DDSD, MusicOn);
    } catch (const EVorbisFile& E) {
        std::string Line;
        // The exception text is flattened to one line: carriage returns are dropped and line feeds
        // become spaces.
        for (const char* C = E.what(); *C != 0; ++C)
            if (*C != '\r')
                Line += *C == '\n' ? ' ' : *C;
        std::fprintf(stderr, "music: %s; the game runs without music\n", Line.c_str());
        SoundCtrl = nullptr;
        SoundWav = nullptr;
    }
}

void FreeSoundCtrl()
{
    if (SoundCtrl == nullptr)
        return;
    StopSound(254);
    Delay(500, false);
    delete SoundCtrl;
    SoundCtrl = nullptr;
}

bool PlayMusic(const std::string& FileName, bool Loop, int32_t Volume)
{
    if (SoundCtrl == nullptr)
        return false;
    const bool Off = FlagBoard != nullptr && FlagBoard->Get(flMusicOff);
    try {
        return SoundCtrl->PlayMusicFile(FileName, Loop, Off ? 0 : Volume);
    } catch (const EOggData& E) {
        std::fprintf(stderr, "%s: %s\n", FileName.c_str(), E.what());
        return false;
    }
}

bool StopMusic() { return SoundCtrl != nullptr && SoundCtrl->StopMusic(); }

void StopEffects()
{
    if (SoundCtrl == nullptr)
        return;
    // A fade time of 0 stops each effect channel at once.
    for (uint8_t C = 1; C <= 6; ++C)
        SoundCtrl->FadeOut(C, 0);
}

void FadeOutMusic(int32_t Ms)
{
    if (SoundCtrl != nullptr)
        SoundCtrl->FadeOut(0, Ms);
}

bool StopSound(uint8_t Channel)
{
    if (Channel == 0)
        return StopMusic();
    if (Channel <= 6) {
        if (SoundCtrl != nullptr)
            SoundCtrl->FadeOut(Channel, 0);
        return true;
    }
    if (Channel == 255) {
        StopEffects();
        return true;
    }
    // Any value from 7 to 254 falls through to stopping everything.
    StopMusic();
    StopEffects();
    return true;
}
