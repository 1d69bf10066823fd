// Every frame of the fades, cross-fades and the canvas pattern dissolve, which write
// their frames in place, against a plain model: a picture of each frame made from the
// fraction tables and put where a copy would land it.
#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>

#include "graphics/effect_fixture.h"
#include "graphics/core/canvas.h"
#include "graphics/canvas_effects/canvas_helpers.h"
#include "graphics/canvas_effects/canvas_transition.h"
#include "graphics/effects/effect_tables.h"
#include "graphics/fills/fill_effects.h"
#include "graphics/core/region.h"
#include "graphics/transitions/transition.h"

namespace {

using TFrame = std::vector<uint8_t>;

TFrame Snapshot(TPixelSurface& S) {
    TFrame f;
    for (int32_t y = 0; y < S.SurfaceHeight(); ++y) f.insert(f.end(), S.SurfaceRow(y), S.SurfaceRow(y) + 3 * S.SurfaceWidth());
    return f;
}

// A picture as a canvas surface that lists what it is told of.
struct TTellingSurface : TPixelSurface {
    explicit TTellingSurface(int32_t Seed) : Pixels(Pattern(37, 23, Seed)) {}
    int32_t SurfaceWidth() const override { return Pixels->PixWidth; }
    int32_t SurfaceHeight() const override { return Pixels->PixHeight; }
    uint8_t* SurfaceRow(int32_t Y) override { return Pixels->SurfaceRow(Y); }
    void SurfaceChanged(const TRect& R) override { Told.push_back(R); }

    std::unique_ptr<TBitmapX> Pixels;
    std::vector<TRect> Told;
};

// A control that keeps the whole surface at each repaint.
struct TFramesControl : TControl {
    explicit TFramesControl(TPixelSurface& Watch) : Watch(Watch) {}
    void Repaint() override { Frames.push_back(Snapshot(Watch)); }
    TPixelSurface& Watch;
    std::vector<TFrame> Frames;
};

int Cross(int A, int B, int T) { return B >= A ? A + FractionTables[size_t(T)][B - A] : A - FractionTables[size_t(T)][A - B]; }

// The W x H area of S at (X, Y), black off the surface.
std::unique_ptr<TBitmapX> AreaOf(TPixelSurface& S, int32_t X, int32_t Y, int32_t W, int32_t H) {
    auto area = TBitmapX::CreateBlank(W, H, 0, false);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const int64_t sx = int64_t(X) + x, sy = int64_t(Y) + y;
            if (sx >= 0 && sx < S.SurfaceWidth() && sy >= 0 && sy < S.SurfaceHeight())
                std::memcpy(area->PixelAddress(x, y), S.SurfaceRow(int32_t(sy)) + 3 * sx, 3);
        }
    return area;
}

// Frame picture k of the model from the area as it was.
using TModel = std::function<void(TBitmapX& Frame, const TBitmapX& Old, const TBitmapX& Picture, int32_t K)>;

TModel Crossing(std::vector<int> Fractions) {
    return [=](TBitmapX& F, const TBitmapX& Old, const TBitmapX& P, int32_t K) {
        for (int32_t y = 0; y < P.PixHeight; ++y)
            for (int32_t i = 0; i < 3 * P.PixWidth; ++i) F.Row(y)[i] = uint8_t(Cross(Old.Row(y)[i], P.Row(y)[i], Fractions[size_t(K)]));
    };
}

TModel Fading(std::vector<int> Fractions) {
    return [=](TBitmapX& F, const TBitmapX&, const TBitmapX& P, int32_t K) {
        for (int32_t y = 0; y < P.PixHeight; ++y)
            for (int32_t i = 0; i < 3 * P.PixWidth; ++i) F.Row(y)[i] = FractionTables[size_t(Fractions[size_t(K)])][P.Row(y)[i]];
    };
}

