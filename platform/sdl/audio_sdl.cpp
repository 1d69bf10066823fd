#include "platform/sdl/audio_sdl.h"

#include <cstdio>

namespace {

void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void ReportSilence()
{
    std::fprintf(stderr, "audio: no sound device (%s); the game runs silent\n", SDL_GetError());
}

} // namespace

// ALSA reports every card it looks for and misses on stderr; SDL's own error says
// enough. SDL loads the same library, so the handler set here is the one it meets.
void TSdlAudioDevice::QuietAlsa()
{
    if (!FAlsa.Load("libasound.so.2"))
        return;
    using THandler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto* SetHandler = reinterpret_cast<int (*)(THandler)>(FAlsa.Symbol("snd_lib_error_set_handler")))
        SetHandler(QuietAlsaError);
}

TSdlAudioDevice::TSdlAudioDevice() : TAudioDevice(AudioDeviceRate)
{
    QuietAlsa();
    FSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!FSubsystem) {
        ReportSilence();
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
        ReportSilence();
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
