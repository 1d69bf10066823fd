/*
 * Reads an archive's header and directory once, at construction, into parallel per-entry vectors
 * and a map from upper-cased names to indices, then answers lookups and reads entry bytes from the
 * file on demand. Nothing works until the constructor reaches the end and sets FValid. Name
 * lookups all go through FindEntry, which folds case with SjisUpperCase. Index lookups all go
 * through InRange. Every data read reopens the file through ReadFileAt.
 */
#include "base/archive.h"

#include <cstring>

#include "base/file_routines.h"

std::unique_ptr<TSAF> GameArchive;

namespace {

// Shift-JIS lead bytes lie in 0x81–0x9F and 0xE0–0xFC; the byte after a lead byte belongs to the
// same character.
bool IsSjisLeadByte(uint8_t B)
{
    return (B >= 0x81 && B <= 0x9F) || (B >= 0xE0 && B <= 0xFC);
}

// Little-endian: the bytes 01 02 00 00 give 0x0201.
uint32_t ReadU32(const uint8_t* P)
{
    return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
}

// A fixed-size text field ends at its first NUL, or fills the field.
std::string FieldText(const uint8_t* P, size_t Size)
{
    // A 20-byte field holding "BG01" and then a NUL gives "BG01"; with no NUL in the field, all 20
    // bytes are kept.
    const void* Nul = std::memchr(P, 0, Size);
    size_t Length = Nul ? static_cast<size_t>(static_cast<const uint8_t*>(Nul) - P) : Size;
    return std::string(reinterpret_cast<const char*>(P), Length);
}

} // namespace

std::string SjisUpperCase(const std::string& S)
{
    std::string Result = S;
    for (size_t I = 0; I < Result.size(); ++I) {
        uint8_t B = static_cast<uint8_t>(Result[I]);
        if (IsSjisLeadByte(B))
            ++I;
        else if (B >= 'a' && B <= 'z')
            Result[I] = static_cast<char>(B - 'a' + 'A');
    }
    return Result;
}

TSAF::TSAF(const std::string& FileName)
{
    // On a missing file the object stays invalid, with an empty file name and Count() 0.
    if (!PlainFileExists(FileName))
        return;
    FFileName = FileName;
    // FFileName is already set here, so an archive refused by any later check still reports its
    // file name.
    if (ReadFileAt(FileName, FHeader.data(), SafHeaderSize, 0) != SafHeaderSize)
        return;
    // Three fixed bytes of the header must match, or the file is not taken as an archive.
    if (FHeader[0] != '3' || FHeader[8] != 'a' || FHeader[16] != 'r')
        return;
    // The count is read as signed, so a stored 0xFFFFFFFF becomes -1 and is refused along with
    // counts above SafMaxEntries.
    int32_t Count = static_cast<int32_t>(ReadU32(FHeader.data() + SafCountOffset));
    if (Count < 0 || Count > SafMaxEntries)
        return;

    // A directory cut short reads as zero bytes: empty names, offset 0, size 0.
    std::vector<uint8_t> Directory(static_cast<size_t>(Count) * SafEntrySize, 0);
    // A short directory read does not stop parsing; only HoldsAllEntries looks at this flag.
    FDirectoryWhole = ReadFileAt(FileName, Directory.data(), static_cast<int64_t>(Directory.size()), SafHeaderSize) ==
                      static_cast<int64_t>(Directory.size());

    FNames.reserve(Count);
    FKinds.reserve(Count);
    FOffsets.reserve(Count);
    FSizes.reserve(Count);
    FExtra.reserve(Count);
    FIndex.reserve(Count);
    for (int32_t I = 0; I < Count; ++I) {
        const uint8_t* E = Directory.data() + static_cast<size_t>(I) * SafEntrySize;
        FNames.push_back(FieldText(E, SafNameSize));
        FKinds.push_back(FieldText(E + 20, SafKindSize));
        FOffsets.push_back(ReadU32(E + 24));
        FSizes.push_back(ReadU32(E + 28));
        FExtra.push_back({ReadU32(E + 32), ReadU32(E + 36)});
        // When two entries share a name, the later index wins. Keys are folded, so "bg01.bmp" and
        // "BG01.BMP" find the same entry.
        FIndex[SjisUpperCase(FNames.back())] = I;
    }
    FValid = true;
}