// Pixel (x, y) has switched by frame K when its cell place is in an order of frames 0..K;
// column x reads cell column (W + x) mod 4.
TModel Dissolving(bool Fine) {
    return [=](TBitmapX& F, const TBitmapX& Old, const TBitmapX& P, int32_t K) {
        for (int32_t y = 0; y < P.PixHeight; ++y)
            for (int32_t x = 0; x < P.PixWidth; ++x) {
                bool on = false;
                for (int32_t k = 0; k <= K; ++k)
                    on |= (Fine ? DissolveOrder16[size_t(k)] : DissolveOrder8[size_t(k)])[size_t(y & 3)][size_t((P.PixWidth + x) & 3)] != 0;
                std::memcpy(F.Row(y) + 3 * x, (on ? P : Old).Row(y) + 3 * x, 3);
            }
    };
}

struct TPlace {
    int32_t X, Y;
};
// Inside, across each edge, off each side, and at the limits of 32 bits.
const TPlace Places[] = {{3, 4},  {-5, 2},         {30, -3},        {10, 20},  {-20, 5},
                         {5, 40}, {INT_MAX - 3, 4}, {INT_MIN + 1, 4}, {5, INT_MAX}, {5, INT_MIN}};

// None, a rectangle, and a ring with a hole.
std::vector<std::optional<TRegion>> Clips() {
    TRegion ring;
    CombineRgn(ring, CreateRoundRectRgn(1, 1, 33, 21, 9, 9), CreateRectRgn(9, 6, 16, 11), rgnDiff);
    return {std::nullopt, CreateRectRgn(2, 3, 20, 15), ring};
}

// What the model surface shows after each frame of Make, put at At through Canvas as a
// copy of the frame would be, and after the closing put of Shown where there is one; with
// Unclip, the clip goes after the first frame, as these tests' repaint handlers take it.
std::vector<TFrame> ModelFrames(TTellingSurface& Model, TCanvas& Canvas, TPlace At, TBitmapX& Shown,
                                const TModel& Make, int32_t Frames, bool EndsWithPut, bool Unclip) {
    const auto old = AreaOf(Model, At.X, At.Y, Shown.PixWidth, Shown.PixHeight);
    auto frame = TBitmapX::CreateBlank(Shown.PixWidth, Shown.PixHeight, 0, false);
    std::vector<TFrame> want;
    for (int32_t k = 0; k < Frames; ++k) {
        Make(*frame, *old, Shown, k);
        PutBitmapOnCanvas(Canvas, At.X, At.Y, *frame, nullptr);
        if (Unclip) Canvas.SelectClipRgn(nullptr);
        want.push_back(Snapshot(Model));
    }
    if (EndsWithPut) {
        PutBitmapOnCanvas(Canvas, At.X, At.Y, Shown, nullptr);
        want.push_back(Snapshot(Model));
    }
    return want;
}

// The frames a control kept against the model's, one by one.
void ExpectFrames(const std::vector<TFrame>& Got, const std::vector<TFrame>& Want) {
    ASSERT_EQ(Got.size(), Want.size());
    for (size_t k = 0; k < Want.size(); ++k) EXPECT_TRUE(Got[k] == Want[k]) << "frame " << k;
}

// The blends that the dispatchers run on a part of a picture, with their model frames.
struct TDispatchedBlend {
    const char* Name;
    TTransition Effect;
    int32_t Steps;
    TModel Model;
    int32_t Frames;
    bool EndsWithPut;
};
const std::vector<TDispatchedBlend>& DispatchedBlends() {
    static const std::vector<TDispatchedBlend> Blends = {
        {"cross", trCrossFade, 3, Crossing({FadeRamp[3][0], FadeRamp[3][1], FadeRamp[3][2], FadeRamp[3][3]}), 4, true},
        {"fade", trFadeIn, 2, Fading({FadeRamp[2][0], FadeRamp[2][1], FadeRamp[2][2]}), 3, true},
        {"blend", trBlendPercent, 40, Crossing({0, 2, 4, 6, 8, 10, 12}), 7, false},
        {"dissolve", trPatternDissolve, 8, Dissolving(false), 8, false},
    };
    return Blends;
}

