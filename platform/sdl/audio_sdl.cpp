#include "platform/sdl/audio_sdl.h"

#include <cstdio>

TSdlAudioDevice::TSdlAudioDevice() : TAudioDevice(AudioDeviceRate)
{
    FSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!FSubsystem) {
        std::fprintf(stderr, "audio: %s; sound is off\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec Want{}, Have{};
    Want.freq = int(AudioDeviceRate);
    Want.format = AUDIO_S16SYS;
    Want.channels = 2;
    Want.samples = 1024;
    Want.callback = Callback;
    Want.userdata = this;
    FDevice = SDL_OpenAudioDevice(nullptr, 0, &Want, &Have, 0);
    if (FDevice == 0) {
        std::fprintf(stderr, "audio: %s; sound is off\n", SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(FDevice, 0);
}

TSdlAudioDevice::~TSdlAudioDevice()
{
    if (FDevice != 0)
        SDL_CloseAudioDevice(FDevice);
    if (FSubsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void TSdlAudioDevice::Callback(void* UserData, Uint8* Stream, int Length)
{
    auto* Self = static_cast<TSdlAudioDevice*>(UserData);
    Self->Mixer().Render(reinterpret_cast<int16_t*>(Stream), uint32_t(Length) / 4);
}
