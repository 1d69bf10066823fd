// Reads arbitrary bytes as a save file of the version and stage count it names;
// what loads must write back to the same bytes.
#include <cstdint>
#include <string>
#include "stage/core/hist_file.h"
#include "stage/core/le_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const int32_t Version = Size >= 4 ? GetInt32LE(Data) : 0;
    const int32_t StageCount = Size >= 56 ? int32_t(Data[52] % (MaxStageCount + 1)) : 0;
    static THistFile Hist;
    std::string Message;
    if (!DecodeHistory({Data, Size}, Version, StageCount, Hist, Message)) {
        if (Message.empty())
            __builtin_trap();
        return 0;
    }
    const std::vector<uint8_t> Back = EncodeHistory(Hist);
    if (Back.size() != Size || !std::equal(Back.begin(), Back.end(), Data))
        __builtin_trap();
    return 0;
}