class BlendFrames : public EffectTest {
protected:
    // 13 x 7: rows of 39 bytes, a vector run and a tail; colour keys copied like any colour.
    std::unique_ptr<TBitmapX> Picture = Sprite(13, 7, 3);
};

}  // namespace

TEST_F(BlendFrames, CanvasFramesAreThePutsOfTheirPictures) {
    struct TCase {
        const char* Name;
        std::function<void(TCanvas&, int32_t, int32_t, TBitmapX&, TControl*)> Run;
        TModel Model;
        int32_t Frames;
        bool EndsWithPut;
        bool SkipWindow = false;
    } cases[] = {
        {"cross", [](TCanvas& C, int32_t X, int32_t Y, TBitmapX& B, TControl* K) { CanvasCrossFade(C, X, Y, B, 3, 5, K); },
         Crossing({FadeRamp[3][0], FadeRamp[3][1], FadeRamp[3][2], FadeRamp[3][3]}), 4, true, true},
        {"blend", [](TCanvas& C, int32_t X, int32_t Y, TBitmapX& B, TControl* K) { CanvasBlendPercent(C, X, Y, B, 40, 5, true, K); },
         Crossing({0, 2, 4, 6, 8, 10, 12}), 7, false},
        {"fade", [](TCanvas& C, int32_t X, int32_t Y, TBitmapX& B, TControl* K) { CanvasFadeIn(C, X, Y, B, 2, 5, K); },
         Fading({FadeRamp[2][0], FadeRamp[2][1], FadeRamp[2][2]}), 3, true},
        {"dissolve", [](TCanvas& C, int32_t X, int32_t Y, TBitmapX& B, TControl* K) { CanvasPatternDissolve(C, X, Y, B, 8, 5, K); },
         Dissolving(false), 8, false},
        {"fine dissolve, skip window open",
         [](TCanvas& C, int32_t X, int32_t Y, TBitmapX& B, TControl* K) { CanvasPatternDissolve(C, X, Y, B, 9, 5, K); },
         Dissolving(true), 16, false, true},
    };
    for (const TCase& c : cases)
        for (const std::optional<TRegion>& clip : Clips())
            for (TPlace at : Places) {
                SCOPED_TRACE(testing::Message() << c.Name << " at " << at.X << "," << at.Y << " clip " << clip.has_value());
                TTellingSurface surface(1), model(1);
                TCanvas canvas(surface), modelCanvas(model);
                canvas.SelectClipRgn(clip ? &*clip : nullptr);
                modelCanvas.SelectClipRgn(clip ? &*clip : nullptr);
                TFramesControl control(surface);
                if (c.SkipWindow) EnableEffectSkip();
                c.Run(canvas, at.X, at.Y, *Picture, &control);
                EndEffectSkip();

                ExpectFrames(control.Frames,
                             ModelFrames(model, modelCanvas, at, *Picture, c.Model, c.Frames, c.EndsWithPut, false));
                EXPECT_EQ(surface.Told, model.Told);
            }
}

