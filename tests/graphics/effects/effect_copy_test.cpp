/*
 * Checks CopyColumnMap, which copies single picture columns into a target by a list of (source
 * column, target column) pairs. It is tested three ways: against a canvas CopyRect stretch,
 * against one BlitCopy or BlitHalf per pair in order, and against PlainColumnMap, a per-pixel
 * reference. The last check writes into TRowSurface, which gives every row its own block so that
 * any stray byte past a row shows up. It runs many maps from MapsFor against every clip and
 * position in SameEverywhere, including positions at the ends of the 32-bit range.
 */
#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/effect_fixture.h"
#include "graphics/core/canvas.h"
#include "graphics/kernels/kernel_choice.h"
#include "graphics/effects/effect_copy.h"

using EffectCopyTest = EffectTest;

// ScaledColumnMap(37, width) must give the same result as a canvas stretch of all 37 columns into
// width columns. The widths run from narrower to wider than the picture, and x = -7 starts the
// strip left of the target, so clipping is part of the check.
TEST_F(EffectCopyTest, ScaledColumnsMatchTheCanvasCopy) {
    auto picture = Pattern(37, 12);
    for (int32_t width : {1, 5, 36, 37, 38, 90}) {
        for (int32_t x : {-7, 0, 3}) {
            // Both targets start with the same fill, so Mismatches counts only differences made by
            // the two copy paths.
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
    // Target 3 gets sources 3, 5, 3, so a later pair must overwrite an earlier one. 19 is the last
    // source column, 25 and -1 lie off the 20-column picture, and target 2 + 30 lies off the
    // 24-wide target.
    const TColumnMap map = {{3, 3}, {5, 3}, {3, 3}, {19, 0}, {25, 1}, {0, 30}, {-1, 2}};
    for (bool half : {false, true}) {
        auto viaBlits = Filled(24, 14, 200), viaMap = Filled(24, 14, 200);
        for (auto [s, d] : map) {
            const TRect column{s, 0, s + 1, 10};
            // Each pair is replayed as a one-column, 10-row blit at (2 + d, 3), in map order, so
            // the map must match this sequence.
            half ? viaBlits->BlitHalf(2 + d, 3, column, *picture, false) : viaBlits->BlitCopy(2 + d, 3, column, *picture, false);
        }
        CopyColumnMap(*viaMap, viaMap->BoundsRect, 2, 3, *picture, map, 10, half);
        EXPECT_EQ(Mismatches(*viaMap, 0, 0, *viaBlits), 0) << half;
    }
}

namespace {

// A target whose rows are separate blocks of exactly their pixels, so that the sanitizer
// sees a byte touched past the end of any row.
struct TRowSurface : TPixelSurface {
    // Each byte starts as i * 29 + y * 7 + Seed, truncated to 8 bits. A write to a wrong byte
    // therefore almost always changes it.
    TRowSurface(int32_t W, int32_t H, int32_t Seed) : W(W), Pixels(size_t(H)) {
        for (int32_t y = 0; y < H; ++y)
            for (int32_t i = 0; i < 3 * W; ++i) Pixels[size_t(y)].push_back(uint8_t(i * 29 + y * 7 + Seed));
    }
    int32_t SurfaceWidth() const override { return W; }
    int32_t SurfaceHeight() const override { return int32_t(Pixels.size()); }
    uint8_t* SurfaceRow(int32_t Y) override { return Pixels[size_t(Y)].data(); }
    // The comparison covers every byte of every row, so writes outside the clip are caught too.
    bool operator==(const TRowSurface& O) const { return Pixels == O.Pixels; }

    int32_t W;
    std::vector<std::vector<uint8_t>> Pixels;
};

// One pixel at a time, pair after pair.
void PlainColumnMap(TRowSurface& Dst, const TRect& Clip, int32_t X, int32_t Y, const TBitmapX& Src,
                    const TColumnMap& Map, int32_t Rows, bool Half) {
    // The clip is first cut to the surface, so a clip larger than the target never reaches past
    // its rows.
    const TRect c = Clipped(Clip, {0, 0, Dst.W, Dst.SurfaceHeight()});
    for (auto [s, d] : Map) {
        // The sum is done in 64 bits because X can be near INT32_MIN or INT32_MAX. For example,
        // INT32_MAX - 2 plus d = 8 lies past any clip and is skipped instead of wrapping.
        const int64_t x = int64_t(X) + d;
        if (s < 0 || s >= Src.PixWidth || x < c.Left || x >= c.Right) continue;
        // No more rows are copied than the picture has, even when Rows asks for more.
        for (int32_t y = 0; y < std::min(Rows, Src.PixHeight); ++y) {
            const int64_t ty = int64_t(Y) + y;
            if (ty < c.Top || ty >= c.Bottom) continue;
            uint8_t* to = Dst.SurfaceRow(int32_t(ty)) + 3 * x;
            const uint8_t* from = Src.Row(y) + 3 * s;
            // Both bytes are halved before adding, so the sum is at most 254. For example, from
            // 201 and to 100 give 100 + 50 = 150.
            for (int i = 0; i < 3; ++i) to[i] = Half ? uint8_t((from[i] >> 1) + (to[i] >> 1)) : from[i];
        }
    }
}

// The maps the effects make, and awkward ones: repeated targets with one or several
// sources, runs that end on the last source column, pairs off both pictures.
std::vector<TColumnMap> MapsFor(int32_t W) {
    std::vector<TColumnMap> maps;
    TColumnMap m;
    // Left and right stretches at widths from one column up to W - 1.
    for (int32_t width : {1, 3, W / 2, W / 2 + 1, W - 9, W - 1}) {
        for (bool right : {false, true}) {
            StretchLeftMap(W, width, right, m);
            maps.push_back(m);
        }
    }
    // The centre stretch with grain 2, at an early frame, a middle frame and its last frame.
    for (int32_t frame : {2, 5, StretchCentreLastFrame(W, 2)}) {
        StretchCentreMap(W, 2, frame, m);
        maps.push_back(m);
    }
    // Scales to just under, exactly at, and beyond the picture width, up to 2W + 1, so that most
    // targets repeat sources.
    for (int32_t width : {W - 1, W, W + 5, 2 * W + 1}) {
        ScaledColumnMap(W, width, m);
        maps.push_back(m);
    }
    // Each spaced line maps to itself and again at each lag from BlendLags. When the lag is larger
    // than the line's column, this gives negative sources.
    for (int32_t D : {2, 3, 8}) {
        TRectList lines;
        SpacedLines(true, D, W, 1, D - 1, lines);
        m.clear();
        for (const TRect& l : lines) {
            m.emplace_back(l.Left, l.Left);
            for (int32_t g : BlendLags(D)) m.emplace_back(l.Left - g, l.Left - g);
        }
        maps.push_back(m);
    }
    // Pairs include repeated targets, the last column W - 1, the off-picture sources -1 and W, and
    // the same pair given two and three times.
    m = {{3, 3}, {5, 3}, {3, 3}, {W - 1, 4}, {W - 1, 5}, {0, 6}, {-1, 7}, {W, 8}, {1, 8}, {1, 8}, {2, 9}, {2, 9}, {2, 9}};
    // A 12-column run that ends on the last source column, shifted right. The run on the next line
    // maps the same columns onto themselves.
    for (int32_t i = 0; i < 12; ++i) m.emplace_back(W - 12 + i, 20 + i);
    for (int32_t i = 0; i < 12; ++i) m.emplace_back(W - 12 + i, W - 12 + i);
    maps.push_back(m);
    maps.push_back({{0, 0}, {10, 1}, {20, 2}, {30, 3}, {30, 4}, {2, 5}, {3, 6}, {4, 7}, {5, 8}, {6, 9}, {7, 10}});
    uint32_t seed = 7;
    m.clear();
    // 200 pseudo-random pairs from a fixed seed, so the map is the same on every run. Sources fall
    // in [-2, W + 1] and targets in [-4, W + 3]. The shifted values are non-negative, so % stays
    // non-negative.
    for (int32_t i = 0; i < 200; ++i) {
        seed = seed * 1103515245 + 12345;
        m.emplace_back(int32_t(seed >> 8) % (W + 4) - 2, int32_t(seed >> 20) % (W + 8) - 4);
    }
    maps.push_back(m);
    return maps;
}

// The map at every place and clip of a small target, against the plain copy.
::testing::AssertionResult SameEverywhere(const TBitmapX& Picture, const TColumnMap& Map, bool Half) {
    // The target is 41 x 8 pixels.
    const int32_t DW = 41, DH = 8;
    // The clips are the whole target, an inset one, a single column, one far larger than the
    // target, and an empty one.
    const TRect clips[] = {{0, 0, DW, DH}, {1, 1, DW - 2, DH - 2}, {5, 0, 6, DH}, {-9, -9, 99, 99}, {4, 4, 4, 4}};
    int32_t seed = 0;
    for (const TRect& clip : clips)
        for (int32_t x : {-5, 0, 3, DW - 4, INT32_MIN, INT32_MAX - 2})
            for (int32_t y : {-3, 0, 2, DH - 2, INT32_MAX})
                for (int32_t rows : {Picture.PixHeight, 4}) {
                    // want is built first, so both surfaces get the same freshly incremented seed,
                    // and each case starts from different bytes.
                    TRowSurface want(DW, DH, ++seed), got(DW, DH, seed);
                    PlainColumnMap(want, clip, x, y, Picture, Map, rows, Half);
                    CopyColumnMap(got, clip, x, y, Picture, Map, rows, Half);
                    // Returns the first case that differs, with its clip, position and row count.
                    if (!(got == want))
                        return ::testing::AssertionFailure() << "clip " << clip.Left << "," << clip.Top << " at " << x
                                                             << "," << y << " rows " << rows;
                }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(EffectCopyTest, ColumnMapMatchesThePlainCopyEverywhere) {
    // 36 columns fill their rows exactly (the top row ends the picture's storage), 37 do not.
    for (bool vector : {false, true}) {
        // Every check runs once with the loop limit at TIsa::Plain and once at TIsa::Avx2, so both
        // loop versions must match the reference.
        const TLoopLimit limit(vector ? TIsa::Avx2 : TIsa::Plain);
        for (int32_t W : {36, 37}) {
            auto picture = Pattern(W, 9, 5);
            const std::vector<TColumnMap> maps = MapsFor(W);
            for (size_t i = 0; i < maps.size(); ++i)
                for (bool half : {false, true})
                    EXPECT_TRUE(SameEverywhere(*picture, maps[i], half))
                        << "vector " << vector << " width " << W << " map " << i << " half " << half;
        }
    }
}
