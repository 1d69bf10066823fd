#pragma once
#include <array>
#include <cstdint>
#include "platform/core/geometry.h"

// Tables shared by the animated fills, the image transitions and the canvas transitions.

using TFractionTable = std::array<uint8_t, 256>;

namespace effect_detail {

constexpr std::array<TFractionTable, 32> MakeFractionTables() {
    std::array<TFractionTable, 32> t{};
    for (int k = 0; k < 32; ++k)
        for (int v = 0; v < 256; ++v) t[k][v] = static_cast<uint8_t>(v * (k + 1) / 32);
    return t;
}

using TDissolveMasks = std::array<std::array<uint8_t, 4>, 4>;

template <int N>
constexpr std::array<TDissolveMasks, N> MakeDissolveOrder(const uint8_t (&frame)[4][4]) {
    std::array<TDissolveMasks, N> o{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) o[frame[r][c]][r][c] = 1;
    return o;
}

// Frame in which the pixel at (cell row, cell column) switches.
constexpr uint8_t DissolveFrame8[4][4] = {{0, 5, 2, 5}, {3, 6, 1, 4}, {6, 3, 4, 1}, {7, 0, 7, 2}};
constexpr uint8_t DissolveFrame16[4][4] = {{0, 10, 4, 11}, {7, 12, 3, 8}, {13, 6, 9, 2}, {14, 1, 15, 5}};

}  // namespace effect_detail

// Table k maps a byte v to floor(v * (k + 1) / 32); table 31 is the identity.
inline constexpr std::array<TFractionTable, 32> FractionTables = effect_detail::MakeFractionTables();

// Per frame and cell row, the masks of the 4 cell columns: nonzero where that pixel of a
// 4 x 4 cell switches in that frame. The frames' masks are disjoint and cover the cell.
inline constexpr auto DissolveOrder8 = effect_detail::MakeDissolveOrder<8>(effect_detail::DissolveFrame8);
inline constexpr auto DissolveOrder16 = effect_detail::MakeDissolveOrder<16>(effect_detail::DissolveFrame16);

// Row n lists, for the frames 0..n of an effect of n + 1 frames, the fraction table to use;
// entries past n are 0.
extern const int32_t FadeRamp[31][31];

struct TShardPolygon {
    int32_t Count;
    TPoint Points[6];
};

// 16 polygons covering a 640 x 480 design space.
extern const TShardPolygon ShardPolygons[16];