// A repaint handler removes the clip after the first frame: the later frames still work
// from the whole area as it was before the first, as a copy of it made then would give.
TEST_F(BlendFrames, CanvasFramesReadTheWholeAreaWhenTheClipGrows) {
    struct TCase {
        const char* Name;
        std::function<void(TCanvas&, int32_t, int32_t, TBitmapX&, TControl*)> Run;
        TModel Model;
        int32_t Frames;
        bool EndsWithPut;
    } cases[] = {
        {"cross", [](TCanvas& C, int32_t X, int32_t Y, TBitmapX& B, TControl* K) { CanvasCrossFade(C, X, Y, B, 3, 5, K); },
         Crossing({FadeRamp[3][0], FadeRamp[3][1], FadeRamp[3][2], FadeRamp[3][3]}), 4, true},
        {"blend", [](TCanvas& C, int32_t X, int32_t Y, TBitmapX& B, TControl* K) { CanvasBlendPercent(C, X, Y, B, 40, 5, true, K); },
         Crossing({0, 2, 4, 6, 8, 10, 12}), 7, false},
        {"dissolve", [](TCanvas& C, int32_t X, int32_t Y, TBitmapX& B, TControl* K) { CanvasPatternDissolve(C, X, Y, B, 8, 5, K); },
         Dissolving(false), 8, false},
    };
    struct TUnclipping : TFramesControl {
        TUnclipping(TPixelSurface& Watch, TCanvas& Canvas) : TFramesControl(Watch), Canvas(Canvas) {}
        void Repaint() override {
            TFramesControl::Repaint();
            Canvas.SelectClipRgn(nullptr);
        }
        TCanvas& Canvas;
    };
    const TRegion left = CreateRectRgn(0, 0, 18, 23);
    for (const TCase& c : cases)
        // Across the clip's edge, wholly outside it, and off the bottom of the surface.
        for (TPlace at : {TPlace{10, 4}, TPlace{30, -3}, TPlace{12, 20}}) {
            SCOPED_TRACE(testing::Message() << c.Name << " at " << at.X << "," << at.Y);
            // An effect before leaves pixels of its own in the work pictures that are lent.
            TTellingSurface before(7);
            TCanvas beforeCanvas(before);
            c.Run(beforeCanvas, 0, 0, *Pattern(37, 23, 9), nullptr);

            TTellingSurface surface(1), model(1);
            TCanvas canvas(surface), modelCanvas(model);
            canvas.SelectClipRgn(&left);
            modelCanvas.SelectClipRgn(&left);
            TUnclipping control(surface, canvas);
            c.Run(canvas, at.X, at.Y, *Picture, &control);

            ExpectFrames(control.Frames,
                         ModelFrames(model, modelCanvas, at, *Picture, c.Model, c.Frames, c.EndsWithPut, true));
        }
}

// The canvas pattern dissolve puts only the rows whose pixels switch in a frame: what is
// drawn over the area after frame 0 stays in the rows that frame 1 leaves (cell rows 0 and
// 3 of the 8-frame order), and the rows that switch show the frame whole.
TEST_F(BlendFrames, CanvasDissolvePutsOnlyTheRowsThatSwitch) {
    struct TDrawingOver : TFramesControl {
        using TFramesControl::TFramesControl;
        void Repaint() override {
            if (Frames.empty())
                for (int32_t y = 0; y < Watch.SurfaceHeight(); ++y)
                    std::fill_n(Watch.SurfaceRow(y), 3 * Watch.SurfaceWidth(), uint8_t(9));
            TFramesControl::Repaint();
        }
    };
    TTellingSurface surface(1), model(1);
    TCanvas canvas(surface), modelCanvas(model);
    TDrawingOver control(surface);
    CanvasPatternDissolve(canvas, 3, 4, *Picture, 8, 5, &control);
    const auto want = ModelFrames(model, modelCanvas, {3, 4}, *Picture, Dissolving(false), 8, false, false);
    ASSERT_EQ(control.Frames.size(), 8u);
    const int32_t width = 3 * surface.SurfaceWidth();
    for (int32_t y = 0; y < surface.SurfaceHeight(); ++y) {
        const bool switches = y >= 4 && y < 4 + Picture->PixHeight && ((y - 4) & 3) != 0 && ((y - 4) & 3) != 3;
        for (int32_t i = 0; i < width; ++i) {
            const size_t at = size_t(y) * size_t(width) + size_t(i);
            const bool inArea = i >= 9 && i < 9 + 3 * Picture->PixWidth;
            EXPECT_EQ(control.Frames[1][at], switches && inArea ? want[1][at] : 9) << "row " << y << " byte " << i;
        }
    }
}

