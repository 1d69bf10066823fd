#pragma once
#include <memory>
#include <vector>

#include "platform/core/ds_buffer.h"

class TAudioDevice;
class TAudioMixer;

// The sound device in the manner the sound library expects: secondary buffers mixed
// into the audio device through one voice, behind a primary format. Open fails (null)
// when the audio device has no output.
class TDSDevice {
public:
    static std::unique_ptr<TDSDevice> Open(TAudioDevice& Audio);
    explicit TDSDevice(TAudioDevice& Audio);
    ~TDSDevice();
    TDSDevice(const TDSDevice&) = delete;
    TDSDevice& operator=(const TDSDevice&) = delete;

    // The output format: with one channel, every buffer is heard in mono.
    int32_t SetPrimaryFormat(const TDSFormat& Format);
    // A new buffer of Size bytes, silent, stopped at 0; null with Result set on a bad format.
    std::shared_ptr<TDSBuffer> CreateSoundBuffer(const TDSFormat& Format, uint32_t Size, int32_t& Result);

    TAudioDevice& Audio() { return FAudio; }
    TAudioMixer& Mixer();

private:
    friend class TDSBuffer;
    class TVoice;
    // Buffers join and leave the mix under the mixer's lock.
    void Register(TDSBuffer* Buffer);
    void Unregister(TDSBuffer* Buffer);
    TAudioDevice& FAudio;
    std::shared_ptr<TVoice> FVoice;
};
