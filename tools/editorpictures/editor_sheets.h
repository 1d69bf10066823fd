#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/raster.h"

// The chip of a cell code at Size x Size: the cell's square of its board part
// (without the rise over the cell above), reduced by area averaging.
TImage EditorChip(uint8_t Code, int Size);
// Ten chips to a row, codes 0..39: code c at ((c mod 10)*Size, (c div 10)*Size).
TImage EditorChipSheet(int Size);
// One row of LevelWordHeight pixels for each difficulty word, white dots on black.
constexpr int LevelWordHeight = 8;
TImage LevelWordSheet();
// A bottom-up 24-bit device-independent bitmap without the file header.
std::vector<uint8_t> DibBytes(const TImage& Image);
