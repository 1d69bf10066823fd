/*
 * Tests for DrawBitmapText and DrawBitmapNumber, which draw characters from a horizontal strip of
 * equal-width glyphs. Strip fills glyph k with blue byte k + 1, so Glyphs can read back which
 * glyph landed in each cell, with −1 for an empty cell. Text uses 95 glyphs indexed by character
 * code minus 32. In the number cases, digits are glyphs 0 to 9, glyph 11 is the minus sign, 12 a
 * blank and 13 the percent sign.
 */
#include <gtest/gtest.h>
#include "graphics/graphics_fixture.h"
#include <climits>
#include <string>
#include <tuple>
#include <vector>
#include "graphics/pixels.h"
#include "graphics/core/text.h"

using BitmapText = GraphicsTest;
using BitmapNumber = GraphicsTest;

namespace {

// A strip of Count glyphs W x 2, glyph k filled with blue byte k + 1 (green and red 0).
std::unique_ptr<TBitmapX> Strip(int32_t Count, int32_t W) {
    // Two rows high, with every column of a glyph holding the same value, so any pixel of a cell
    // identifies the glyph.
    auto B = TBitmapX::CreateBlank(Count * W, 2, 0, false);
    for (int32_t x = 0; x < Count * W; ++x)
        for (int32_t y = 0; y < 2; ++y) SetPixel(*B, x, y, {uint8_t(x / W + 1), 0, 0});
    return B;
}

// The glyph numbers at each cell of width W along row 0, -1 where nothing was drawn.
std::vector<int> Glyphs(TBitmapX& B, int32_t X, int32_t W, int32_t Cells) {
    std::vector<int> Out;
    // Reading 0 from black background gives −1, which marks an empty cell.
    for (int32_t i = 0; i < Cells; ++i) Out.push_back(int(PixelOf(B, X + i * W, 0)[0]) - 1);
    return Out;
}

}  // namespace

TEST_F(BitmapText, PlacesGlyphsByCode) {
    auto S = Strip(95, 9);
    auto D = TBitmapX::CreateBlank(200, 4, 0, false);
    TCountingControl C;
    DrawBitmapText(*D, *S, 100, 0, std::string("AB \xC8" "C"), dmNormal, 0, 0, &C);
    // The space maps to glyph 0. The byte outside the strip's range leaves its cell empty, yet
    // still advances by a full glyph width, so C lands in the fifth cell.
    EXPECT_EQ(Glyphs(*D, 100, 9, 5), (std::vector<int>{'A' - 32, 'B' - 32, 0, -1, 'C' - 32}));
    // Glyph A covers columns 100 to 108, and this checks that its last column was drawn.
    EXPECT_EQ(PixelOf(*D, 108, 1)[0], 'A' - 32 + 1);  // glyph A is 9 wide
    // Five repaints are expected for the five characters, the undrawn one included.
    EXPECT_EQ(C.Repaints, 5);
}

TEST_F(BitmapText, SpacingAndTooNarrowStrip) {
    auto S = Strip(95, 3);
    auto D = TBitmapX::CreateBlank(40, 20, 0, false);
    // With 3-wide glyphs and the arguments 2 and 5, the second '!' (glyph 1, blue byte 2) starts
    // at column 5 and appears on row 5. Column 4, in the gap, stays black.
    DrawBitmapText(*D, *S, 0, 0, "!!", dmNormal, 2, 5, nullptr);
    EXPECT_EQ(PixelOf(*D, 5, 5)[0], 2);
    EXPECT_EQ(PixelOf(*D, 4, 5)[0], 0);
    // A red strip 284 wide is one pixel short of 95 glyphs three wide. Drawing from it leaves the
    // destination's red byte at 0 and makes no repaint.
    auto Narrow = TBitmapX::CreateBlank(284, 2, 0x0000FF, false);
    TCountingControl C;
    DrawBitmapText(*D, *Narrow, 0, 10, "AAAA", dmNormal, 0, 0, &C);
    EXPECT_EQ(PixelOf(*D, 0, 10)[2], 0);
    EXPECT_EQ(C.Repaints, 0);
}

