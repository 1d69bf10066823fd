#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "stage/core/board.h"
#include "stage/core/cell_codes.h"

// Stage map layout: the 16-byte header, 280 cells column by column, the author
// name with its length, and an end mark. Little-endian throughout.
constexpr int32_t NbpHeaderSize = 16;
constexpr int32_t NbpNameLengthOffset = NbpHeaderSize + BoardCells;   // 296
constexpr int32_t NbpMinimumSize = NbpNameLengthOffset + 4;           // 300: the game refuses less
constexpr int32_t NbpEndMark = -1;

struct TNbpHeader {
    int16_t CenterFlag = -1;      // 0 = centre the board when played
    int16_t NonPerfectFlag = -1;  // 0 = the perfect-clear bonus cannot be reached
    int32_t InnerWidth = 18;
    int32_t InnerHeight = 12;
    int32_t Difficulty = dfNormal;
};

struct TStageMap {
    TNbpHeader Header;
    TBoard Cells{};
    std::string Name;  // Shift-JIS bytes, no terminator
};

// Name of the archive entry of stage No: "Map" and three digits.
std::string StageMapEntryName(int32_t No);

std::vector<uint8_t> EncodeStageMap(const TStageMap& Map);

// Reads the layout from Data. Refuses, with a message that begins with
// SourceName, data shorter than 300 bytes (an earlier headerless layout) and a
// name length outside 0 .. size - 300.
bool DecodeStageMap(std::span<const uint8_t> Data, const std::string& SourceName, TStageMap& Out,
                    std::string& Message);
