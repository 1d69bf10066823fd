/*
 * Tests for the TBitmapX shape and colour routines: keyed and plain fills, brightness, tint,
 * shadow strips, frames, lines and speech-bubble panels. Each case draws on a small bitmap from
 * the fixture and reads pixels back with PixelOf in blue, green, red order, so 0x0000FF reads as
 * {0, 0, 255}. Repaint counts come from TCountingControl. Line pixels are compared against an
 * independent integer error walk of the same line. The last test confirms that each routine closes
 * the skip window opened by EnableEffectSkip.
 */
#include <gtest/gtest.h>
#include "graphics/graphics_fixture.h"
#include "base/effect_skip.h"
#include "graphics/core/bitmap.h"
#include "graphics/pixels.h"
#include <cstdlib>
#include <utility>
#include <vector>

using Shapes = GraphicsTest;

namespace {
// The magenta key colour, shared by the fill and brightness cases that must leave it alone.
const TPix Key{255, 0, 255};
}

// With the flag true, FillRectEx skips pixels holding the key and paints only the middle pixel.
// With the flag false, it paints over the key as well.
TEST_F(Shapes, FillKeepsOrOverwritesTheKey) {
    auto B = Solid(3, 1, Key);
    SetPixel(*B, 1, 0, {1, 2, 3});
    B->FillRectEx({0, 0, 3, 1}, 0x00FF00, true, nullptr);
    EXPECT_EQ(PixelOf(*B, 0, 0), Key);
    EXPECT_EQ(PixelOf(*B, 1, 0), (TPix{0, 255, 0}));
    B->FillRectEx({0, 0, 3, 1}, 0x00FF00, false, nullptr);
    EXPECT_EQ(PixelOf(*B, 0, 0), (TPix{0, 255, 0}));
}

// The fill rectangle {2, 2, 10, 10} is clipped to the 4 x 4 bitmap. The high byte of 0x7FFFFFFF is
// ignored, so the filled pixels come out white.
TEST_F(Shapes, FillIgnoresTheHighByteAndClips) {
    TCountingControl C;
    auto B = TBitmapX::CreateBlank(4, 4, 0, false);
    B->FillRect({2, 2, 10, 10}, 0x7FFFFFFF, &C);
    EXPECT_EQ(PixelOf(*B, 3, 3), (TPix{255, 255, 255}));
    EXPECT_EQ(PixelOf(*B, 1, 3), (TPix{0, 0, 0}));
    // This rectangle starts at x = 4, the right edge itself, so clipping leaves no area and the
    // repaint count stays at 1 from the first fill.
    B->FillRect({4, 0, 9, 9}, 0x123456, &C);  // nothing left after clipping: no repaint
    EXPECT_EQ(C.Repaints, 1);
}

TEST_F(Shapes, BrightnessByPercent) {
    struct TCase {
        int32_t Percent;
        uint8_t Before, After;
    };
    // The expected values do not come from a straight scale by Percent: 150 percent of 100 gives
    // 227 rather than 150, and 46 and 50 percent of 201 both give 100. The table therefore fixes
    // the exact curve. Results are clamped to 0 through 255, 100 percent changes nothing, and 0 or
    // negative percentages give black.
    const TCase Cases[] = {
        {100, 200, 200}, {150, 100, 227}, {150, 200, 255}, {250, 1, 255}, {50, 201, 100},
        {46, 201, 100},  {75, 200, 150},  {45, 200, 87},   {0, 200, 0},   {-20, 200, 0},
    };
    for (const TCase& C : Cases) {
        auto B = Solid(2, 1, {C.Before, C.Before, C.Before});
        SetPixel(*B, 1, 0, Key);
        B->Brightness({0, 0, 2, 1}, C.Percent, true, nullptr);
        EXPECT_EQ(PixelOf(*B, 0, 0), (TPix{C.After, C.After, C.After})) << C.Percent;
        // The keep-key flag is true, so the key pixel beside the sample must survive every
        // percentage.
        EXPECT_EQ(PixelOf(*B, 1, 0), Key) << C.Percent;
    }
}

