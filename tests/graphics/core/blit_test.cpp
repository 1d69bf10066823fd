/*
 * Tests the TBitmapX blits: the per-pixel rule of each blend on small solids, the banded alpha
 * blends against worked numbers and against ExpectedBlend on wide rows under each instruction set,
 * ClipBlit's rectangle adjustment at every edge, negative source offsets, empty pictures,
 * overlapping copies and the doubling blit. Whole and WholeA wrap member pointers of two
 * signatures into one TBlit, so one table can drive every rule, each blitting the whole source at
 * (0, 0).
 */
#include <gtest/gtest.h>
#include "graphics/graphics_fixture.h"
#include <array>
#include <functional>
#include <random>
#include "graphics/core/bitmap.h"
#include "graphics/kernels/kernel_choice.h"
#include "graphics/pixels.h"

using Blit = GraphicsTest;

namespace {

using TBlit = std::function<void(TBitmapX& D, const TBitmapX& S)>;

// One rule check: a solid source and destination colour and the colour expected after the blit.
struct TRuleCase {
    const char* Name;
    TBlit Blit;
    TPix S, D, Expected;
};

TBlit Whole(void (TBitmapX::*F)(int32_t, int32_t, TRect, const TBitmapX&)) {
    return [F](TBitmapX& D, const TBitmapX& S) { (D.*F)(0, 0, S.BoundsRect, S); };
}

TBlit WholeA(void (TBitmapX::*F)(int32_t, int32_t, TRect, const TBitmapX&, bool)) {
    // Passes false for the trailing flag, which CopyAlphaStoresSourceAlpha shows decides whether
    // source alpha is written into the destination's plane.
    return [F](TBitmapX& D, const TBitmapX& S) { (D.*F)(0, 0, S.BoundsRect, S, false); };
}

}  // namespace

TEST_F(Blit, PixelRules) {
    const TPix Key{255, 0, 255}, White{255, 255, 255};
    // Half adds each value halved, (201 >> 1) + (101 >> 1) = 150, and blends the key like any
    // colour; quarter is s / 4 + d / 2 + d / 4, e.g. 50 + 127 + 63; multiply is s * d >> 8, so 255
    // * 255 gives 254; add saturates at 255; invert writes 255 - s; keyed, average and invert
    // leave the destination where the source is the key.
    const TRuleCase Cases[] = {
        {"copy", WholeA(&TBitmapX::BlitCopy), {1, 2, 3}, {9, 9, 9}, {1, 2, 3}},
        {"copy key", WholeA(&TBitmapX::BlitCopy), Key, White, Key},
        {"half", WholeA(&TBitmapX::BlitHalf), {201, 100, 3}, {101, 0, 255}, {150, 50, 128}},
        {"half ignores key", WholeA(&TBitmapX::BlitHalf), Key, White, {254, 127, 254}},
        {"quarter", WholeA(&TBitmapX::BlitQuarter), {203, 0, 255}, {255, 100, 0}, {50 + 127 + 63, 50 + 25, 63}},
        {"keyed", Whole(&TBitmapX::BlitKeyed), {1, 2, 3}, White, {1, 2, 3}},
        {"keyed key", Whole(&TBitmapX::BlitKeyed), Key, {7, 8, 9}, {7, 8, 9}},
        {"keyed red 254", Whole(&TBitmapX::BlitKeyed), {255, 0, 254}, {7, 8, 9}, {255, 0, 254}},
        {"average", Whole(&TBitmapX::BlitAverage), {201, 100, 3}, {101, 0, 255}, {150, 50, 128}},
        {"average key", Whole(&TBitmapX::BlitAverage), Key, White, White},
        {"add", Whole(&TBitmapX::BlitAdd), {200, 1, 0}, {100, 2, 0}, {255, 3, 0}},
        {"multiply", Whole(&TBitmapX::BlitMultiply), {255, 128, 3}, {255, 2, 200}, {254, 1, 2}},
        {"xor", Whole(&TBitmapX::BlitXor), {0xF0, 0x0F, 0xFF}, {0xFF, 0xFF, 0x0F}, {0x0F, 0xF0, 0xF0}},
        {"invert", Whole(&TBitmapX::BlitInvert), {0, 200, 255}, {77, 77, 77}, {255, 55, 0}},
        {"invert key", Whole(&TBitmapX::BlitInvert), Key, {77, 77, 77}, {77, 77, 77}},
    };
    for (const TRuleCase& C : Cases) {
        auto S = Solid(2, 1, C.S);
        auto D = Solid(2, 1, C.D);
        C.Blit(*D, *S);
        // Column 1 is the second pixel, so the check does not depend on the first pixel alone.
        EXPECT_EQ(PixelOf(*D, 1, 0), C.Expected) << C.Name;
    }
}

