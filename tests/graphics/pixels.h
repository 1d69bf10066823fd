#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include "graphics/core/bitmap.h"

using TPix = std::array<uint8_t, 3>;  // blue, green, red

inline TPix PixelOf(TBitmapX& B, int32_t X, int32_t Y) {
    const uint8_t* P = B.PixelAddress(X, Y);
    return {P[0], P[1], P[2]};
}

inline void SetPixel(TBitmapX& B, int32_t X, int32_t Y, TPix V) {
    uint8_t* P = B.PixelAddress(X, Y);
    P[0] = V[0];
    P[1] = V[1];
    P[2] = V[2];
}

// A picture of W x H filled with one pixel value.
inline std::unique_ptr<TBitmapX> Solid(int32_t W, int32_t H, TPix V) {
    auto B = TBitmapX::CreateBlank(W, H, 0, false);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) SetPixel(*B, x, y, V);
    return B;
}

// A source pixel S and a destination pixel D whose results tell every pixel rule apart,
// and what each rule makes of S and of the colour key over D.
namespace RuleProbe {
inline const TPix S{200, 60, 3}, D{100, 150, 250}, Key{255, 0, 255};
struct TRule {
    const char* Name;
    TPix FromS, FromKey;
};
inline const TRule Copy{"copy", S, Key}, Keyed{"keyed", S, D}, Add{"add", {255, 210, 253}, D},
    Multiply{"multiply", {78, 35, 2}, D}, Invert{"invert", {55, 195, 252}, D}, Xor{"xor", {172, 170, 249}, D},
    Average{"average", {150, 105, 126}, D},
    // Through an alpha of 200 at full opacity; the key takes no part.
    Alpha{"alpha", {187, 70, 33}, {235, 18, 254}}, AlphaInvert{"alpha invert", {60, 188, 251}, {12, 241, 31}},
    Nothing{"nothing", D, D};
}  // namespace RuleProbe

struct TCountingControl : TControl {
    int Repaints = 0;
    void Repaint() override { ++Repaints; }
};
