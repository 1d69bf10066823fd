// Reads arbitrary bytes as a save file of the version and stage count it names,
// padded or cut to that stage count's size when the first byte is odd; what
// loads must write back to the same bytes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include "stage/core/hist_file.h"
#include "stage/core/le_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const int32_t Version = Size >= 4 ? GetInt32LE(Data) : 0;
    const int32_t StageCount = Size >= 56 ? int32_t(Data[52] % (MaxStageCount + 1)) : 0;
    std::vector<uint8_t> Bytes(Data, Data + Size);
    if (Size >= 56 && (Data[0] & 1)) {
        const size_t Checksum = Size >= 4 ? size_t(GetInt32LE(Data + Size - 4)) : 0;
        Bytes.resize(size_t(HistFileSize(StageCount)), 0);
        for (int i = 0; i < 4; ++i)
            Bytes[Bytes.size() - 4 + size_t(i)] = uint8_t(Checksum >> (8 * i));
    }
    static THistFile Hist;
    std::string Message;
    if (!DecodeHistory(Bytes, Version, StageCount, Hist, Message)) {
        if (Message.empty())
            __builtin_trap();
        return 0;
    }
    if (EncodeHistory(Hist) != Bytes)
        __builtin_trap();
    return 0;
}
