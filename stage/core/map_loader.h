#pragma once
#include <cstdint>
#include <string>
#include "stage/core/board.h"
#include "stage/core/stage_map.h"

// A stage map as the game plays it: the start cell turned into floor with the
// player on it, the exit found, the exit wall hidden above the tiny difficulty.
struct TLoadedMap {
    TBoard Board{};
    int32_t PlayerX = 0, PlayerY = 0;
    int32_t ExitX = 0, ExitY = 0;
    int32_t Difficulty = dfNormal;
    int16_t NonPerfect = 0;
    int32_t BoardOffsetX = 0;
    std::string Author;
};

// Converts a decoded map for play. Refuses, with a message that begins with
// SourceName, a map the rules cannot play safely: one without a start cell in
// the inner area, or whose outer ring holds a code a move can enter or change.
bool LoadStageMap(const TStageMap& Map, const std::string& SourceName, TLoadedMap& Out, std::string& Message);

// Horizontal pixel offset that centres the used columns of a board.
int32_t CentringOffset(const TBoard& Cells);

// The next stage's cells as the dimmed preview shows them.
TBoard PreviewBoard(const TStageMap& Map);
