#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// One sound source of the mixer. Voices are called with the mixer locked, from the
// device's thread or from the thread that owns a device without one.
class TAudioVoice {
public:
    virtual ~TAudioVoice() = default;
    // Adds Frames stereo frames at the device rate into Mix (left, right interleaved).
    virtual void MixInto(int32_t* Mix, uint32_t Frames, uint32_t DeviceRate) = 0;
    // Moves on by Frames without output, as if they had been mixed and thrown away.
    virtual void Skip(uint64_t Frames, uint32_t DeviceRate) = 0;
};

// The software mixer of the one audio device: sums its voices into 16-bit stereo frames.
class TAudioMixer {
public:
    explicit TAudioMixer(uint32_t Rate) : FRate(Rate) {}

    uint32_t Rate() const { return FRate; }
    void Attach(std::shared_ptr<TAudioVoice> Voice);
    void Detach(const TAudioVoice* Voice);

    // Fills Out with Frames stereo frames (device thread).
    void Render(int16_t* Out, uint32_t Frames);
    // Lets Frames frames pass unheard (devices without a stream of their own).
    void Skip(uint64_t Frames);

    // Held while a voice's state changes, so that it never changes inside a mix.
    std::mutex& Lock() { return FLock; }

private:
    uint32_t FRate;
    std::mutex FLock;
    std::vector<std::shared_ptr<TAudioVoice>> FVoices;
    std::vector<int32_t> FMix;
};
