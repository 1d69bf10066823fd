/*
 * Converts a stage map between TStageMap and its little-endian byte layout, and names the map's
 * archive entry. EncodeStageMap writes the fields in this order: header, cells, name length, name,
 * end mark. DecodeStageMap reads them back at the same offsets. DecodeStageMap checks the size and
 * the name length before it reads anything, and it writes Out only on success.
 */
#include "stage/core/stage_map.h"
#include <cstdio>
#include "stage/core/le_bytes.h"

std::string StageMapEntryName(int32_t No)
{
    char Name[16];
    // "%3.3d" pads with zeros to at least three digits, so 7 gives "Map007" and 1234 gives
    // "Map1234". The 16-byte buffer fits any int32 value.
    std::snprintf(Name, sizeof Name, "Map%3.3d", int(No));
    return Name;
}

std::vector<uint8_t> EncodeStageMap(const TStageMap& Map)
{
    std::vector<uint8_t> Out;
    Out.reserve(NbpMinimumSize + 4 + Map.Name.size());
    PutInt16LE(Out, Map.Header.CenterFlag);
    PutInt16LE(Out, Map.Header.NonPerfectFlag);
    PutInt32LE(Out, Map.Header.InnerWidth);
    PutInt32LE(Out, Map.Header.InnerHeight);
    PutInt32LE(Out, Map.Header.Difficulty);
    Out.insert(Out.end(), Map.Cells.begin(), Map.Cells.end());
    PutInt32LE(Out, int32_t(Map.Name.size()));
    Out.insert(Out.end(), Map.Name.begin(), Map.Name.end());
    PutInt32LE(Out, NbpEndMark);
    return Out;
}

bool DecodeStageMap(std::span<const uint8_t> Data, const std::string& SourceName, TStageMap& Out,
                    std::string& Message)
{
    if (Data.size() < size_t(NbpMinimumSize)) {
        Message = SourceName + "は、Version４以前のファイルです。\r一度LOAD→SAVEしてから、もう一度試してください。";
        return false;
    }
    const uint8_t* P = Data.data();
    const int32_t NameLength = GetInt32LE(P + NbpNameLengthOffset);
    // The size check above ensures Data.size() - NbpMinimumSize cannot wrap. The name must fit in
    // the bytes after the first 300, so a 310-byte file allows up to 10. The end mark is not
    // checked.
    if (NameLength < 0 || size_t(NameLength) > Data.size() - NbpMinimumSize) {
        Message = SourceName + "は、壊れたマップです（作者名の長さ " + std::to_string(NameLength) + " がファイルに合いません）。";
        return false;
    }
    TStageMap Map;
    Map.Header.CenterFlag = GetInt16LE(P);
    Map.Header.NonPerfectFlag = GetInt16LE(P + 2);
    Map.Header.InnerWidth = GetInt32LE(P + 4);
    Map.Header.InnerHeight = GetInt32LE(P + 8);
    Map.Header.Difficulty = GetInt32LE(P + 12);
    std::copy_n(P + NbpHeaderSize, BoardCells, Map.Cells.begin());
    // The name bytes start directly after their length field, at offset 300.
    Map.Name.assign(reinterpret_cast<const char*>(P + NbpMinimumSize), size_t(NameLength));
    Out = std::move(Map);
    return true;
}
