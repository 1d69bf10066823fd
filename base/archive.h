#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The game's archive: a 64-byte header, a directory of 40-byte entries, raw entry bytes.
// The directory is read once; every read of entry data opens the file anew.
constexpr int32_t SafHeaderSize = 64;
constexpr int32_t SafEntrySize = 40;
constexpr int32_t SafNameSize = 20;
constexpr int32_t SafKindSize = 4;
constexpr int32_t SafCountOffset = 48;
// Larger directories are refused as damaged.
constexpr int32_t SafMaxEntries = 65536;

using TSafHeader = std::array<uint8_t, SafHeaderSize>;

struct TSafExtra {
    uint32_t Extra1 = 0;
    uint32_t Extra2 = 0;
};

// An entry's bytes as read from the archive.
using TEntryStream = std::vector<uint8_t>;

// Upper-cases single-byte letters of a Shift-JIS string; double-byte characters stay whole.
std::string SjisUpperCase(const std::string& S);

class TSAF {
public:
    explicit TSAF(const std::string& FileName);

    bool Valid() const { return FValid; }
    const std::string& FileName() const { return FFileName; }
    const TSafHeader& Header() const { return FHeader; }
    // Entries in the directory; 0 when not valid.
    int32_t Count() const { return static_cast<int32_t>(FNames.size()); }

    bool FindEntry(const std::string& Name, int32_t& Index) const;
    int32_t IndexOfEntry(const std::string& Name) const;
    bool EntryExists(const std::string& Name) const;
    int32_t GetEntryInfo(const std::string& Name, std::string& Kind, uint32_t& Offset, uint32_t& Size) const;
    bool GetEntryInfoByIndex(int32_t Index, std::string& Name, std::string& Kind, uint32_t& Offset,
                             uint32_t& Size) const;
    bool GetEntryExtra(int32_t Index, TSafExtra& Extra) const;
    std::optional<TEntryStream> LoadEntry(const std::string& Name, uint32_t& Size) const;
    std::optional<TEntryStream> LoadEntryByIndex(int32_t Index, uint32_t& Size) const;
    bool ReadAt(void* Buffer, uint32_t Length, uint32_t Offset) const;
    bool ReadEntryByIndex(int32_t Index, void* Buffer, uint32_t Length) const;
    // The file as it is now holds the whole directory and every byte of every entry it
    // names. False when not valid.
    bool HoldsAllEntries() const;

private:
    bool InRange(int32_t Index) const { return FValid && Index >= 0 && Index < Count(); }

    bool FValid = false;
    bool FDirectoryWhole = false;
    TSafHeader FHeader{};
    std::string FFileName;
    std::vector<std::string> FNames;
    std::vector<std::string> FKinds;
    std::vector<uint32_t> FOffsets;
    std::vector<uint32_t> FSizes;
    std::vector<TSafExtra> FExtra;
    // Upper-cased name -> the last directory index of that name.
    std::unordered_map<std::string, int32_t> FIndex;
};

// The game's one archive, opened by the game shell at start-up.
extern std::unique_ptr<TSAF> GameArchive;