TEST_F(BitmapNumber, Formats) {
    struct TCase {
        int32_t Digits, Value;
        bool ZeroPad, Percent, Dash, Drawn;
        std::vector<int> Expected;
    };
    // Reading the rows: zero padding fills leading cells with 0, while plain right alignment fills
    // them with the blank. A value too wide for its digits, such as 1000 in 3, draws nothing and
    // returns false unless Dash is set, in which case every cell becomes a minus. INT_MAX fits in
    // 10 digits. INT_MIN, and digit counts of 0 or 11, are refused.
    const int B = 12, Minus = 11, Pct = 13;
    const TCase Cases[] = {
        {3, 7, true, false, false, true, {0, 0, 7}},
        {3, 7, false, false, false, true, {B, B, 7}},
        {3, -5, false, false, false, true, {B, Minus, 5}},
        {3, -5, true, false, false, true, {0, 0, 5}},
        {2, -99, false, false, false, true, {Minus, 9, -1}},
        {2, -99, false, true, false, true, {Minus, 9, 9, Pct}},
        {2, 42, false, true, false, true, {4, 2, Pct}},
        {3, 1000, false, false, false, false, {-1, -1, -1}},
        {3, 1000, false, false, true, true, {Minus, Minus, Minus}},
        {10, INT_MAX, false, false, false, true, {2, 1, 4, 7, 4, 8, 3, 6, 4, 7}},
        {10, INT_MIN, false, false, false, false, {-1}},
        {10, INT_MIN, true, false, false, false, {-1}},
        {0, 1, false, false, false, false, {-1}},
        {11, 1, false, false, false, false, {-1}},
    };
    auto S = Strip(14, 4);
    for (const TCase& C : Cases) {
        auto D = TBitmapX::CreateBlank(80, 2, 0, false);
        // The arguments after Dash are two zero offsets, then the glyph count 14 that matches
        // Strip(14, 4).
        EXPECT_EQ(DrawBitmapNumber(*D, *S, 0, 0, C.Digits, C.Value, C.ZeroPad, C.Percent, dmNormal, C.Dash, 0, 0, 14,
                                   nullptr),
                  C.Drawn)
            << C.Digits << " " << C.Value;
        EXPECT_EQ(Glyphs(*D, 0, 4, int32_t(C.Expected.size())), C.Expected) << C.Digits << " " << C.Value;
    }
}

TEST_F(BitmapNumber, StripChecksAndRepaints) {
    auto D = TBitmapX::CreateBlank(80, 2, 0, false);
    TCountingControl C;
    // Glyphs under 3 pixels wide and a glyph count of 0 are refused.
    EXPECT_FALSE(DrawBitmapNumber(*D, *Strip(14, 2), 0, 0, 2, 5, false, false, dmNormal, false, 0, 0, 14, &C));
    EXPECT_FALSE(DrawBitmapNumber(*D, *Strip(14, 4), 0, 0, 2, 5, false, false, dmNormal, false, 0, 0, 0, &C));
    EXPECT_EQ(C.Repaints, 0);
    // With 20 glyphs 4 wide and a spacing of 1, the cells fall 5 pixels apart. The output is a
    // blank, the digit 5 and the percent sign, one repaint each. Add onto black leaves the glyph
    // values unchanged.
    EXPECT_TRUE(DrawBitmapNumber(*D, *Strip(20, 4), 0, 0, 2, 5, false, true, dmAdd, false, 1, 0, 20, &C));
    EXPECT_EQ(C.Repaints, 3);
    EXPECT_EQ(Glyphs(*D, 0, 5, 3), (std::vector<int>{12, 5, 13}));
}

TEST_F(BitmapNumber, StripOfDigitsOnly) {
    // Ten glyphs: the digits draw, the blank of a right-aligned number (glyph 12) lies
    // past the strip and leaves its place empty.
    auto D = TBitmapX::CreateBlank(80, 2, 0, false);
    TCountingControl C;
    EXPECT_TRUE(DrawBitmapNumber(*D, *Strip(10, 4), 0, 0, 3, 47, false, false, dmNormal, false, 0, 0, 10, &C));
    EXPECT_EQ(Glyphs(*D, 0, 4, 3), (std::vector<int>{-1, 4, 7}));
    EXPECT_EQ(C.Repaints, 3);
}

