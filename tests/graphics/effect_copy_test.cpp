/*
 * Checks CopyColumnMap, which copies whole source columns to destination offsets listed as
 * (source, destination) pairs in a TColumnMap. It is compared with two references: a scaled canvas
 * CopyRect driven by ScaledColumnMap, and one single-column BlitCopy or BlitHalf per pair applied
 * in map order.
 */
#include "effect_fixture.h"
#include "graphics/canvas.h"
#include "graphics/effect_copy.h"

using EffectCopyTest = EffectTest;

TEST_F(EffectCopyTest, ScaledColumnsMatchTheCanvasCopy) {
    auto picture = Pattern(37, 12);
    // The widths cover shrinking, an exact copy and stretching of the 37-column picture. The
    // negative x makes the left edge clip.
    for (int32_t width : {1, 5, 36, 37, 38, 90}) {
        for (int32_t x : {-7, 0, 3}) {
            auto viaCanvas = Filled(60, 20, 9), viaMap = Filled(60, 20, 9);
            TCanvas a(*viaCanvas), b(*viaMap);
            a.CopyRect({x, 4, x + width, 16}, picture->Canvas(), {0, 0, 37, 12});
            TColumnMap map;
            ScaledColumnMap(37, width, map);
            CopyColumnMap(*viaMap, b.ClipRect(), x, 4, *picture, map, 12);
            EXPECT_EQ(Mismatches(*viaMap, 0, 0, *viaCanvas), 0) << width << " " << x;
        }
    }
}

TEST_F(EffectCopyTest, ColumnMapActsAsOneBlitPerPairInOrder) {
    auto picture = Pattern(20, 10);
    // Destination 3 is written three times, so the last pair must win. Sources 25 and −1 and
    // destination 30 lie outside the picture or target and must behave as the individual blits do.
    const TColumnMap map = {{3, 3}, {5, 3}, {3, 3}, {19, 0}, {25, 1}, {0, 30}, {-1, 2}};
    for (bool half : {false, true}) {
        auto viaBlits = Filled(24, 14, 200), viaMap = Filled(24, 14, 200);
        for (auto [s, d] : map) {
            const TRect column{s, 0, s + 1, 10};
            half ? viaBlits->BlitHalf(2 + d, 3, column, *picture, false) : viaBlits->BlitCopy(2 + d, 3, column, *picture, false);
        }
        CopyColumnMap(*viaMap, viaMap->BoundsRect, 2, 3, *picture, map, 10, half);
        EXPECT_EQ(Mismatches(*viaMap, 0, 0, *viaBlits), 0) << half;
    }
}
