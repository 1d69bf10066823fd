#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "stage/core/stage_map.h"

// A stage as reviewable text: header lines, then "map" and the board drawn one
// character per cell, up to 14 lines of up to 20 characters (missing cells are void).
//
//   title <text>         difficulty <0..5>      centre yes|no
//   perfect yes|no       author <text>          solution <moves R L U D, P pause>
//   lesson <ban>         (any number) moves without which the stage cannot be cleared
//   forced <reason>      why the perfect bonus is no choice here: no shorter clear leaves a piece
//
// Cells: ' ' void  '.' floor  '#' wall  '@' start  'E' exit  'G' open exit  'k' key
// 'o' hole  '%' breakable wall  'X' exit wall  'K' key block  'O' hole block
// '1'..'5' pieces  '*' bomb  'H' hard block  'B' block  'x' 'y' bomb-only blocks.
// Lines before "map" that begin with '#' are comments.
struct TStageSource {
    std::string Title;
    TStageMap Map;
    bool Perfect = true;
    std::vector<uint8_t> Solution; // TDirection codes, 4 = pause
    std::vector<std::string> Lessons;  // each one a ban of the solver
    std::string ForcedBonus;           // why no shorter clear leaves a piece; empty where one does
};

// Throws std::runtime_error with "Source:line: why" for text it cannot read.
TStageSource ParseStageText(const std::string& Text, const std::string& Source);
TStageSource LoadStageText(const std::string& Path);

// The cell code of a map character, -1 for a character that is not one.
int CellCodeOf(char C);