// Opacity picks a band, below 12 none, then 12 to 37, 38 to 64, 65 to 88 and 89 up, and alpha
// picks the mix inside it; e.g. opacity 100 with alpha 1 gives (7 * 100 >> 3) + (200 >> 3) = 87 +
// 25 = 112.
TEST_F(Blit, AlphaOpacityBands) {
    struct TCase {
        int32_t Opacity;
        uint8_t A, S, D, Expected;
    };
    const TCase Cases[] = {
        {100, 0, 200, 100, 100},
        {100, 1, 200, 100, ((7 * 100) >> 3) + (200 >> 3)},
        {100, 33, 200, 100, 75 + 50},
        {100, 65, 200, 100, 50 + 12 + 50 + 25},
        {100, 128, 200, 100, 150},
        {100, 129, 200, 100, 100 + 25 + 25 + 12},
        {100, 161, 200, 100, 150 + 25},
        {100, 254, 200, 100, 175 + 12},
        {100, 255, 200, 100, 200},
        {250, 255, 13, 100, 13},
        {88, 95, 200, 100, ((13 * 100) >> 4) + ((3 * 200) >> 4)},
        {65, 96, 200, 100, ((5 * 100) >> 3) + ((3 * 200) >> 3)},
        {88, 254, 200, 100, ((3 * 100) >> 3) + ((5 * 200) >> 3)},
        {88, 255, 200, 100, ((6 * 200) >> 3) + (100 >> 2)},
        {64, 95, 200, 100, 87 + 25},
        {38, 159, 200, 100, 75 + 50},
        {50, 160, 200, 100, 62 + 75},
        {50, 255, 200, 100, 150},
        {37, 159, 200, 100, ((15 * 100) >> 4) + (200 >> 4)},
        {12, 160, 200, 100, ((13 * 100) >> 4) + ((3 * 200) >> 4)},
        {12, 255, 0, 200, 150},
        {11, 255, 0, 200, 200},
    };
    for (const TCase& C : Cases) {
        auto S = Solid(1, 1, {C.S, C.S, C.S});
        // A fresh plane is transparent, so just the one pixel's alpha is set before blending.
        S->AllocAlpha();
        S->SetAlpha(0, 0, C.A);
        auto D = Solid(1, 1, {C.D, C.D, C.D});
        D->BlitAlphaOpacity(0, 0, S->BoundsRect, *S, C.Opacity, false);
        EXPECT_EQ(PixelOf(*D, 0, 0)[1], C.Expected) << "opacity " << C.Opacity << " alpha " << int(C.A);
    }
}

TEST_F(Blit, AlphaInvertBands) {
    struct TCase {
        uint8_t A, S, D, Expected;
    };
    // n = 255 - s = 55
    const TCase Cases[] = {
        {0, 200, 100, 100},
        {20, 200, 100, 87 + 6},
        {64, 200, 100, 75 + 13},
        {96, 200, 100, ((5 * 100) >> 3) + ((3 * 55) >> 3)},
        {100, 200, 100, 27 + 50},
        {150, 200, 100, ((5 * 55) >> 3) + ((3 * 100) >> 3)},
        {170, 200, 100, 41 + 25},
        {200, 200, 100, 48 + 12},
        {255, 200, 100, 55},
    };
    for (const TCase& C : Cases) {
        auto S = Solid(1, 1, {C.S, C.S, C.S});
        S->AllocAlpha();
        S->SetAlpha(0, 0, C.A);
        auto D = Solid(1, 1, {C.D, C.D, C.D});
        D->BlitAlphaInvert(0, 0, S->BoundsRect, *S, false);
        EXPECT_EQ(PixelOf(*D, 0, 0)[0], C.Expected) << "alpha " << int(C.A);
    }
}

// Both alpha blends need the source's plane; without one the destination is left as it was.
TEST_F(Blit, AlphaBlendsNeedASourcePlane) {
    auto S = Solid(1, 1, {1, 1, 1});
    auto D = Solid(1, 1, {9, 9, 9});
    D->BlitAlphaOpacity(0, 0, S->BoundsRect, *S, 100, false);
    D->BlitAlphaInvert(0, 0, S->BoundsRect, *S, false);
    EXPECT_EQ(PixelOf(*D, 0, 0), (TPix{9, 9, 9}));
}

