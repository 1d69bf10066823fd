/*
 * Shared colours built with Rgb from raster.h; Shadow alone passes an alpha, and Key is the exact
 * magenta that marks transparent pixels in keyed pictures and that main passes to WritePng for the
 * contact sheet.
 */
#pragma once
#include "tools/content/raster.h"

// The colours every picture of the play board shares.
namespace Pal {
constexpr TRgba Outline = Rgb(34, 28, 40);
constexpr TRgba Shadow = Rgb(0, 0, 0, 70);
constexpr TRgba Floor = Rgb(198, 180, 142);
constexpr TRgba WallTop = Rgb(118, 128, 156);
constexpr TRgba WallFront = Rgb(74, 80, 104);
constexpr TRgba Brick = Rgb(184, 108, 74);
constexpr TRgba Wood = Rgb(206, 146, 80);
constexpr TRgba Steel = Rgb(150, 158, 172);
constexpr TRgba Rock = Rgb(140, 140, 136);
constexpr TRgba Rock2 = Rgb(120, 100, 130);
constexpr TRgba Slab = Rgb(126, 150, 130);
constexpr TRgba Gold = Rgb(250, 200, 50);
// Five colours, indexed 0 to 4.
constexpr TRgba Piece[5] = {Rgb(226, 52, 52), Rgb(58, 112, 226), Rgb(60, 184, 72), Rgb(252, 206, 40),
                            Rgb(172, 84, 222)};
constexpr TRgba Key = Rgb(255, 0, 255);
} // namespace Pal
