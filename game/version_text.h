#pragma once
#include <cstdint>
#include <string_view>
#include "graphics/core/bitmap.h"

// Writes Text (the letters of "Ver.", digits and "-") in the program's small 5 x 7
// face with its top-left corner at (X, Y); other characters leave a gap.
void DrawVersionText(TBitmapX& Target, int32_t X, int32_t Y, std::string_view Text, TColor Colour);
