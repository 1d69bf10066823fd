/*
 * Tests TRegion construction and combination and TCanvas drawing. Two Picture helpers turn a
 * region or a bitmap's pixels of one colour into rows of '#' and '.', so expected shapes are
 * written as small string pictures. TRecordingSurface is a TPixelSurface over an 8 x 8 bitmap that
 * logs every rectangle the canvas reports as changed. Red is the TPix that colour value 0x0000FF
 * yields, as ReportsChangedRectangles checks.
 */
#include <gtest/gtest.h>
#include "graphics/graphics_fixture.h"
#include <string>
#include <vector>
#include "graphics/core/bitmap.h"
#include "graphics/core/canvas.h"
#include "graphics/pixels.h"
#include "graphics/core/region.h"

using Region = GraphicsTest;
using Canvas = GraphicsTest;

namespace {

// The region's pixels of rows Top..Bottom-1 and columns Left..Right-1 as '#' and '.'.
std::vector<std::string> Picture(const TRegion& R, TRect Area) {
    // Area is half-open: Right and Bottom are not drawn.
    std::vector<std::string> Out;
    for (int32_t y = Area.Top; y < Area.Bottom; ++y) {
        std::string Line;
        for (int32_t x = Area.Left; x < Area.Right; ++x) Line += R.Contains(x, y) ? '#' : '.';
        Out.push_back(Line);
    }
    return Out;
}

// The bitmap's pixels of one colour as '#'.
std::vector<std::string> Picture(TBitmapX& B, TPix Ink) {
    std::vector<std::string> Out;
    for (int32_t y = 0; y < B.PixHeight; ++y) {
        std::string Line;
        for (int32_t x = 0; x < B.PixWidth; ++x) Line += PixelOf(B, x, y) == Ink ? '#' : '.';
        Out.push_back(Line);
    }
    return Out;
}

// A surface that records what was reported as changed.
struct TRecordingSurface : TPixelSurface {
    // Starts black, so any red pixel came from drawing.
    std::unique_ptr<TBitmapX> B = TBitmapX::CreateBlank(8, 8, 0, false);
    std::vector<TRect> Changed;
    int32_t SurfaceWidth() const override { return B->PixWidth; }
    int32_t SurfaceHeight() const override { return B->PixHeight; }
    uint8_t* SurfaceRow(int32_t Y) override { return B->SurfaceRow(Y); }
    void SurfaceChanged(const TRect& R) override { Changed.push_back(R); }
};

const TPix Red{0, 0, 255};

}  // namespace

TEST_F(Region, RectAndCombine) {
    // Rectangles are half-open, so this region is columns 1..3 of rows 1 and 2.
    TRegion R = CreateRectRgn(1, 1, 4, 3);
    EXPECT_EQ(R.Bounds(), (TRect{1, 1, 4, 3}));
    EXPECT_TRUE(CreateRectRgn(2, 2, 2, 5).Empty());
    TRegion X;
    // The two rectangles overlap at columns 2 and 3 of row 1, which XOR removes, leaving ".#..##".
    CombineRgn(X, R, CreateRectRgn(2, 0, 6, 2), rgnXor);
    EXPECT_EQ(Picture(X, {0, 0, 6, 3}), (std::vector<std::string>{"..####", ".#..##", ".###.."}));
    TRegion O;
    CombineRgn(O, R, CreateRectRgn(2, 0, 6, 2), rgnOr);
    EXPECT_EQ(Picture(O, {0, 0, 6, 3}), (std::vector<std::string>{"..####", ".#####", ".###.."}));
    // The bounds {1, 0, 6, 3} move left one and down one.
    OffsetRgn(O, -1, 1);
    EXPECT_EQ(O.Bounds(), (TRect{0, 1, 5, 4}));
    TRegion Same;
    CombineRgn(Same, R, R, rgnXor);
    EXPECT_TRUE(Same.Empty());
}

TEST_F(Region, CircleAsRoundRect) {
    // A circle of radius 3 around (3, 3); XOR with an empty circle (radius 0) keeps it.
    TRegion C = CreateRoundRectRgn(0, 0, 6, 6, 6, 6);
    const std::vector<std::string> Expected{".####.", "######", "######", "######", "######", ".####."};
    EXPECT_EQ(Picture(C, {0, 0, 6, 6}), Expected);
    TRegion Ring;
    CombineRgn(Ring, C, CreateRoundRectRgn(3, 3, 3, 3, 0, 0), rgnXor);
    EXPECT_EQ(Picture(Ring, {0, 0, 6, 6}), Expected);
    // A round rectangle is straight between its corners.
    TRegion RR = CreateRoundRectRgn(0, 0, 10, 4, 4, 4);
    EXPECT_EQ(Picture(RR, {0, 0, 10, 4}),
              (std::vector<std::string>{".########.", "##########", "##########", ".########."}));
}

