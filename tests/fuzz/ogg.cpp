// Opens arbitrary bytes as a music file (as they are, behind a loop-point header, and
// spliced into a valid file) and decodes a few halves of what opens.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "sound/ogg_data.h"
#include "sound/ogg_stream.h"
#include "sound/vorbis_file_dll.h"
#include "tests/sound/ogg_fixture.h"

namespace {

constexpr uint32_t BlockSize = 0x4000;

void Play(TOggData& Data, const std::vector<uint8_t>& File)
{
    auto S = std::make_unique<TOggMemoryStream>();
    S->Data = File;
    try {
        Data.LoadFromStream(std::move(S));
    } catch (const EOggData&) {
        if (Data.GetState() != 0)
            __builtin_trap();
        return;
    }
    Data.Play(File.size() % 2 == 0);
    for (int32_t I = 0; I < 6; ++I)
        if (Data.Produce() > int32_t(BlockSize / 2))
            __builtin_trap();
    Data.Seek(float(File.size() % 7));
    Data.Stop();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Input, size_t Size)
{
    static bool Bound = (BindVorbisFile(ModuleDir() + VorbisModuleName), true);
    static const std::vector<uint8_t> Valid = ToneOgg(0.3);
    static TOggData Data(BlockSize);
    (void)Bound;
    std::vector<uint8_t> Raw(Input, Input + Size);
    Play(Data, Raw);

    // Behind a header whose loop points come from the input.
    std::vector<uint8_t> Headed(200, 0);
    std::memcpy(Headed.data(), "ALPHAOGG", 8);
    std::memcpy(Headed.data() + 8, Input, std::min<size_t>(Size, 192));
    Headed.insert(Headed.end(), Valid.begin(), Valid.end());
    Play(Data, Headed);

    // Spliced into a valid file: the first two bytes place the rest.
    if (Size >= 2) {
        std::vector<uint8_t> Spliced = Valid;
        size_t At = (size_t(Input[0]) << 8 | Input[1]) % Spliced.size();
        for (size_t I = 2; I < Size && At < Spliced.size(); ++I, ++At)
            Spliced[At] = Input[I];
        Play(Data, Spliced);
    }
    return 0;
}