// Through the dispatchers the blends show a part of the picture, read from the picture
// itself; on the canvas also where a clip kept the first frame off part of the area.
TEST_F(BlendFrames, DispatchedBlendsShowThePartOfThePicture) {
    // Repaints keep the frame, then take the clip away.
    struct TUnclipping : TFramesControl {
        TUnclipping(TPixelSurface& Watch, TCanvas* Canvas) : TFramesControl(Watch), Canvas(Canvas) {}
        void Repaint() override {
            TFramesControl::Repaint();
            if (Canvas) Canvas->SelectClipRgn(nullptr);
        }
        TCanvas* Canvas;
    };
    const TRect part{3, 2, 16, 9};
    const TRegion left = CreateRectRgn(0, 0, 18, 23);
    for (const TDispatchedBlend& c : DispatchedBlends())
        for (bool onCanvas : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.Name << (onCanvas ? " on the canvas" : ""));
            // A picture of its own each time, so that no lent work picture holds it already.
            auto picture = Pattern(20, 12, 5 + 2 * int32_t(&c - DispatchedBlends().data()) + onCanvas);
            auto shown = TBitmapX::CreateBlank(13, 7, 0, false);
            shown->BlitCopy(0, 0, part, *picture, false);
            TTellingSurface surface(1), model(1);
            TCanvas canvas(surface), modelCanvas(model);
            TUnclipping control(surface, onCanvas ? &canvas : nullptr);
            if (onCanvas) {
                canvas.SelectClipRgn(&left);
                modelCanvas.SelectClipRgn(&left);
                CanvasTransition(TCanvasTransition(c.Effect), canvas, 10, 4, part, *picture, c.Steps, 5, &control);
            } else {
                Transition(*surface.Pixels, 10, 4, part, *picture, c.Effect, c.Steps, 5, &control);
            }

            ExpectFrames(control.Frames,
                         ModelFrames(model, modelCanvas, {10, 4}, *shown, c.Model, c.Frames, c.EndsWithPut, true));
        }
}

// A control that, at each repaint, keeps the frame and then draws its picture over in grey 200.
struct TRedrawing : TFramesControl {
    TRedrawing(TPixelSurface& Watch, TBitmapX& Picture) : TFramesControl(Watch), Picture(Picture) {}
    void Repaint() override {
        TFramesControl::Repaint();
        for (int32_t y = 0; y < Picture.PixHeight; ++y)
            std::fill_n(Picture.Row(y), 3 * Picture.PixWidth, uint8_t(200));
    }
    TBitmapX& Picture;
};

// A picture that shares no rows with the target is read as it is at each frame, not kept:
// what a handler draws into it after the first frame shows in the next.
TEST_F(BlendFrames, DispatchedBlendsReadThePictureAsItIsAtEachFrame) {
    for (bool onCanvas : {false, true}) {
        SCOPED_TRACE(onCanvas ? "on the canvas" : "on the picture");
        auto picture = Pattern(20, 12, 3);
        TTellingSurface surface(1);
        TCanvas canvas(surface);
        TRedrawing control(surface, *picture);
        const TRect part{3, 2, 16, 9};
        if (onCanvas)
            CanvasTransition(ctFadeIn, canvas, 10, 4, part, *picture, 2, 5, &control);
        else
            Transition(*surface.Pixels, 10, 4, part, *picture, trFadeIn, 2, 5, &control);
        ASSERT_GE(control.Frames.size(), 2u);
        const uint8_t want = FractionTables[size_t(FadeRamp[2][1])][200];
        for (int32_t y = 4; y < 11; ++y)
            for (int32_t i = 3 * 10; i < 3 * 23; ++i)
                EXPECT_EQ(control.Frames[1][size_t(y) * 3 * 37 + size_t(i)], want) << "row " << y << " byte " << i;
    }
}

// The effects that only read their source read another whole picture as it is too: what a
// handler draws into it during a slide is what the slide leaves on the target.
TEST_F(BlendFrames, DispatchedEffectsReadAWholePictureAsItIs) {
    for (TTransition effect : {trSlideFromLeft, trSlideFromRight, trSlideFromTop, trSlideFromBottom}) {
        SCOPED_TRACE(int(effect));
        auto picture = Pattern(20, 12, 3);
        TTellingSurface surface(1);
        TRedrawing control(surface, *picture);
        Transition(*surface.Pixels, 10, 4, picture->BoundsRect, *picture, effect, 4, 5, &control);
        ASSERT_GE(control.Frames.size(), 2u);
        for (int32_t y = 4; y < 16; ++y)
            for (int32_t i = 3 * 10; i < 3 * 30; ++i)
                ASSERT_EQ(surface.Pixels->Row(y)[i], 200) << "row " << y << " byte " << i;
    }
}

