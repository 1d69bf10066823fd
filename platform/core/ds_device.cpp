/*
 * Adapts the audio device to a buffer-based sound interface. One voice, attached to the mixer for
 * the device's life, holds raw pointers to every live buffer and mixes or skips each in turn.
 * Buffers add and remove themselves under the mixer lock in their constructor and destructor, so
 * the list stays valid while the mixer walks it. SetPrimaryFormat only decides whether the voice
 * folds the output to mono.
 */
#include "platform/core/ds_device.h"

#include <algorithm>
#include <mutex>

#include "platform/core/audio_device.h"

namespace {

bool ValidFormat(const TDSFormat& F)
{
    // Accepts 8- or 16-bit, mono or stereo, at 100 to 200000 Hz.
    return (F.Channels == 1 || F.Channels == 2) && (F.Bits == 8 || F.Bits == 16) && F.Rate >= 100 &&
           F.Rate <= 200000;
}

} // namespace

// The one mixer voice of the device: sums the buffers that play.
class TDSDevice::TVoice : public TAudioVoice {
public:
    std::vector<TDSBuffer*> Buffers;
    bool Mono = false;

    void MixInto(int32_t* Mix, uint32_t Frames, uint32_t DeviceRate) override
    {
        for (TDSBuffer* B : Buffers)
            B->MixInto(Mix, Frames, DeviceRate, Mono);
    }

    void Skip(uint64_t Frames, uint32_t DeviceRate) override
    {
        for (TDSBuffer* B : Buffers)
            B->Skip(Frames, DeviceRate);
    }
};

std::unique_ptr<TDSDevice> TDSDevice::Open(TAudioDevice& Audio)
{
    if (Audio.OutputCount() <= 0)
        return nullptr;
    return std::make_unique<TDSDevice>(Audio);
}

TDSDevice::TDSDevice(TAudioDevice& Audio) : FAudio(Audio), FVoice(std::make_shared<TVoice>())
{
    Mixer().Attach(FVoice);
}

TDSDevice::~TDSDevice() { Mixer().Detach(FVoice.get()); }

TAudioMixer& TDSDevice::Mixer() { return FAudio.Mixer(); }

int32_t TDSDevice::SetPrimaryFormat(const TDSFormat& Format)
{
    if (!ValidFormat(Format))
        return DSERR_BADFORMAT;
    std::lock_guard Guard(Mixer().Lock());
    FVoice->Mono = Format.Channels == 1;
    return DS_OK;
}

std::shared_ptr<TDSBuffer> TDSDevice::CreateSoundBuffer(const TDSFormat& Format, uint32_t Size, int32_t& Result)
{
    if (!ValidFormat(Format)) {
        Result = DSERR_BADFORMAT;
        return nullptr;
    }
    // The size must be whole frames: with 16-bit stereo (4 bytes per frame), 1002 is refused.
    if (Size < Format.BlockAlign() || Size % Format.BlockAlign() != 0 || Size > 0x0FFFFFFF) {
        Result = DSERR_INVALIDPARAM;
        return nullptr;
    }
    Result = DS_OK;
    // Each buffer keeps a reference to this device and unregisters through it when destroyed, so
    // the device must outlive every buffer it creates.
    return std::make_shared<TDSBuffer>(*this, Format, Size);
}

void TDSDevice::Register(TDSBuffer* Buffer)
{
    std::lock_guard Guard(Mixer().Lock());
    FVoice->Buffers.push_back(Buffer);
}

void TDSDevice::Unregister(TDSBuffer* Buffer)
{
    std::lock_guard Guard(Mixer().Lock());
    std::erase(FVoice->Buffers, Buffer);
}
