// Opens arbitrary bytes as an archive, looks up every entry it lists and reads the
// entries. Two things keep it fast without losing a path of the reader: a count far
// beyond the directory the bytes hold is cut to two entries beyond it (the reader
// takes the missing entries as zero bytes either way, and counts out of range stay
// as they are), and each distinct place (offset and size) is read once, since every
// entry of a place takes the same way through the reader.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/archive.h"
#include "tests/fuzz/memory_file.h"

namespace {

// The input with the directory count cut as above.
std::vector<uint8_t> WithFittingCount(const uint8_t* Data, size_t Size)
{
    std::vector<uint8_t> Bytes(Data, Data + Size);
    if (Size < size_t(SafCountOffset + 4))
        return Bytes;
    uint8_t* P = Bytes.data() + SafCountOffset;
    const uint32_t Count = uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
    const uint32_t Fits = uint32_t(Size > size_t(SafHeaderSize) ? (Size - SafHeaderSize) / SafEntrySize : 0) + 2;
    if (Count <= uint32_t(SafMaxEntries) && Count > Fits)
        for (int I = 0; I < 4; ++I)
            P[I] = uint8_t(Fits >> (8 * I));
    return Bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const TMemoryFile File("fuzz-archive");
    const std::vector<uint8_t> Bytes = WithFittingCount(Data, Size);
    if (!File.Hold(Bytes.data(), Bytes.size()))
        return 0;

    TSAF Saf(File.Path);
    std::set<std::pair<uint32_t, uint32_t>> Read;
    for (int32_t I = -1; I <= Saf.Count(); ++I) {
        std::string Name, Kind;
        uint32_t Offset = 0, EntrySize = 0;
        const bool Listed = Saf.GetEntryInfoByIndex(I, Name, Kind, Offset, EntrySize);
        if (Listed && Saf.IndexOfEntry(Name) < I)
            __builtin_trap();
        if (Listed && !Read.insert({Offset, EntrySize}).second)
            continue;
        uint32_t Loaded = 0;
        auto Stream = Saf.LoadEntryByIndex(I, Loaded);
        if (Stream && Stream->size() != EntrySize)
            __builtin_trap();
        uint8_t Buf[16];
        Saf.ReadEntryByIndex(I, Buf, sizeof Buf);
    }
    Saf.IndexOfEntry(std::string(reinterpret_cast<const char*>(Data), std::min<size_t>(Size, 24)));
    return 0;
}