// A part of the target shown onto the target itself, above where it lies, so that frames
// written row by row would reach rows the part still has to give: through the target
// itself, its own canvas, a canvas of another surface over the target's rows, and one over
// part of them from row 2 on (its first row is not the lowest in memory, and the part's
// rows lie beyond its last).
TEST_F(BlendFrames, BlendsOntoTheirOwnPictureShowThePartAsItWas) {
    struct TOverRows : TPixelSurface {
        TOverRows(TBitmapX& Picture, int32_t First, int32_t Height) : Picture(Picture), First(First), Height(Height) {}
        int32_t SurfaceWidth() const override { return Picture.SurfaceWidth(); }
        int32_t SurfaceHeight() const override { return Height; }
        uint8_t* SurfaceRow(int32_t Y) override { return Picture.SurfaceRow(First + Y); }
        TBitmapX& Picture;
        int32_t First, Height;
    };
    enum TWay { Bitmap, OwnCanvas, CanvasOverRows, CanvasOverPartOfTheRows };
    const TRect part{3, 4, 16, 11};
    for (const TDispatchedBlend& c : DispatchedBlends())
        for (TWay way : {Bitmap, OwnCanvas, CanvasOverRows, CanvasOverPartOfTheRows}) {
            SCOPED_TRACE(testing::Message() << c.Name << " way " << way);
            auto target = Pattern(37, 23, 1), model = Pattern(37, 23, 1);
            auto shown = TBitmapX::CreateBlank(13, 7, 0, false);
            shown->BlitCopy(0, 0, part, *model, false);
            TFramesControl control(*target);
            const int32_t first = way == CanvasOverPartOfTheRows ? 2 : 0;
            TOverRows over(*target, first, way == CanvasOverPartOfTheRows ? 8 : 23);
            TCanvas overCanvas(over);
            if (way == Bitmap)
                Transition(*target, 10, 0, part, *target, c.Effect, c.Steps, 5, &control);
            else
                CanvasTransition(TCanvasTransition(c.Effect), way == OwnCanvas ? target->Canvas() : overCanvas, 10, 0, part,
                                 *target, c.Steps, 5, &control);

            const auto old = AreaOf(*model, 10, first, 13, 7);
            auto frame = TBitmapX::CreateBlank(13, 7, 0, false);
            std::vector<TFrame> want;
            for (int32_t k = 0; k < c.Frames; ++k) {
                c.Model(*frame, *old, *shown, k);
                model->BlitCopy(10, first, frame->BoundsRect, *frame, false);
                want.push_back(Snapshot(*model));
            }
            if (c.EndsWithPut) {
                model->BlitCopy(10, first, shown->BoundsRect, *shown, false);
                want.push_back(Snapshot(*model));
            }
            ExpectFrames(control.Frames, want);
        }
}

