#pragma once
#include <cstdint>
#include <string>
#include "stage/core/stage_map.h"

// A map file as the editor reads it: the stage map layout with its header and
// name, or a headerless file of an earlier layout (247, 266 or 280 bytes).
struct TEditorMapFile {
    bool HasHeader = false;
    TStageMap Map;         // with a header: all of it; without: the cells read
    int32_t Columns = 0;   // columns and rows of cells the file holds
    int32_t Rows = 0;
};

// Headerless files hold Columns x Rows cells, column by column.
constexpr int32_t LegacyColumns(int64_t Size) { return Size < 267 ? 19 : 20; }
constexpr int32_t LegacyRows(int64_t Size) { return Size == 247 ? 13 : 14; }

// Reads a whole map file and checks it before anything is taken from it; throws
// EEditorError with a message for a file that cannot be read or is not a map.
TEditorMapFile ReadEditorMapFile(const std::string& FileName);
