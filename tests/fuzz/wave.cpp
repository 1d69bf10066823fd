// Parses arbitrary bytes as a wave image (as they are, framed as a RIFF image, and as a
// stored sound entry), plays what parses and mixes a little of it.
#include <cstdint>
#include <string>
#include <vector>

#include "base/wave_entry.h"
#include "platform/core/audio_device.h"
#include "platform/core/audio_wave.h"

namespace {

class TFuzzDevice : public TAudioDevice {
public:
    TFuzzDevice() : TAudioDevice(AudioDeviceRate) {}
    int32_t OutputCount() const override { return 1; }
};

void Check(const uint8_t* Data, size_t Size, TFuzzDevice& Device)
{
    TWaveImage Image;
    std::string Error;
    if (ParseWaveImage(Data, Size, Image, Error)) {
        if (Image.Samples < Data || Image.Samples + Image.SampleBytes > Data + Size ||
            Image.SampleBytes % Image.Format.BlockAlign != 0)
            __builtin_trap();
        if (MakePcmClip(Image)->FrameCount() != Image.SampleBytes / Image.Format.BlockAlign)
            __builtin_trap();
    }
    Device.WavePlayer().Play(Data, Size, Size % 2 == 1, false);
    int16_t Out[2 * 512];
    Device.Mixer().Render(Out, 512);
    Device.Mixer().Skip(Size * 1000);
    Device.Mixer().Render(Out, 64);
}

void PutU32(std::vector<uint8_t>& V, uint32_t X)
{
    for (int I = 0; I < 4; ++I)
        V.push_back(uint8_t(X >> (8 * I)));
}

// The input framed as a RIFF image: its first 16 bytes are the format, the rest the samples.
std::vector<uint8_t> Framed(const uint8_t* Data, size_t Size)
{
    size_t Fmt = Size < 16 ? Size : 16;
    std::vector<uint8_t> W = {'R', 'I', 'F', 'F'};
    PutU32(W, uint32_t(4 + 8 + 16 + 8 + (Size - Fmt)));
    W.insert(W.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(W, 16);
    W.insert(W.end(), Data, Data + Fmt);
    W.resize(W.size() + 16 - Fmt, 0);
    W.insert(W.end(), {'d', 'a', 't', 'a'});
    PutU32(W, uint32_t(Size - Fmt));
    W.insert(W.end(), Data + Fmt, Data + Size);
    return W;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static TFuzzDevice Device;
    Check(Data, Size, Device);
    std::vector<uint8_t> Riff = Framed(Data, Size);
    Check(Riff.data(), Riff.size(), Device);
    // The same bytes as an archive's stored sound entry.
    std::vector<uint8_t> Stored(Data, Data + Size);
    PrepareWaveEntry(Stored.data(), Stored.size());
    Check(Stored.data(), Stored.size(), Device);
    return 0;
}
