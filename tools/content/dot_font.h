#pragma once
#include <string>
#include <vector>

#include "tools/content/raster.h"

// A 5 x 7 dot font of our own for the printable ASCII characters 32..126.

// Which pixels of a text are set, each font dot drawn SX x SY, Gap pixels between characters.
struct TMask {
    int W = 0, H = 0;
    std::vector<uint8_t> On;
    bool At(int X, int Y) const { return X >= 0 && Y >= 0 && X < W && Y < H && On[size_t(Y) * W + X]; }
};

TMask TextMask(const std::string& Text, int SX, int SY, int Gap);
// The mask grown by R pixels in every direction (a square neighbourhood).
TMask Grow(const TMask& M, int R);
// Paints the set pixels of M onto I at (X, Y).
void PaintMask(TImage& I, const TMask& M, int X, int Y, const TPaint& P);