TEST_F(Shapes, TintTowardsAColour) {
    auto B = Solid(1, 1, {200, 200, 200});
    // Tinting 200 towards black by 128 gives 99.
    B->TintRect({0, 0, 1, 1}, 0, 128, false, nullptr);
    EXPECT_EQ(PixelOf(*B, 0, 0), (TPix{99, 99, 99}));
    auto W = Solid(1, 1, {0, 100, 0});
    // A full tint amount of 255 moves red only to 254 and green from 100 down to 0, so 255 is not
    // an exact replacement.
    W->TintRect({0, 0, 1, 1}, 0x0000FF, 255, false, nullptr);  // red: blue byte 0, red byte 255
    EXPECT_EQ(PixelOf(*W, 0, 0), (TPix{0, 0, 254}));
}

TEST_F(Shapes, ShadowStrips) {
    auto B = Solid(20, 20, {200, 200, 200});
    // The rectangle runs from 2 to 10, with depth 4 and 50 percent, so 200 darkens to 100. The
    // right strip covers columns 10 to 13 and rows 6 to 13. The bottom strip covers rows 10 to 13
    // starting at column 6. The rectangle itself, checked at (9, 9), is left unchanged.
    B->DrawShadow({2, 2, 10, 10}, 4, 50, nullptr);
    const TPix Dark{100, 100, 100}, Light{200, 200, 200};
    EXPECT_EQ(PixelOf(*B, 10, 5), Light);   // right strip starts 4 below the top
    EXPECT_EQ(PixelOf(*B, 10, 6), Dark);
    EXPECT_EQ(PixelOf(*B, 13, 9), Dark);
    EXPECT_EQ(PixelOf(*B, 14, 9), Light);
    EXPECT_EQ(PixelOf(*B, 5, 10), Light);   // bottom strip starts 4 right of the left edge
    EXPECT_EQ(PixelOf(*B, 6, 13), Dark);
    EXPECT_EQ(PixelOf(*B, 13, 13), Dark);
    EXPECT_EQ(PixelOf(*B, 6, 14), Light);
    EXPECT_EQ(PixelOf(*B, 9, 9), Light);
}

TEST_F(Shapes, FrameAndLine) {
    auto B = TBitmapX::CreateBlank(6, 6, 0, false);
    // Right and Bottom are exclusive, so a 1-pixel frame of {1, 1, 5, 5} puts its last column and
    // row at 4.
    B->FrameRect({1, 1, 5, 5}, 0xFFFFFF, 1, nullptr);
    EXPECT_EQ(PixelOf(*B, 1, 1), (TPix{255, 255, 255}));
    EXPECT_EQ(PixelOf(*B, 4, 4), (TPix{255, 255, 255}));
    EXPECT_EQ(PixelOf(*B, 2, 2), (TPix{0, 0, 0}));  // clear brush
    // The line's end point (5, 5) is not drawn, so the last lit pixel is (4, 5).
    B->DrawLine({0, 5}, {5, 5}, 0x0000FF, 1, nullptr);
    EXPECT_EQ(PixelOf(*B, 4, 5), (TPix{0, 0, 255}));
    EXPECT_EQ(PixelOf(*B, 5, 5), (TPix{0, 0, 0}));
}

TEST_F(Shapes, FrameAndLineRepaintOnlyWhenTheyDraw) {
    struct TCase {
        const char* Name;
        bool Frame;
        TRect R;  // the frame, or the line from (Left, Top) to (Right, Bottom)
        int32_t Pen;
        int Repaints;
    };
    // A 1-pixel frame around {-3, -3, 9, 9} lies wholly outside the 6 x 6 bitmap. With an 8-pixel
    // pen it reaches inside. The line past the corner keeps x − y = 7, so it could only enter at x
    // ≤ 5 with y ≤ −2, and it never touches the bitmap.
    const TCase Cases[] = {
        {"frame inside", true, {1, 1, 5, 5}, 1, 1},
        {"frame beside", true, {10, 1, 15, 5}, 1, 0},
        {"frame around", true, {-3, -3, 9, 9}, 1, 0},
        {"thick frame around", true, {-3, -3, 9, 9}, 8, 1},
        {"frame without width", true, {2, 2, 2, 5}, 1, 0},
        {"line inside", false, {0, 0, 5, 3}, 1, 1},
        {"line of no length", false, {2, 2, 2, 2}, 1, 0},
        {"line above", false, {-10, -2, 20, -2}, 1, 0},
        {"thick line above", false, {-10, -2, 20, -2}, 6, 1},
        {"line across", false, {-100, 3, 100, 3}, 1, 1},
        {"line past a corner", false, {4, -3, 12, 5}, 1, 0},
    };
    for (const TCase& C : Cases) {
        auto B = TBitmapX::CreateBlank(6, 6, 0, false);
        TCountingControl Control;
        if (C.Frame)
            B->FrameRect(C.R, 0xFFFFFF, C.Pen, &Control);
        else
            B->DrawLine({C.R.Left, C.R.Top}, {C.R.Right, C.R.Bottom}, 0xFFFFFF, C.Pen, &Control);
        EXPECT_EQ(Control.Repaints, C.Repaints) << C.Name;
        int Lit = 0;
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 6; ++x) Lit += PixelOf(*B, x, y)[0] != 0;
        // Every drawing here is white, so a nonzero blue byte marks a lit pixel. A repaint must
        // happen exactly when at least one pixel was lit.
        EXPECT_EQ(Lit > 0, C.Repaints > 0) << C.Name;
    }
}