TEST_F(BitmapText, GlyphModesMapToTheirRules) {
    using namespace RuleProbe;
    // Unlike PutBitmap, normal mode skips key pixels here, and alpha modes without an alpha plane
    // fall back to the same keyed copy. Unlisted modes 8 and 255 draw nothing, with or without
    // alpha.
    const std::tuple<int, bool, TRule> Cases[] = {
        {dmNormal, false, Keyed}, {dmAdd, false, Add},         {dmMultiply, false, Multiply},
        {dmInvert, false, Invert}, {dmXor, false, Xor},        {dmAverage, false, Average},
        {dmAlphaFull, false, Keyed}, {dmAlphaInvert, false, Keyed}, {dmAlphaFull, true, Alpha},
        {dmAlphaInvert, true, AlphaInvert}, {dmNormal, true, Keyed}, {8, false, Nothing}, {255, true, Nothing},
    };
    for (const auto& [Mode, WithAlpha, Rule] : Cases) {
        // Glyph "A" (3 wide) holds S, then the key, then S; the rest of the strip is 0.
        auto S3 = Strip(95, 3);
        // Glyph A is glyph 33, so it occupies strip columns 99 to 101.
        const int32_t A = 3 * ('A' - 32);
        SetPixel(*S3, A, 0, S);
        SetPixel(*S3, A + 1, 0, Key);
        SetPixel(*S3, A + 2, 0, S);
        if (WithAlpha) {
            S3->AllocAlpha();
            std::fill(S3->AlphaPlane.begin(), S3->AlphaPlane.end(), 200);
        }
        auto Dst = Solid(5, 1, D);
        DrawBitmapText(*Dst, *S3, 1, 0, "A", TDrawMode(Mode), 0, 0, nullptr);
        EXPECT_EQ(PixelOf(*Dst, 1, 0), Rule.FromS) << Mode << " " << Rule.Name;
        EXPECT_EQ(PixelOf(*Dst, 2, 0), Rule.FromKey) << Mode << " " << Rule.Name;
        EXPECT_EQ(PixelOf(*Dst, 3, 0), Rule.FromS) << Mode << " " << Rule.Name;
        EXPECT_EQ(PixelOf(*Dst, 4, 0), D) << Mode;
    }
}

TEST_F(BitmapText, ModesThroughAlpha) {
    auto S = Strip(95, 3);
    SetPixel(*S, 3 * ('A' - 32), 0, {255, 0, 255});
    auto D = TBitmapX::CreateBlank(10, 2, 0x000001, false);
    // Without an alpha plane the alpha modes fall back to the keyed copy.
    DrawBitmapText(*D, *S, 0, 0, "A", dmAlphaFull, 0, 0, nullptr);
    // Column 0 of glyph A was set to the key, so the keyed fallback leaves the destination's {0,
    // 0, 1} there. Column 1 still holds glyph 33's own value, blue 34.
    EXPECT_EQ(PixelOf(*D, 0, 0), (TPix{0, 0, 1}));
    EXPECT_EQ(PixelOf(*D, 1, 0), (TPix{34, 0, 0}));
    S->AllocAlpha();
    std::fill(S->AlphaPlane.begin(), S->AlphaPlane.end(), 255);
    DrawBitmapText(*D, *S, 3, 0, "A", dmAlphaInvert, 0, 0, nullptr);
    // At full alpha, AlphaInvert writes each byte of the source pixel {34, 0, 0} as 255 minus that
    // byte.
    EXPECT_EQ(PixelOf(*D, 4, 0), (TPix{255 - 34, 255, 255}));
    DrawBitmapText(*D, *S, 6, 0, "A", TDrawMode(8), 0, 0, nullptr);
    // Mode 8 is not a drawing mode here, so the destination pixel keeps its fill colour.
    EXPECT_EQ(PixelOf(*D, 7, 0), (TPix{0, 0, 1}));
}