TEST_F(Blit, CopyAlphaStoresSourceAlpha) {
    auto S = Solid(2, 1, {1, 1, 1});
    auto D = TBitmapX::CreateBlank(3, 1, 0, true);
    // With the store flag set, a source without a plane writes 255 into the destination plane at
    // the covered pixels 1 and 2, while pixel 0 keeps its 0.
    D->BlitCopy(1, 0, S->BoundsRect, *S, true);  // source without plane: opaque
    EXPECT_EQ(D->GetAlpha(0, 0), 0);
    EXPECT_EQ(D->GetAlpha(2, 0), 255);
    S->AllocAlpha();
    S->SetAlpha(1, 0, 128);
    // Now the source plane's values are stored: 0 from its fresh pixel 0, and 128 at pixel 1.
    D->BlitAlphaOpacity(0, 0, S->BoundsRect, *S, 100, true);
    EXPECT_EQ(D->GetAlpha(0, 0), 0);
    EXPECT_EQ(D->GetAlpha(1, 0), 128);
    EXPECT_EQ(PixelOf(*D, 1, 0), (TPix{0, 0, 0}));  // alpha 0 left the pixel alone
}

// ClipBlit narrows X, Y and the source rectangle in place and returns false when nothing remains;
// a source left of -1 moves the position right by 1, a position of -2, -3 moves the source start
// to 2, 3, and a start at 7, 6 keeps only 3 x 2 pixels of the 10 x 8 destination.
TEST_F(Blit, ClipBlitAtEveryEdge) {
    struct TCase {
        int32_t X, Y;
        TRect Src;
        bool Ok;
        int32_t OutX, OutY;
        TRect OutSrc;
    };
    // Destination 10 x 8, source 6 x 5.
    const TCase Cases[] = {
        {2, 2, {0, 0, 6, 5}, true, 2, 2, {0, 0, 6, 5}},
        {1, 2, {-1, 0, 6, 5}, true, 2, 2, {0, 0, 6, 5}},
        {4, 3, {0, 0, 6, 5}, true, 4, 3, {0, 0, 6, 5}},         // ends exactly at the right and bottom edges
        {10, 0, {0, 0, 6, 5}, false, 0, 0, {}},                  // starts at X = W
        {0, 8, {0, 0, 6, 5}, false, 0, 0, {}},
        {-6, 0, {0, 0, 6, 5}, false, 0, 0, {}},
        {0, -5, {0, 0, 6, 5}, false, 0, 0, {}},
        {-2, -3, {0, 0, 6, 5}, true, 0, 0, {2, 3, 6, 5}},
        {7, 6, {0, 0, 6, 5}, true, 7, 6, {0, 0, 3, 2}},
        {0, 0, {1, 1, 20, 20}, true, 0, 0, {1, 1, 6, 5}},
        {0, 0, {6, 0, 9, 5}, false, 0, 0, {}},
        {0, 0, {3, 3, 3, 4}, false, 0, 0, {}},
        {INT32_MAX, 0, {0, 0, 6, 5}, false, 0, 0, {}},
        {INT32_MIN, 0, {-10, 0, 6, 5}, false, 0, 0, {}},
    };
    auto D = TBitmapX::CreateBlank(10, 8, 0, false);
    auto S = TBitmapX::CreateBlank(6, 5, 0, false);
    for (const TCase& C : Cases) {
        int32_t X = C.X, Y = C.Y;
        TRect R = C.Src;
        // Asserting here stops a case whose result is wrong before its narrowed values are
        // checked.
        ASSERT_EQ(D->ClipBlit(X, Y, R, *S), C.Ok) << C.X << "," << C.Y;
        if (!C.Ok) continue;
        EXPECT_EQ(X, C.OutX);
        EXPECT_EQ(Y, C.OutY);
        EXPECT_EQ(R, C.OutSrc) << C.X << "," << C.Y;
    }
}

TEST_F(Blit, NegativeSourceLeftShiftsThePosition) {
    auto S = Solid(3, 1, {1, 1, 1});
    SetPixel(*S, 0, 0, {50, 50, 50});
    auto D = TBitmapX::CreateBlank(30, 1, 0, false);
    // Source columns -5..-1 do not exist, so the blit starts five columns further on: source
    // column 0 lands at 15, column 2 at 17, and 18 is untouched.
    D->BlitCopy(10, 0, {-5, 0, 3, 1}, *S, false);
    EXPECT_EQ(PixelOf(*D, 14, 0), (TPix{0, 0, 0}));
    EXPECT_EQ(PixelOf(*D, 15, 0), (TPix{50, 50, 50}));
    EXPECT_EQ(PixelOf(*D, 17, 0), (TPix{1, 1, 1}));
    EXPECT_EQ(PixelOf(*D, 18, 0), (TPix{0, 0, 0}));
}