TEST_F(Shapes, LinesAreClippedBeforeTheyAreWalked) {
    // The pixels of a whole walk of the line, the end point left out, inside the bitmap.
    auto Walked = [](TPoint A, TPoint B, int32_t W, int32_t H) {
        // The walk steps from A towards B using the usual doubled-error test, marks only the steps
        // that fall inside the bitmap, and stops before B, matching DrawLine leaving out its end
        // point.
        std::vector<uint8_t> On(size_t(W * H), 0);
        int32_t x = A.X, y = A.Y;
        const int32_t dx = std::abs(B.X - x), dy = -std::abs(B.Y - y), sx = x < B.X ? 1 : -1, sy = y < B.Y ? 1 : -1;
        for (int32_t Err = dx + dy; x != B.X || y != B.Y;) {
            if (x >= 0 && x < W && y >= 0 && y < H) On[size_t(y * W + x)] = 1;
            const int32_t e2 = 2 * Err;
            if (e2 >= dy) { Err += dy; x += sx; }
            if (e2 <= dx) { Err += dx; y += sy; }
        }
        return On;
    };
    auto Drawn = [](TBitmapX& B) {
        std::vector<uint8_t> On;
        for (int32_t y = 0; y < B.PixHeight; ++y)
            for (int32_t x = 0; x < B.PixWidth; ++x) On.push_back(PixelOf(B, x, y)[0] != 0);
        return On;
    };
    // Each line appears with ends far outside the bitmap, and some appear in both directions.
    // Clipping must reproduce the very pixels the full walk from that starting end would mark.
    const std::pair<TPoint, TPoint> Lines[] = {
        {{-300, -50}, {400, 90}}, {{400, 90}, {-300, -50}}, {{70, -200}, {-5, 300}}, {{-7, 40}, {70, 33}},
        {{10, 100}, {30, -100}},  {{63, 63}, {-64, -64}},   {{0, 0}, {63, 1}},     {{5, 70}, {5, -3}},
    };
    for (const auto& [A, E] : Lines) {
        auto B = TBitmapX::CreateBlank(64, 64, 0, false);
        B->DrawLine(A, E, 0xFFFFFF, 1, nullptr);
        EXPECT_EQ(Drawn(*B), Walked(A, E, 64, 64)) << A.X << "," << A.Y << " to " << E.X << "," << E.Y;
    }
    // Ends far away and at the limits of 32 bits: the diagonal and one row.
    auto B = TBitmapX::CreateBlank(64, 64, 0, false);
    // These ends are not checked with Walked, because B.X − A.X for them does not fit in int32.
    // Each later line overwrites the earlier ones: green covers the blue diagonal, and the red row
    // 40 covers (40, 40). Because the end point (INT32_MIN, 40) is far outside, all of row 40 is
    // drawn.
    B->DrawLine({-20000000, -20000000}, {20000000, 20000000}, 0x0000FF, 1, nullptr);
    B->DrawLine({INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, 0x00FF00, 1, nullptr);
    B->DrawLine({INT32_MAX, 40}, {INT32_MIN, 40}, 0xFF0000, 1, nullptr);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const TPix Want = y == 40 ? TPix{255, 0, 0} : x == y ? TPix{0, 255, 0} : TPix{0, 0, 0};
            ASSERT_EQ(PixelOf(*B, x, y), Want) << x << "," << y;
        }
}

