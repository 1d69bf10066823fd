#pragma once
#include <cstdint>

// A colour as $00BBGGRR: red in the low byte; only the low 24 bits count.
using TColor = uint32_t;

// Magenta, the transparent colour of every colour-keyed blit.
inline constexpr TColor KeyColor = 0xFF00FF;

inline constexpr uint8_t ColorRed(TColor C) { return C & 0xFF; }
inline constexpr uint8_t ColorGreen(TColor C) { return (C >> 8) & 0xFF; }
inline constexpr uint8_t ColorBlue(TColor C) { return (C >> 16) & 0xFF; }

// True when the blue-green-red pixel at P is the colour key.
inline bool IsKeyPixel(const uint8_t* P) {
    return P[0] == 255 && P[1] == 0 && P[2] == 255;
}
