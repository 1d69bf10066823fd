#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/audio_device.h"

// An audio device that is heard by no one: it offers one output and lets its voices
// play on at the pace of the given millisecond clock (real or virtual).
class TNullAudioDevice : public TAudioDevice {
public:
    explicit TNullAudioDevice(std::function<uint32_t()> Clock);
    int32_t OutputCount() const override { return 1; }
    void Update() override;

private:
    std::function<uint32_t()> FClock;
    uint32_t FStart;
    uint64_t FPlayed = 0;  // frames let go by since FStart
};