bool TSAF::FindEntry(const std::string& Name, int32_t& Index) const
{
    // -2 tells "archive not valid" apart from -1, "name not found"; IndexOfEntry passes both back
    // to its caller.
    if (!FValid) {
        Index = -2;
        return false;
    }
    auto It = FIndex.find(SjisUpperCase(Name));
    Index = It == FIndex.end() ? -1 : It->second;
    return Index >= 0;
}

int32_t TSAF::IndexOfEntry(const std::string& Name) const
{
    int32_t Index;
    FindEntry(Name, Index);
    return Index;
}

bool TSAF::EntryExists(const std::string& Name) const
{
    int32_t Index;
    return FindEntry(Name, Index);
}

// Returns -1 both for an unknown name and for an invalid archive. The outputs are left untouched
// on failure.
int32_t TSAF::GetEntryInfo(const std::string& Name, std::string& Kind, uint32_t& Offset, uint32_t& Size) const
{
    int32_t Index;
    if (!FindEntry(Name, Index))
        return -1;
    Kind = FKinds[Index];
    Offset = FOffsets[Index];
    Size = FSizes[Index];
    return Index;
}

// On an out-of-range index the outputs are left untouched.
bool TSAF::GetEntryInfoByIndex(int32_t Index, std::string& Name, std::string& Kind, uint32_t& Offset,
                               uint32_t& Size) const
{
    if (!InRange(Index))
        return false;
    Name = FNames[Index];
    Kind = FKinds[Index];
    Offset = FOffsets[Index];
    Size = FSizes[Index];
    return true;
}

bool TSAF::GetEntryExtra(int32_t Index, TSafExtra& Extra) const
{
    if (!InRange(Index))
        return false;
    Extra = FExtra[Index];
    return true;
}

std::optional<TEntryStream> TSAF::LoadEntry(const std::string& Name, uint32_t& Size) const
{
    // Size is cleared first, so every failure reports 0.
    Size = 0;
    int32_t Index;
    if (!FindEntry(Name, Index))
        return std::nullopt;
    return LoadEntryByIndex(Index, Size);
}

std::optional<TEntryStream> TSAF::LoadEntryByIndex(int32_t Index, uint32_t& Size) const
{
    Size = 0;
    if (!InRange(Index))
        return std::nullopt;
    // An entry larger than the whole file is refused before anything is allocated; one cut
    // short by the end of the file keeps its full size, its missing tail zero bytes.
    int64_t FileSize = FileSizeOf(FFileName);
    // The comparison is done in 64 bits. In a 4000-byte file, a 5000-byte entry is refused. A
    // 2000-byte entry at offset 3000 passes: 1000 bytes are read and the rest stay zero, because
    // the offset is not checked and the count from ReadFileAt is not used.
    if (FileSize < 0 || FSizes[Index] > static_cast<uint64_t>(FileSize))
        return std::nullopt;
    TEntryStream Stream(FSizes[Index], 0);
    // An empty entry gives an empty stream without opening the file.
    if (!Stream.empty())
        ReadFileAt(FFileName, Stream.data(), FSizes[Index], FOffsets[Index]);
    Size = FSizes[Index];
    return Stream;
}

bool TSAF::ReadAt(void* Buffer, uint32_t Length, uint32_t Offset) const
{
    // Succeeds only when every one of the Length bytes was read; an invalid archive reads nothing.
    return FValid && ReadFileAt(FFileName, Buffer, Length, Offset) == int64_t(Length);
}

bool TSAF::ReadEntryByIndex(int32_t Index, void* Buffer, uint32_t Length) const
{
    // Starts at the entry's directory offset. Length comes from the caller, not from FSizes.
    return InRange(Index) && ReadAt(Buffer, Length, FOffsets[Index]);
}

bool TSAF::HoldsAllEntries() const
{
    if (!FValid || !FDirectoryWhole)
        return false;
    const int64_t FileSize = FileSizeOf(FFileName);
    for (int32_t I = 0; I < Count(); ++I)
        if (FSizes[I] > 0 && int64_t(FOffsets[I]) + int64_t(FSizes[I]) > FileSize)
            return false;
    return true;
}
