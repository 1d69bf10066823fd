/*
 * Checks the precomputed effect tables and the byte kernels that read them. FractionTables scales
 * a byte by a fraction in 32nds, FadeRamp lists which fraction row each frame of a fade of n + 1
 * frames uses, the dissolve orders give each 4 x 4 cell pixel its frame, and the shard polygons
 * tile a 640 x 480 design space. The kernel tests run FadeBytes, FadeBytesToWhite and CrossBytes
 * under each TLoopLimit (AVX2, SSE2 only, plain) and compare every output byte with a direct table
 * lookup, so all code paths have to agree with the tables.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/kernels/effect_kernels.h"
#include "graphics/kernels/kernel_choice.h"
#include "graphics/effects/effect_tables.h"

// Row 31 is the identity, and the spot checks match v * (f + 1) / 32 rounded down: 31 / 32 gives 0
// but 32 / 32 gives 1, 255 * 16 / 32 = 127.5 gives 127, and 200 * 17 / 32 = 106.25 gives 106.
TEST(EffectTables, FractionTablesScaleByThirtySeconds) {
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(FractionTables[31][v], v);
    }
    for (int v = 0; v < 32; ++v) EXPECT_EQ(FractionTables[0][v], 0);
    EXPECT_EQ(FractionTables[0][32], 1);
    EXPECT_EQ(FractionTables[15][255], 127);
    EXPECT_EQ(FractionTables[16][200], 106);
}

// Row n has n + 1 used entries, strictly rising and below 31, followed by zeros; the one-frame row
// is 16, and the full row 30 is simply 0..30.
TEST(EffectTables, FadeRampRowsRiseBelowFullAndEndInZeros) {
    EXPECT_EQ(FadeRamp[0][0], 16);
    EXPECT_EQ(FadeRamp[29][15], 16);
    // Row 14 has 15 entries, so its middle entry, index 7, is 16 and the entry after it is 17.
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

// Pins down every entry, so any change to the ramp, even one that keeps the shape rules above,
// shows up here.
TEST(EffectTables, FadeRampIsTheTable) {
    // Row n lists the fraction table of each of the n + 1 frames; the rest of a row is 0.
    const std::vector<std::vector<int>> Rows = {
        {16},
        {10, 21},
        {8, 16, 23},
        {6, 11, 17, 24},
        {5, 11, 16, 21, 27},
        {4, 9, 13, 18, 22, 27},
        {4, 8, 12, 16, 19, 23, 27},
        {3, 7, 10, 14, 17, 21, 24, 28},
        {3, 6, 9, 12, 16, 19, 22, 25, 28},
        {3, 6, 8, 11, 14, 17, 20, 23, 25, 28},
        {3, 5, 8, 10, 13, 15, 18, 21, 23, 26, 28},
        {2, 5, 7, 10, 12, 14, 17, 19, 21, 23, 26, 29},
        {2, 4, 7, 9, 11, 13, 15, 18, 20, 22, 24, 27, 29},
        {2, 4, 6, 8, 10, 12, 14, 17, 19, 21, 23, 25, 27, 29},
        {2, 4, 6, 8, 10, 12, 14, 16, 17, 19, 21, 23, 25, 27, 29},
        {2, 4, 5, 7, 9, 11, 13, 15, 16, 18, 20, 22, 24, 26, 27, 29},
        {2, 3, 5, 7, 9, 10, 12, 14, 15, 17, 19, 21, 22, 24, 26, 28, 29},
        {2, 3, 5, 7, 8, 10, 11, 13, 15, 16, 18, 20, 21, 23, 24, 26, 28, 29},
        {2, 3, 5, 6, 8, 9, 11, 12, 14, 16, 17, 19, 20, 22, 23, 25, 26, 28, 29},
        {1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 16, 18, 19, 21, 22, 24, 25, 27, 28, 30},
        {1, 3, 4, 6, 7, 8, 10, 11, 13, 14, 15, 17, 18, 20, 21, 23, 24, 25, 27, 28, 30},
        {1, 3, 4, 5, 7, 8, 9, 11, 12, 13, 15, 16, 18, 19, 20, 22, 23, 24, 26, 27, 28, 30},
        {1, 3, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15, 17, 18, 19, 21, 22, 23, 25, 26, 27, 28, 30},
        {1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 14, 15, 16, 17, 19, 20, 21, 22, 24, 25, 26, 27, 29, 30},
        {1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24, 25, 26, 27, 29, 30},
        {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25, 26, 28, 29, 30},
        {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 29, 30},
        {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25, 26, 27, 28, 29, 30},
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30},
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30},
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30},
    };
    ASSERT_EQ(Rows.size(), 31u);
    for (int n = 0; n < 31; ++n) {
        // Each listed row must hold exactly n + 1 values; without this check a short row would
        // index past its end below.
        ASSERT_EQ(Rows[size_t(n)].size(), size_t(n + 1)) << n;
        for (int j = 0; j < 31; ++j) EXPECT_EQ(FadeRamp[n][j], j <= n ? Rows[size_t(n)][size_t(j)] : 0) << n << "," << j;
    }
}

// For each cell (r, c), the mask is nonzero in exactly one frame k, the one equal to frame[r][c],
// so every cell pixel switches once and stays switched.
template <size_t N>
void ExpectOrder(const std::array<std::array<std::array<uint8_t, 4>, 4>, N>& order, const int (&frame)[4][4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (size_t k = 0; k < N; ++k)
                EXPECT_EQ(order[k][r][c] != 0, int(k) == frame[r][c]) << k << " " << r << " " << c;
}

TEST(EffectTables, DissolveOrdersSwitchEachCellPixelOnce) {
    // In f8 each of the 8 frames switches two of the 16 cells, and f16 uses each of the 16 frames
    // exactly once.
    const int f8[4][4] = {{0, 5, 2, 5}, {3, 6, 1, 4}, {6, 3, 4, 1}, {7, 0, 7, 2}};
    const int f16[4][4] = {{0, 10, 4, 11}, {7, 12, 3, 8}, {13, 6, 9, 2}, {14, 1, 15, 5}};
    ExpectOrder(DissolveOrder8, f8);
    ExpectOrder(DissolveOrder16, f16);
}

namespace {
// Nonzero winding number of the point (px, py) around the polygon.
bool InsideWinding(const TShardPolygon& p, double px, double py) {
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

// Samples each pixel centre (x + 0.5, y + 0.5) so that no sample lands exactly on an integer
// vertex or edge; a pixel covered by no shard at all adds one to the count.
TEST(EffectTables, ShardsCoverTheDesignSpace) {
    int uncovered = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            bool in = false;
            for (const auto& s : ShardPolygons) in = in || InsideWinding(s, x + 0.5, y + 0.5);
            uncovered += !in;
        }
    EXPECT_EQ(uncovered, 0);
}

TEST(EffectKernels, FadesComputeEveryTableEntry) {
    // 259 bytes: the vector loops and a tail, with AVX2, with SSE2 alone and plain.
    std::vector<uint8_t> src(259), dst(259), white(259);
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i);
    // k / 32 selects the instruction limit and k % 32 the fraction row, so every row is run under
    // each of the three limits; the limit object lasts for one iteration.
    for (int k = 0; k < 96; ++k) {
        const TLoopLimit limit(std::array{TIsa::Avx2, TIsa::Sse2, TIsa::Plain}[size_t(k / 32)]);
        FadeBytes(dst.data(), src.data(), int32_t(src.size()), k % 32);
        FadeBytesToWhite(white.data(), src.data(), int32_t(src.size()), k % 32);
        for (size_t i = 0; i < src.size(); ++i) {
            ASSERT_EQ(dst[i], FractionTables[size_t(k % 32)][src[i]]) << k << " " << i;
            // Fading to white scales the distance from 255: with row 15 and a source byte of 0,
            // 255 - FractionTables[15][255] = 255 - 127 = 128.
            ASSERT_EQ(white[i], 255 - FractionTables[size_t(k % 32)][255 - src[i]]) << k << " " << i;
        }
    }
}

TEST(EffectKernels, CrossingComputesTheTableStepTowardTheNewByte) {
    // Every pair (a, b), in rows long enough for the vector loop and a tail.
    std::vector<uint8_t> olds, news;
    // 65536 pairs make the first run an exact multiple of 32 bytes, and the extra pair (7, 250) is
    // reached only by the 17-byte call.
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) olds.push_back(uint8_t(a)), news.push_back(uint8_t(b));
    olds.push_back(7), news.push_back(250);
    std::vector<uint8_t> out(olds.size());
    // With AVX2, with SSE2 alone and plain; 16 bytes more than a multiple of 32 reach the
    // SSE2 loop after the AVX2 one.
    for (int k = 0; k < 96; ++k) {
        const TLoopLimit limit(std::array{TIsa::Avx2, TIsa::Sse2, TIsa::Plain}[size_t(k / 32)]);
        const auto& t = FractionTables[size_t(k % 32)];
        CrossBytes(out.data(), olds.data(), news.data(), int32_t(out.size()) - 1, k % 32);
        // Reruns the last 16 bytes of the first call together with the extra byte, so a 16-byte
        // step and a one-byte tail are exercised; the overlapping bytes have to come out the same
        // as before.
        CrossBytes(out.data() + out.size() - 17, olds.data() + out.size() - 17, news.data() + out.size() - 17, 17, k % 32);
        for (size_t i = 0; i < out.size(); ++i) {
            const int a = olds[i], b = news[i];
            // The output moves from the old byte toward the new one by the table fraction of their
            // gap: a = 0, b = 255 with row 15 gives 0 + 127 = 127.
            const int want = b >= a ? a + t[b - a] : a - t[a - b];
            ASSERT_EQ(out[i], want) << k << " " << a << " " << b;
        }
    }
}

TEST(EffectKernels, PatternCopiesMaskedColumnsFromThePhase) {
    uint8_t src[3 * 6], dst[3 * 6] = {};
    for (int i = 0; i < 18; ++i) src[i] = uint8_t(i + 1);
    // Phase 1: pixel c uses cell column (1 + c) mod 4; mask column 0 hits pixels 3.
    PatternPixels(dst, src, 6, 1, {1, 0, 0, 0});
    for (int c = 0; c < 6; ++c)
        for (int b = 0; b < 3; ++b) {
            // Each pixel is 3 bytes, so bytes 9..11 copy the source and every other byte keeps its
            // 0.
            EXPECT_EQ(dst[3 * c + b], c == 3 ? src[3 * c + b] : 0) << c;
        }
}
