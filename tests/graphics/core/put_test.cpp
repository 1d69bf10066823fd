/*
 * Tests for TBitmapX::PutBitmap and the free canvas helpers. Each test uses the GraphicsTest
 * fixture to build small solid bitmaps, draws one onto another, and reads pixels back with
 * PixelOf. When a TCountingControl is passed, its Repaints count is checked too. Some tests call
 * EnableEffectSkip first and expect the next call to return true and the call after it to return
 * false, which shows that the first call closed the skip window.
 */
#include <gtest/gtest.h>
#include "graphics/graphics_fixture.h"
#include "base/effect_skip.h"
#include "graphics/core/bitmap.h"
#include "graphics/core/canvas.h"
#include "graphics/canvas_effects/canvas_helpers.h"
#include "graphics/pixels.h"
#include <algorithm>
#include <utility>

using PutBitmap = GraphicsTest;
using CanvasHelpers = GraphicsTest;

// The source is entirely the magenta key. Normal mode and the unlisted modes 9 and 255 copy the
// key into place. Average and Add leave the destination at 100. AlphaFull does the same when there
// is no alpha plane, but copies the key when the alpha plane is 255. AlphaInvert at alpha 255
// writes {0, 255, 0}, which is 255 minus each byte of the key.
TEST_F(PutBitmap, ModesSelectTheBlit) {
    struct TCase {
        int Mode;
        bool SourceAlpha;
        TPix Expected;
    };
    const TPix Key{255, 0, 255};
    const TCase Cases[] = {
        {dmNormal, false, Key},          {9, false, Key},
        {255, false, Key},               {dmAverage, false, {100, 100, 100}},
        {dmAdd, false, {100, 100, 100}}, {dmAlphaFull, false, {100, 100, 100}},
        {dmAlphaFull, true, Key},        {dmAlphaInvert, true, {0, 255, 0}},
    };
    for (const TCase& C : Cases) {
        // A 2 x 2 source placed at (1, 1) on a 3 x 3 destination covers (1, 1) to (2, 2). Pixel
        // (2, 2) therefore shows the mode's result, and (0, 0) must stay untouched.
        auto S = Solid(2, 2, Key);
        if (C.SourceAlpha) {
            S->AllocAlpha();
            std::fill(S->AlphaPlane.begin(), S->AlphaPlane.end(), 255);
        }
        auto D = Solid(3, 3, {100, 100, 100});
        TCountingControl Control;
        D->PutBitmap(1, 1, *S, TDrawMode(C.Mode), &Control);
        EXPECT_EQ(PixelOf(*D, 2, 2), C.Expected) << C.Mode;
        EXPECT_EQ(PixelOf(*D, 0, 0), (TPix{100, 100, 100})) << C.Mode;
        // Exactly one repaint is expected per PutBitmap call, whatever the mode.
        EXPECT_EQ(Control.Repaints, 1) << C.Mode;
    }
}

// RuleProbe gives each rule its expected result for an S pixel and for a key pixel. The cases for
// 8 and 200 show that unlisted mode numbers act as a plain copy.
TEST_F(PutBitmap, ModesMapToTheirRules) {
    using namespace RuleProbe;
    const std::pair<int, TRule> Cases[] = {
        {dmNormal, Copy},  {dmAdd, Add},           {dmMultiply, Multiply}, {dmInvert, Invert}, {dmXor, Xor},
        {dmAverage, Average}, {dmAlphaFull, Alpha}, {dmAlphaInvert, AlphaInvert}, {8, Copy}, {200, Copy},
    };
    for (const auto& [Mode, Rule] : Cases) {
        // Source column 0 is S, column 1 the key; the alpha plane is 200 throughout.
        auto Src = Solid(2, 1, S);
        SetPixel(*Src, 1, 0, Key);
        Src->AllocAlpha();
        std::fill(Src->AlphaPlane.begin(), Src->AlphaPlane.end(), 200);
        // The destination is 4 wide and the source is drawn at x = 1, so columns 1 and 2 receive
        // the source while columns 0 and 3 must keep D.
        auto Dst = Solid(4, 1, D);
        Dst->PutBitmap(1, 0, *Src, TDrawMode(Mode), nullptr);
        EXPECT_EQ(PixelOf(*Dst, 1, 0), Rule.FromS) << Mode << " " << Rule.Name;
        EXPECT_EQ(PixelOf(*Dst, 2, 0), Rule.FromKey) << Mode << " " << Rule.Name;
        EXPECT_EQ(PixelOf(*Dst, 0, 0), D) << Mode;
        EXPECT_EQ(PixelOf(*Dst, 3, 0), D) << Mode;
    }
}