TEST_F(BlendFrames, TransitionFramesCrossTheAreaAsItWasBeforeTheFirst) {
    struct TCase {
        const char* Name;
        std::function<void(TBitmapX&, int32_t, int32_t, TBitmapX&, TControl*)> Run;
        std::vector<int> Fractions;
        bool EndsWithPut;
        bool SkipWindow = false;
    } cases[] = {
        {"cross", [](TBitmapX& T, int32_t X, int32_t Y, TBitmapX& B, TControl* K) { CrossFade(T, X, Y, B, 2, 5, K); },
         {FadeRamp[2][0], FadeRamp[2][1], FadeRamp[2][2]}, true},
        {"cross, skip window open",
         [](TBitmapX& T, int32_t X, int32_t Y, TBitmapX& B, TControl* K) { CrossFade(T, X, Y, B, 2, 5, K); },
         {FadeRamp[2][0], FadeRamp[2][1], FadeRamp[2][2]}, true, true},
        {"blend", [](TBitmapX& T, int32_t X, int32_t Y, TBitmapX& B, TControl* K) { BlendPercent(T, X, Y, B, 20, 5, false, K); },
         {0, 1, 2, 3, 4, 5, 6}, false},
    };
    const int32_t W = Picture->PixWidth, H = Picture->PixHeight;
    for (const TCase& c : cases)
        for (TPlace at : Places) {
            SCOPED_TRACE(testing::Message() << c.Name << " at " << at.X << "," << at.Y);
            auto target = Pattern(37, 23, 1), model = Pattern(37, 23, 1);
            TFramesControl control(*target);
            if (c.SkipWindow) EnableEffectSkip();
            c.Run(*target, at.X, at.Y, *Picture, &control);
            EndEffectSkip();

            const auto old = AreaOf(*model, at.X, at.Y, W, H);
            auto frame = TBitmapX::CreateBlank(W, H, 0, false);
            std::vector<TFrame> want;
            for (size_t k = 0; k < c.Fractions.size(); ++k) {
                Crossing(c.Fractions)(*frame, *old, *Picture, int32_t(k));
                model->BlitCopy(at.X, at.Y, frame->BoundsRect, *frame, false);
                want.push_back(Snapshot(*model));
            }
            if (c.EndsWithPut) {
                model->BlitCopy(at.X, at.Y, Picture->BoundsRect, *Picture, false);
                want.push_back(Snapshot(*model));
            }
            ExpectFrames(control.Frames, want);
        }
}

// The skip test runs the message loop before the first frame: what a handler draws then
// is not taken for the area as it was.
TEST_F(BlendFrames, CrossingKeepsTheAreaFromBeforeTheMessageLoop) {
    auto target = Filled(20, 6, 100);
    auto source = Filled(20, 6, 200);
    Window->OnPaint = [&] { std::fill_n(target->Row(0), 60, uint8_t(0)); };
    Window->Invalidate();
    TRecordingControl control(Backend, target.get());
    EnableEffectSkip();
    CrossFade(*target, 0, 0, *source, 0, 5, &control);
    ASSERT_FALSE(control.Bytes.empty());
    EXPECT_EQ(control.Bytes[0], Cross(100, 200, FadeRamp[0][0]));
}

TEST_F(BlendFrames, FillFadesDarkenTheRectangleAsItWas) {
    for (bool white : {false, true})
        for (TRect r : {TRect{3, 2, 16, 9}, TRect{-4, -2, 9, 30}, TRect{30, 20, 90, 90}}) {
            SCOPED_TRACE(testing::Message() << white << " " << r.Left << "," << r.Top);
            auto bitmap = Pattern(37, 23, 2), model = Pattern(37, 23, 2);
            TFramesControl control(*bitmap);
            (white ? FadeToWhite : FadeOut)(*bitmap, r, 3, 5, &control);
            const TRect in = {std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, 37), std::min(r.Bottom, 23)};
            const auto old = AreaOf(*model, in.Left, in.Top, in.Right - in.Left, in.Bottom - in.Top);
            std::vector<TFrame> want;
            for (int32_t k = 0; k <= 3; ++k) {
                const auto& t = FractionTables[size_t(FadeRamp[3][3 - k])];
                for (int32_t y = in.Top; y < in.Bottom; ++y)
                    for (int32_t i = 0; i < 3 * (in.Right - in.Left); ++i) {
                        const uint8_t v = old->Row(y - in.Top)[i];
                        model->Row(y)[3 * in.Left + i] = white ? uint8_t(255 - t[255 - v]) : t[v];
                    }
                want.push_back(Snapshot(*model));
            }
            model->FillRect(in, white ? 0xFFFFFF : 0, nullptr);
            want.push_back(Snapshot(*model));
            ExpectFrames(control.Frames, want);
        }
}