TEST_F(Region, PolygonFillModes) {
    // A five-pointed star: its centre is outside with alternate fill and inside with winding.
    const TPoint Star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    // The star's centre lies inside two overlapping spikes, so alternate fill drops it and winding
    // keeps it; (10, 3) lies in the top spike, inside for both.
    TRegion Alt = CreatePolygonRgn(Star, pfAlternate);
    TRegion Wind = CreatePolygonRgn(Star, pfWinding);
    EXPECT_FALSE(Alt.Contains(10, 11));
    EXPECT_TRUE(Wind.Contains(10, 11));
    EXPECT_TRUE(Alt.Contains(10, 3));
    EXPECT_TRUE(Wind.Contains(10, 3));
    // A triangle: left edges in, right edges out, the bottom row out.
    const TPoint Tri[] = {{0, 0}, {4, 0}, {0, 4}};
    EXPECT_EQ(Picture(CreatePolygonRgn(Tri, pfAlternate), {0, 0, 5, 5}),
              (std::vector<std::string>{"###..", "##...", "#....", ".....", "....."}));
    // Two points enclose no area.
    EXPECT_TRUE(CreatePolygonRgn(std::span<const TPoint>(Tri, 2), pfAlternate).Empty());
}

TEST_F(Canvas, LineLeavesOutItsEndPoint) {
    auto B = TBitmapX::CreateBlank(6, 4, 0, false);
    TCanvas& C = B->Canvas();
    C.Pen = {0x0000FF, 1, psSolid};
    // The line to (5, 0) fills columns 0..4; the diagonal fills (0, 3), (1, 2) and (2, 1) but not
    // (3, 0), yet the pen position ends on it.
    C.MoveTo(0, 0);
    C.LineTo(5, 0);
    C.MoveTo(0, 3);
    C.LineTo(3, 0);
    EXPECT_EQ(C.PenPos, (TPoint{3, 0}));
    EXPECT_EQ(Picture(*B, Red), (std::vector<std::string>{"#####.", "..#...", ".#....", "#....."}));
}

TEST_F(Canvas, RectangleOutlinesAndFills) {
    auto B = TBitmapX::CreateBlank(7, 6, 0, false);
    TCanvas& C = B->Canvas();
    C.Pen = {0x0000FF, 1, psSolid};
    C.Brush = {0x00FF00, bsSolid};
    // The outline takes columns and rows 1..4, right and bottom excluded, and the brush fills the
    // inside green.
    C.Rectangle(1, 1, 5, 5);
    EXPECT_EQ(Picture(*B, Red), (std::vector<std::string>{".......", ".####..", ".#..#..", ".#..#..", ".####..", "......."}));
    EXPECT_EQ(PixelOf(*B, 2, 2), (TPix{0, 255, 0}));
    // A 2-pixel pen with a clear brush straddles the outline.
    auto W = TBitmapX::CreateBlank(8, 8, 0, false);
    TCanvas& D = W->Canvas();
    D.Pen = {0x0000FF, 2, psSolid};
    D.Brush.Style = bsClear;
    D.Rectangle(2, 2, 7, 7);
    EXPECT_EQ(Picture(*W, Red), (std::vector<std::string>{"........", ".######.", ".######.", ".##..##.", ".##..##.",
                                                          ".######.", ".######.", "........"}));
}