// An empty source or an empty destination makes each blit do nothing.
TEST_F(Blit, EmptyPicturesDrawNothing) {
    TBitmapX Empty;
    auto D = Solid(2, 2, {5, 5, 5});
    D->BlitCopy(0, 0, {0, 0, 2, 2}, Empty, false);
    D->BlitKeyed(0, 0, {0, 0, 2, 2}, Empty);
    D->BlitDouble(0, 0, {0, 0, 2, 2}, Empty);
    EXPECT_EQ(PixelOf(*D, 0, 0), (TPix{5, 5, 5}));
    auto S = Solid(2, 2, {1, 1, 1});
    Empty.BlitCopy(0, 0, S->BoundsRect, *S, false);
    Empty.BlitDouble(0, 0, S->BoundsRect, *S);
    EXPECT_TRUE(Empty.Empty());
}

TEST_F(Blit, CopyWithinOnePictureOverlapping) {
    auto B = TBitmapX::CreateBlank(1, 4, 0, false);
    for (uint8_t y = 0; y < 4; ++y) SetPixel(*B, 0, y, {y, y, y});
    // Copies rows 0..2 one row down within the same picture; each row y ends up with the old value
    // of y - 1, so the overlapping rows are read before they are overwritten.
    B->BlitCopy(0, 1, {0, 0, 1, 3}, *B, false);
    for (uint8_t y = 1; y < 4; ++y) EXPECT_EQ(PixelOf(*B, 0, y)[0], y - 1);
}

// Each source pixel becomes a 2 x 2 block at (X + 2i, Y + 2j) and key pixels are skipped, so at X
// = 0 columns 0 and 1 get 10, 2 and 3 keep 9 and 4 and 5 get 30.
TEST_F(Blit, DoubleWritesBlocksAndSkipsKey) {
    auto S = TBitmapX::CreateBlank(3, 1, 0, false);
    SetPixel(*S, 0, 0, {10, 10, 10});
    SetPixel(*S, 1, 0, {255, 0, 255});
    SetPixel(*S, 2, 0, {30, 30, 30});
    struct TCase {
        int32_t X, Y;
        std::vector<uint8_t> Row;  // blue byte of destination row 0 and 1, columns 0..6
    };
    const TCase Cases[] = {
        {0, 0, {10, 10, 9, 9, 30, 30, 9}},
        {1, 0, {9, 10, 10, 9, 9, 30, 30}},
        // Odd negative position: blocks at X + 2i, so pixel 0 covers column 0 only.
        {-1, -1, {10, 9, 9, 30, 30, 9, 9}},
        {-3, 0, {9, 30, 30, 9, 9, 9, 9}},
        {-5, 0, {30, 9, 9, 9, 9, 9, 9}},
        {-6, 0, {9, 9, 9, 9, 9, 9, 9}},
        {6, 0, {9, 9, 9, 9, 9, 9, 10}},
    };
    for (const TCase& C : Cases) {
        auto D = Solid(7, 2, {9, 9, 9});
        D->BlitDouble(C.X, C.Y, S->BoundsRect, *S);
        for (int32_t x = 0; x < 7; ++x) {
            EXPECT_EQ(PixelOf(*D, x, 0)[0], C.Row[x]) << C.X << "," << C.Y << " column " << x;
            // At Y = -1 only the lower half of each block reaches row 0, leaving row 1 untouched.
            const uint8_t Second = C.Y == 0 ? C.Row[x] : 9;
            EXPECT_EQ(PixelOf(*D, x, 1)[0], Second) << C.X << "," << C.Y << " column " << x;
        }
    }
}

