#pragma once
#include <SDL.h>

#include "platform/core/audio_device.h"
#include "platform/core/shared_library.h"

// The SDL audio device: 16-bit stereo, its callback renders the mixer. When no device
// opens, it offers no output and everything stays silent.
class TSdlAudioDevice : public TAudioDevice {
public:
    TSdlAudioDevice();
    ~TSdlAudioDevice() override;
    int32_t OutputCount() const override { return FDevice != 0 ? 1 : 0; }

private:
    static void Callback(void* UserData, Uint8* Stream, int Length);
    void QuietAlsa();
    // Held while SDL may call into ALSA, so that its quiet error handler stays.
    TSharedLibrary FAlsa;
    SDL_AudioDeviceID FDevice = 0;
    bool FSubsystem = false;
};
