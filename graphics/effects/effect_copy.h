#pragma once
#include <cstdint>
#include "graphics/core/bitmap.h"
#include "graphics/effects/effect_geometry.h"

// Copies whole source columns to target columns of Dst at (X, Y), for the source rows
// 0..Rows-1, row by row: the same pixels as one clipped 1-pixel-wide copy per pair, in
// the map's order, without walking down each column. With Half each pair blends the
// source in by half instead, as the half blit does. Only target pixels inside Clip are
// written; the surface is told the rectangle touched. Src is not Dst's own storage.
void CopyColumnMap(TPixelSurface& Dst, const TRect& Clip, int32_t X, int32_t Y, const TBitmapX& Src,
                   const TColumnMap& Map, int32_t Rows, bool Half = false);
