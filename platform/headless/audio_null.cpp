/*
 * Advances the mixer by the frames the clock says have passed, producing no sound.
 */
#include "platform/headless/audio_null.h"

TNullAudioDevice::TNullAudioDevice(std::function<uint32_t()> Clock)
    : TAudioDevice(AudioDeviceRate), FClock(std::move(Clock)), FStart(FClock())
{
}

void TNullAudioDevice::Update()
{
    // Subtracting in uint32 keeps elapsed time right across a clock wrap; 1500 ms at 44100 Hz
    // gives 66150 frames.
    uint64_t Due = uint64_t(uint32_t(FClock() - FStart)) * Mixer().Rate() / 1000;
    if (Due > FPlayed) {
        Mixer().Skip(Due - FPlayed);
        FPlayed = Due;
    }
}
