/*
 * A mixer whose voice list and rendering share one mutex; Render sums every voice into an int32
 * buffer, then narrows it to 16-bit.
 */
#include "platform/core/audio_mixer.h"

#include <algorithm>

void TAudioMixer::Attach(std::shared_ptr<TAudioVoice> Voice)
{
    std::lock_guard Guard(FLock);
    FVoices.push_back(std::move(Voice));
}

void TAudioMixer::Detach(const TAudioVoice* Voice)
{
    std::lock_guard Guard(FLock);
    std::erase_if(FVoices, [Voice](const auto& V) { return V.get() == Voice; });
}

void TAudioMixer::Render(int16_t* Out, uint32_t Frames)
{
    std::lock_guard Guard(FLock);
    FMix.assign(size_t(Frames) * 2, 0);
    for (const auto& Voice : FVoices)
        Voice->MixInto(FMix.data(), Frames, FRate);
    for (size_t I = 0; I < FMix.size(); ++I)
        Out[I] = int16_t(std::clamp(FMix[I], -32768, 32767));
}

void TAudioMixer::Skip(uint64_t Frames)
{
    std::lock_guard Guard(FLock);
    for (const auto& Voice : FVoices)
        Voice->Skip(Frames, FRate);
}