// An empty source returns true on the first call after EnableEffectSkip and false on the second,
// so even an empty put closes the window. No repaint is made for either call.
TEST_F(PutBitmap, EmptySourceRepaintsNothingButEndsTheWindow) {
    TBitmapX Empty;
    auto D = Solid(2, 2, {1, 1, 1});
    TCountingControl Control;
    EnableEffectSkip();
    EXPECT_TRUE(D->PutBitmap(0, 0, Empty, dmNormal, &Control));
    EXPECT_FALSE(D->PutBitmap(0, 0, Empty, dmNormal, &Control));
    EXPECT_EQ(Control.Repaints, 0);
}

// The 2 x 2 source drawn at (5, 6) covers (5, 6) to (6, 7). Both the bitmap and the form's canvas
// must show it at (6, 7). Form pixel (4, 6) lies left of the drawn area and stays black.
TEST_F(PutBitmap, ToFormWritesBothPictures) {
    auto Back = TBitmapX::CreateBlank(8, 8, 0, false);
    auto Form = TBitmapX::CreateBlank(8, 8, 0, false);
    auto S = Solid(2, 2, {7, 8, 9});
    Back->PutBitmapToForm(5, 6, Form->Canvas(), *S);
    EXPECT_EQ(PixelOf(*Back, 6, 7), (TPix{7, 8, 9}));
    EXPECT_EQ(PixelOf(*Form, 6, 7), (TPix{7, 8, 9}));
    EXPECT_EQ(PixelOf(*Form, 4, 6), (TPix{0, 0, 0}));
}

// The rectangle is {Left, Top, Right, Bottom}. Right below Left gives nullptr. Right equal to Left
// gives a bitmap 0 wide and 4 high that reports Empty. {1, 1, 3, 4} gives a 2 x 3 copy that still
// holds the solid colour.
TEST_F(CanvasHelpers, CanvasToBitmap) {
    auto B = Solid(4, 4, {1, 2, 3});
    EXPECT_EQ(CanvasToBitmap(B->Canvas(), {2, 0, 1, 4}), nullptr);
    auto Thin = CanvasToBitmap(B->Canvas(), {2, 0, 2, 4});
    ASSERT_NE(Thin, nullptr);
    EXPECT_EQ(Thin->Width(), 0);
    EXPECT_EQ(Thin->Height(), 4);
    EXPECT_TRUE(Thin->Empty());
    auto Part = CanvasToBitmap(B->Canvas(), {1, 1, 3, 4});
    EXPECT_EQ(Part->PixWidth, 2);
    EXPECT_EQ(Part->PixHeight, 3);
    EXPECT_EQ(PixelOf(*Part, 1, 2), (TPix{1, 2, 3}));
}

// With an empty source the call returns true under the skip window without repainting. The next
// call returns false because the window has already closed. It still draws the 2 x 2 block at (2,
// 2), which covers (3, 3) but not (1, 1).
TEST_F(CanvasHelpers, PutBitmapOnCanvasIsOneShot) {
    auto Target = TBitmapX::CreateBlank(4, 4, 0, false);
    auto S = Solid(2, 2, {5, 5, 5});
    TCountingControl Control;
    TBitmapX Empty;
    EnableEffectSkip();
    EXPECT_TRUE(PutBitmapOnCanvas(Target->Canvas(), 0, 0, Empty, &Control));
    EXPECT_EQ(Control.Repaints, 0);
    EXPECT_FALSE(PutBitmapOnCanvas(Target->Canvas(), 2, 2, *S, nullptr));
    EXPECT_EQ(PixelOf(*Target, 3, 3), (TPix{5, 5, 5}));
    EXPECT_EQ(PixelOf(*Target, 1, 1), (TPix{0, 0, 0}));
}

// Both brush and pen are set to clear styles with unrelated colours. The helpers must still draw
// in their own colour: 0x808080 gives 128 in each byte, and a 1-wide outline of {2, 2, 6, 6}
// lights the top edge at (5, 2) but leaves the inside (3, 3) black. All five pen and brush
// properties must then be back as they were.
TEST_F(CanvasHelpers, FillAndOutlineRestoreThePenAndBrush) {
    auto B = TBitmapX::CreateBlank(6, 6, 0, false);
    TCanvas& C = B->Canvas();
    C.Brush = {0x00FF00, bsClear};
    C.Pen = {0x0000FF, 3, psClear};
    FillCanvasRect(C, {0, 0, 2, 2}, 0x808080, nullptr);
    EXPECT_EQ(PixelOf(*B, 1, 1), (TPix{128, 128, 128}));
    DrawRectOutline(C, {2, 2, 6, 6}, 0xFFFFFF, nullptr, 1);
    EXPECT_EQ(PixelOf(*B, 5, 2), (TPix{255, 255, 255}));
    EXPECT_EQ(PixelOf(*B, 3, 3), (TPix{0, 0, 0}));
    EXPECT_EQ(C.Brush.Color, 0x00FF00u);
    EXPECT_EQ(C.Brush.Style, bsClear);
    EXPECT_EQ(C.Pen.Color, 0x0000FFu);
    EXPECT_EQ(C.Pen.Width, 3);
    EXPECT_EQ(C.Pen.Style, psClear);
}