TEST_F(Canvas, CopyRectClipsToSourceDestinationAndRegion) {
    auto Src = Solid(4, 4, Red);
    auto Dst = TBitmapX::CreateBlank(6, 6, 0, false);
    // Source rectangle reaching past the source: its outside part draws nothing.
    Dst->Canvas().CopyRect({-1, 2, 5, 8}, Src->Canvas(), {0, 1, 6, 7});
    EXPECT_EQ(Picture(*Dst, Red),
              (std::vector<std::string>{"......", "......", "###...", "###...", "###...", "......"}));
    auto Clipped = TBitmapX::CreateBlank(6, 6, 0, false);
    TRegion Clip = CreateRectRgn(1, 1, 3, 3);
    // The clip rect reports the region's bounds; passing nullptr restores the whole surface.
    Clipped->Canvas().SelectClipRgn(&Clip);
    EXPECT_EQ(Clipped->Canvas().ClipRect(), (TRect{1, 1, 3, 3}));
    Clipped->Canvas().CopyRect({0, 0, 4, 4}, Src->Canvas(), {0, 0, 4, 4});
    EXPECT_EQ(Picture(*Clipped, Red),
              (std::vector<std::string>{"......", ".##...", ".##...", "......", "......", "......"}));
    Clipped->Canvas().SelectClipRgn(nullptr);
    EXPECT_EQ(Clipped->Canvas().ClipRect(), (TRect{0, 0, 6, 6}));
}

TEST_F(Canvas, StretchNearestPixel) {
    auto Src = TBitmapX::CreateBlank(2, 1, 0, false);
    SetPixel(*Src, 0, 0, {10, 10, 10});
    SetPixel(*Src, 1, 0, {20, 20, 20});
    auto Dst = TBitmapX::CreateBlank(5, 2, 0, false);
    // Each of the two source pixels covers two columns of both rows; column 4 lies outside the
    // destination rectangle and stays black.
    Dst->Canvas().CopyRect({0, 0, 4, 2}, Src->Canvas(), {0, 0, 2, 1});
    const uint8_t Wide[5] = {10, 10, 20, 20, 0};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(PixelOf(*Dst, x, 0)[0], Wide[x]);
        EXPECT_EQ(PixelOf(*Dst, x, 1)[0], Wide[x]);
    }
    auto Squeezed = TBitmapX::CreateBlank(1, 1, 0, false);
    auto Row = TBitmapX::CreateBlank(4, 1, 0, false);
    for (uint8_t x = 0; x < 4; ++x) SetPixel(*Row, x, 0, {x, x, x});
    // Squeezing four pixels into one takes source column 2, value 2.
    Squeezed->Canvas().CopyRect({0, 0, 1, 1}, Row->Canvas(), {0, 0, 4, 1});
    EXPECT_EQ(PixelOf(*Squeezed, 0, 0)[0], 2);
}

TEST_F(Canvas, CopyWithinOneSurface) {
    auto B = TBitmapX::CreateBlank(5, 1, 0, false);
    for (uint8_t x = 0; x < 5; ++x) SetPixel(*B, x, 0, {x, x, x});
    // Shifts four pixels right by one within the same surface; each x ends with the old value of x
    // - 1.
    B->Canvas().CopyRect({1, 0, 5, 1}, B->Canvas(), {0, 0, 4, 1});
    for (uint8_t x = 1; x < 5; ++x) EXPECT_EQ(PixelOf(*B, x, 0)[0], x - 1);
}

TEST_F(Canvas, ReportsChangedRectangles) {
    TRecordingSurface S;
    TCanvas C(S);
    C.Brush = {0x0000FF, bsSolid};
    // The fill is clipped to the 8 x 8 surface before being reported, so only {0, 2, 4, 8} is
    // logged, once.
    C.FillRect({-3, 2, 4, 20});
    ASSERT_EQ(S.Changed.size(), 1u);
    EXPECT_EQ(S.Changed[0], (TRect{0, 2, 4, 8}));
    C.FillRect({9, 9, 12, 12});  // nothing inside: nothing reported
    EXPECT_EQ(S.Changed.size(), 1u);
    EXPECT_EQ(PixelOf(*S.B, 3, 7), Red);
    // Pixel() returns the colour value, 0x0000FF, for the red TPix.
    EXPECT_EQ(C.Pixel(3, 7), 0x0000FFu);
}

TEST_F(Canvas, FillRegionThroughClip) {
    auto B = TBitmapX::CreateBlank(4, 4, 0, false);
    TRegion Clip = CreateRectRgn(0, 0, 2, 4);
    B->Canvas().SelectClipRgn(&Clip);
    // The region's columns 1..3 of rows 1 and 2, clipped to columns 0 and 1, leave only column 1.
    B->Canvas().FillRgn(CreateRectRgn(1, 1, 4, 3), 0x0000FF);
    EXPECT_EQ(Picture(*B, Red), (std::vector<std::string>{"....", ".#..", ".#..", "...."}));
}
