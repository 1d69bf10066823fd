#pragma once
#include <cstdint>
#include "graphics/bitmap.h"
#include "graphics/effect_geometry.h"

// Copies whole source columns to target columns at (X, Y), row by row: the same pixels
// as one clipped 1-pixel-wide copy per pair, without walking down each column.
void CopyColumnMap(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, const TColumnMap& Map);
