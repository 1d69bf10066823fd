#pragma once
#include <string>

#include "stage/core/stage_map.h"

// Why the board of Map, drawn as the game draws it (cell x at x * 36 + offset - 40,
// 36 pixels wide, only columns 1..18 and rows 1..12), is not whole within the
// 640-pixel window: a cell outside the drawn rows and columns, or one whose
// picture leaves the window. Empty when it is whole.
std::string BoardOffScreen(const TStageMap& Map);