TEST_F(Shapes, PanelShapesAndTextRect) {
    struct TCase {
        uint8_t Shape;
        TRect Rect, Text;
        TPoint In, Out;
    };
    // 200 x 100 at (10, 10): c = 33, i = 11, pw = 30, ph = 20. In lies inside the pointer
    // near its tip, Out beside the body on the pointer's side, away from the pointer.
    const TRect Right{21, 21, 169, 99}, Top{21, 41, 199, 99}, Left{51, 21, 199, 99}, Bottom{21, 21, 199, 79};
    // In the text rectangles, the 11-pixel inset i applies on every side. The pointer's side is
    // pulled in by a further pw of 30 or ph of 20: 199 − 30 = 169 on the right, 21 + 30 = 51 on
    // the left, 21 + 20 = 41 at the top, and 99 − 20 = 79 at the bottom. Along each side, the
    // three shapes place the pointer near one end, in the middle, and near the other end.
    const TCase Cases[] = {
        {0, {10, 10, 210, 110}, {21, 21, 199, 99}, {110, 60}, {10, 10}},
        {1, {10, 10, 210, 110}, Right, {205, 60}, {205, 20}},
        {2, {10, 10, 210, 110}, Right, {195, 22}, {195, 80}},
        {12, {10, 10, 210, 110}, Right, {195, 97}, {195, 40}},
        {3, {10, 10, 210, 110}, Top, {184, 20}, {40, 20}},
        {4, {10, 10, 210, 110}, Top, {110, 20}, {40, 20}},
        {5, {10, 10, 210, 110}, Top, {35, 20}, {180, 20}},
        {6, {10, 10, 210, 110}, Left, {25, 22}, {25, 80}},
        {7, {10, 10, 210, 110}, Left, {20, 60}, {20, 20}},
        {8, {10, 10, 210, 110}, Left, {25, 97}, {25, 40}},
        {9, {10, 10, 210, 110}, Bottom, {35, 100}, {180, 100}},
        {10, {10, 10, 210, 110}, Bottom, {110, 100}, {40, 100}},
        {11, {10, 10, 210, 110}, Bottom, {184, 100}, {40, 100}},
    };
    for (const TCase& C : Cases) {
        auto B = TBitmapX::CreateBlank(230, 130, 0, false);
        TRect Text;
        B->DrawPanel(C.Rect, C.Shape, 0x0000FF, nullptr, Text);
        EXPECT_EQ(Text, C.Text) << int(C.Shape);
        EXPECT_EQ(PixelOf(*B, C.In.X, C.In.Y), (TPix{0, 0, 255})) << int(C.Shape);
        EXPECT_EQ(PixelOf(*B, C.Out.X, C.Out.Y), (TPix{0, 0, 0})) << int(C.Shape);
    }
}

TEST_F(Shapes, PanelTooSmallOrUnknownShape) {
    TCountingControl C;
    auto B = TBitmapX::CreateBlank(40, 40, 0, false);
    TRect Text{1, 1, 1, 1};
    // The 19-wide rectangle with shape 0 and the 30 x 30 rectangle with shape 13 both reset Text
    // to an empty rectangle. Neither draws anything or repaints.
    B->DrawPanel({0, 0, 19, 30}, 0, 0xFFFFFF, &C, Text);
    EXPECT_EQ(Text, (TRect{}));
    B->DrawPanel({0, 0, 30, 30}, 13, 0xFFFFFF, &C, Text);
    EXPECT_EQ(Text, (TRect{}));
    EXPECT_EQ(C.Repaints, 0);
    EXPECT_EQ(PixelOf(*B, 15, 15), (TPix{0, 0, 0}));
}

TEST_F(Shapes, EverythingEndsTheSkipWindow) {
    auto B = TBitmapX::CreateBlank(4, 4, 0, false);
    EnableEffectSkip();
    // Each routine is called right after EnableEffectSkip. The first call returns true even when
    // it draws nothing, and a second call returns false. Brightness at 100 percent, a fill outside
    // the bitmap, and a panel too small to draw all still close the window.
    B->Brightness({0, 0, 4, 4}, 100, false, nullptr);  // changes nothing but ends the window
    EXPECT_FALSE(EffectSkipEnabled());
    EnableEffectSkip();
    EXPECT_TRUE(B->FillRect({9, 9, 10, 10}, 0x123456, nullptr));  // nothing to fill
    EXPECT_FALSE(B->FillRect({0, 0, 1, 1}, 0x123456, nullptr));
    TRect Text;
    EnableEffectSkip();
    EXPECT_TRUE(B->DrawPanel({0, 0, 4, 4}, 0, 0, nullptr, Text));
}
