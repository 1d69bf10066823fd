#pragma once
#include <vector>

#include "platform/core/audio_device.h"

// An audio device whose mixer the test renders by hand, frame by frame.
class TRenderedAudioDevice : public TAudioDevice {
public:
    TRenderedAudioDevice() : TAudioDevice(AudioDeviceRate) {}
    int32_t OutputCount() const override { return 1; }

    std::vector<int16_t> Render(uint32_t Frames)
    {
        std::vector<int16_t> Out(size_t(Frames) * 2);
        Mixer().Render(Out.data(), Frames);
        return Out;
    }
};
