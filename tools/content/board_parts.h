#pragma once
#include <cstdint>

#include "tools/content/raster.h"

// Cell pictures: 36 x 48, the cell's ground square in rows 12..47, the top 12
// rows rising over the cell above.
constexpr int PartW = 36;
constexpr int PartH = 48;

// The whole picture of a cell code (what the board draws for it).
TImage BoardPart(uint8_t Code);
// The object of a pushable code alone, without the floor under it (pieces and bomb).
TImage PushedObject(uint8_t Code);
// The BPARTS sheet: 16 parts to a row, code c at ((c and 15)*36, (c div 16)*48).
TImage BoardPartsSheet();

// Pieces of a drawing shared with the animations.
void DrawFloor(TPainter& C);
void DrawExitPad(TPainter& C, double Open); // 0 closed .. 1 open, over the floor
void DrawKeyIcon(TPainter& C, double X, double Y, double Scale);