namespace {

// The blend rules as the tables give them, for one byte.
int ExpectedBlend(int Opacity, bool Invert, int a, int s, int d) {
    // Alpha 0 always keeps the destination, and below 12 opacity the plain blend keeps it too.
    if (a == 0 || (!Invert && Opacity < 12)) return d;
    // Invert and the top band share eight alpha bands of 32, e.g. alpha 100 falls in the 128 band
    // and gives half of each.
    if (Invert || Opacity >= 89) {
        const int x = Invert ? 255 - s : s;
        if (a == 255) return x;
        if (a <= 32) return ((7 * d) >> 3) + (x >> 3);
        if (a <= 64) return ((3 * d) >> 2) + (x >> 2);
        if (a <= 96) return Invert ? ((5 * d) >> 3) + ((3 * x) >> 3) : (d >> 1) + (d >> 3) + (x >> 2) + (x >> 3);
        if (a <= 128) return (x >> 1) + (d >> 1);
        if (a <= 160) return Invert ? ((5 * x) >> 3) + ((3 * d) >> 3) : (x >> 1) + (x >> 3) + (d >> 2) + (d >> 3);
        if (a <= 192) return ((3 * x) >> 2) + (d >> 2);
        return ((7 * x) >> 3) + (d >> 3);
    }
    // The 65 to 88 band has three alpha ranges plus its own mix for alpha 255.
    if (Opacity >= 65) {
        if (a == 255) return ((6 * s) >> 3) + (d >> 2);
        if (a <= 95) return ((13 * d) >> 4) + ((3 * s) >> 4);
        return a <= 159 ? ((5 * d) >> 3) + ((3 * s) >> 3) : ((3 * d) >> 3) + ((5 * s) >> 3);
    }
    // The 38 to 64 band has the same alpha ranges with weaker mixes, and an even half at alpha
    // 255.
    if (Opacity >= 38) {
        if (a == 255) return (s >> 1) + (d >> 1);
        if (a <= 95) return ((7 * d) >> 3) + (s >> 3);
        return a <= 159 ? ((3 * d) >> 2) + (s >> 2) : ((5 * d) >> 3) + ((3 * s) >> 3);
    }
    // The 12 to 37 band has only two alpha ranges plus a quarter mix at alpha 255.
    if (a == 255) return ((3 * d) >> 2) + (s >> 2);
    return a <= 159 ? ((15 * d) >> 4) + (s >> 4) : ((13 * d) >> 4) + ((3 * s) >> 4);
}

}  // namespace

// Rows wide enough for the eight-pixel paths: every alpha in runs and mixed, every band.
TEST_F(Blit, AlphaBlendsOnWideRows) {
    // 2309 pixels are 288 full groups of eight plus a tail of 5, so both the vector loops and
    // their tail run.
    const int32_t W = 256 * 9 + 5;
    // A fixed seed makes every run and failure repeatable.
    std::mt19937 Rng(3);
    auto S = TBitmapX::CreateBlank(W, 3, 0, true);
    auto D0 = TBitmapX::CreateBlank(W, 3, 0, false);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < W; ++x) {
            SetPixel(*S, x, y, {uint8_t(Rng()), uint8_t(Rng()), uint8_t(Rng())});
            SetPixel(*D0, x, y, {uint8_t(Rng()), uint8_t(Rng()), uint8_t(Rng())});
            // Row 0: runs of nine equal alphas; row 1: a different alpha every pixel; row 2:
            // runs of 37 equal alphas, a step of 9 apart, reaching every rule.
            S->SetAlpha(x, y, uint8_t(y == 0 ? x / 9 : y == 1 ? Rng() : (x / 37) * 9));
        }
    // With AVX2, with SSE2 alone and plain.
    for (int Run = 0; Run < 18; ++Run) {
        // Runs 0..5 are limited to AVX2, 6..11 to SSE2 and 12..17 to the plain path, and each
        // group uses one opacity per band, with -1 standing for the inverted blend.
        const TLoopLimit Limit(std::array{TIsa::Avx2, TIsa::Sse2, TIsa::Plain}[size_t(Run / 6)]);
        const int Opacity = std::array{100, 88, 64, 37, 11, -1}[size_t(Run % 6)];
        const bool Invert = Opacity < 0;
        auto D = TBitmapX::CreateBlank(W, 3, 0, false);
        // Every run starts from the same destination pixels of D0.
        D->BlitCopy(0, 0, D0->BoundsRect, *D0, false);
        if (Invert)
            D->BlitAlphaInvert(0, 0, S->BoundsRect, *S, false);
        else
            D->BlitAlphaOpacity(0, 0, S->BoundsRect, *S, Opacity, false);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < W; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(PixelOf(*D, x, y)[c], ExpectedBlend(Opacity, Invert, S->GetAlpha(x, y), PixelOf(*S, x, y)[c],
                                                                  PixelOf(*D0, x, y)[c]))
                        << "opacity " << Opacity << " at " << x << "," << y << " run " << Run;
    }
}
