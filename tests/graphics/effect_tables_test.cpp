/*
 * Checks the effect lookup tables and byte kernels against worked values. The FractionTables
 * values fit v * (k + 1) / 32 rounded down: for example 255 at k = 15 gives 127 and 200 at k = 16
 * gives 106. The FadeRamp, dissolve order and shard polygon tests check the shape of those tables
 * rather than every entry. The kernel tests run FadeBytes, FadeBytesToWhite, CrossBytes and
 * PatternPixels through FractionTables rows.
 */
#include <gtest/gtest.h>

#include "graphics/effect_kernels.h"
#include "graphics/effect_tables.h"

TEST(EffectTables, FractionTablesScaleByThirtySeconds) {
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(FractionTables[31][v], v);
    }
    for (int v = 0; v < 32; ++v) EXPECT_EQ(FractionTables[0][v], 0);
    EXPECT_EQ(FractionTables[0][32], 1);
    EXPECT_EQ(FractionTables[15][255], 127);
    EXPECT_EQ(FractionTables[16][200], 106);
}

// Row n holds n + 1 rising fractions below 31 and zeros after them. Its middle entry is 16, so row
// 14 steps from 16 to 17 at entry 8. Row 30 is the identity 0..30.
TEST(EffectTables, FadeRampRowsRiseBelowFullAndEndInZeros) {
    EXPECT_EQ(FadeRamp[0][0], 16);
    EXPECT_EQ(FadeRamp[29][15], 16);
    EXPECT_EQ(FadeRamp[14][7], 16);
    EXPECT_EQ(FadeRamp[14][8], 17);
    for (int n = 0; n < 31; ++n) {
        for (int j = 0; j <= n; ++j) {
            EXPECT_LT(FadeRamp[n][j], 31) << n << "," << j;
            if (j > 0) {
                EXPECT_LT(FadeRamp[n][j - 1], FadeRamp[n][j]) << n << "," << j;
            }
        }
        for (int j = n + 1; j < 31; ++j) {
            EXPECT_EQ(FadeRamp[n][j], 0);
        }
    }
    for (int j = 0; j < 31; ++j) {
        EXPECT_EQ(FadeRamp[30][j], j);
    }
}

// An entry of order k must be nonzero exactly where the frame grid holds k, so each cell pixel
// switches in one frame only.
template <size_t N>
void ExpectOrder(const std::array<std::array<std::array<uint8_t, 4>, 4>, N>& order, const int (&frame)[4][4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (size_t k = 0; k < N; ++k)
                EXPECT_EQ(order[k][r][c] != 0, int(k) == frame[r][c]) << k << " " << r << " " << c;
}

TEST(EffectTables, DissolveOrdersSwitchEachCellPixelOnce) {
    const int f8[4][4] = {{0, 5, 2, 5}, {3, 6, 1, 4}, {6, 3, 4, 1}, {7, 0, 7, 2}};
    const int f16[4][4] = {{0, 10, 4, 11}, {7, 12, 3, 8}, {13, 6, 9, 2}, {14, 1, 15, 5}};
    ExpectOrder(DissolveOrder8, f8);
    ExpectOrder(DissolveOrder16, f16);
}

namespace {
// Nonzero winding number of the point (px, py) around the polygon.
bool InsideWinding(const TShardPolygon& p, double px, double py) {
    // An upward edge with the point on its left adds one and a downward edge with the point on its
    // right takes one away. Overlapping or reversed polygons therefore still count as inside.
    int wn = 0;
    for (int i = 0; i < p.Count; ++i) {
        const TPoint a = p.Points[i], b = p.Points[(i + 1) % p.Count];
        const double cross = (b.X - a.X) * (py - a.Y) - (px - a.X) * (b.Y - a.Y);
        if (a.Y <= py) {
            if (b.Y > py && cross > 0) ++wn;
        } else if (b.Y <= py && cross < 0) {
            --wn;
        }
    }
    return wn != 0;
}

}  // namespace

TEST(EffectTables, ShardsCoverTheDesignSpace) {
    int uncovered = 0;
    // Each pixel is sampled at its centre, so no sample lies on an integer polygon edge.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            bool in = false;
            for (const auto& s : ShardPolygons) in = in || InsideWinding(s, x + 0.5, y + 0.5);
            uncovered += !in;
        }
    EXPECT_EQ(uncovered, 0);
}

TEST(EffectKernels, FadeMapsThroughTheTable) {
    // To white is 255 - t[255 - v]: v = 0 gives 255 - 127 = 128 and v = 200 gives 255 - 27 = 228.
    const uint8_t src[6] = {0, 31, 32, 100, 200, 255};
    uint8_t dst[6], white[6];
    FadeBytes(dst, src, 6, FractionTables[15]);
    FadeBytesToWhite(white, src, 6, FractionTables[15]);
    const uint8_t half[6] = {0, 15, 16, 50, 100, 127};
    const uint8_t toWhite[6] = {128, 143, 144, 178, 228, 255};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dst[i], half[i]);
        EXPECT_EQ(white[i], toWhite[i]);
    }
}

// The result must stay between the old and new byte for every table and equal the new byte at k =
// 31.
TEST(EffectKernels, CrossingMovesTowardTheNewByteWithoutPassingIt) {
    for (int k = 0; k < 32; ++k)
        for (int a = 0; a < 256; a += 5)
            for (int b = 0; b < 256; b += 7) {
                const uint8_t oa = a, nb = b;
                uint8_t d;
                CrossBytes(&d, &oa, &nb, 1, FractionTables[k]);
                const int lo = std::min(a, b), hi = std::max(a, b);
                ASSERT_GE(d, lo);
                ASSERT_LE(d, hi);
                if (k == 31) {
                    ASSERT_EQ(d, b);
                }
                if (a == b) {
                    ASSERT_EQ(d, a);
                }
            }
    // Worked case: 200 - t[100] = 200 - 50 = 150.
    const uint8_t oa = 200, nb = 100;
    uint8_t d;
    CrossBytes(&d, &oa, &nb, 1, FractionTables[15]);
    EXPECT_EQ(d, 150);
}

TEST(EffectKernels, PatternCopiesMaskedColumnsFromThePhase) {
    uint8_t src[3 * 6], dst[3 * 6] = {};
    for (int i = 0; i < 18; ++i) src[i] = uint8_t(i + 1);
    // Phase 1: pixel c uses cell column (1 + c) mod 4; mask column 0 hits pixels 3.
    PatternPixels(dst, src, 6, 1, {1, 0, 0, 0});
    // Every pixel except 3 keeps the zero dst started with.
    for (int c = 0; c < 6; ++c)
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(dst[3 * c + b], c == 3 ? src[3 * c + b] : 0) << c;
        }
}
