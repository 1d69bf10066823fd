#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include "graphics/bitmap.h"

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

struct TCountingControl : TControl {
    int Repaints = 0;
    void Repaint() override { ++Repaints; }
};
