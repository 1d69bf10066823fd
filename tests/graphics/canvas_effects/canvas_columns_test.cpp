/*
 * Checks the stretch and spaced-column transitions against plain canvas copies. TPair builds a
 * target and a reference from the same pattern with the same clip. An effect runs on the target
 * while TSnapshots keeps a copy at each repaint. The reference is rebuilt with CopyRect, using the
 * rectangle each frame should cover. Both tests share the clips and positions, which include an
 * empty region, a partly off-target round rect and positions near the INT32 limits.
 */
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "graphics/effect_fixture.h"
#include "graphics/core/canvas.h"
#include "graphics/canvas_effects/canvas_transition.h"
#include "graphics/effects/effect_geometry.h"
#include "graphics/core/region.h"

namespace {

using TCanvasFn = bool (*)(TCanvas&, int32_t, int32_t, TBitmapX&, int32_t, int32_t, TControl*);

// A control that keeps a copy of the target at each repaint.
struct TSnapshots : TControl {
    explicit TSnapshots(TBitmapX& Target) : Target(Target) {}
    // Each Repaint copies the whole target, so a frame keeps its pixels while the effect goes on
    // drawing.
    void Repaint() override { Frames.push_back(Target.CopyToNew(Target.BoundsRect)); }
    TBitmapX& Target;
    std::vector<std::unique_ptr<TBitmapX>> Frames;
};

// The last round rect starts at negative coordinates, so it covers the target only in part.
const std::optional<TRegion> Clips[] = {std::nullopt, CreateRectRgn(2, 3, 33, 27), TRegion(),
                                        CreateRoundRectRgn(1, 2, 36, 30, 20, 14),
                                        CreateRoundRectRgn(-6, -4, 30, 40, 30, 30)};
const TPoint At[] = {{0, 0}, {-5, -7}, {4, 3}, {INT32_MAX - 3, 0}, {INT32_MIN + 2, -3}};

// A target and a plain copy of it, both clipped alike.
struct TPair {
    // Without a clip both canvases stay unclipped. Otherwise the same region is selected on both,
    // so any difference can only come from the effect.
    explicit TPair(const std::optional<TRegion>& Clip) {
        if (!Clip) return;
        Canvas.SelectClipRgn(&*Clip);
        Plain.SelectClipRgn(&*Clip);
    }
    // Members are initialised in declaration order, so both bitmaps exist before the canvases that
    // draw on them are built.
    std::unique_ptr<TBitmapX> Target = Pattern(40, 32, 1), Expect = Pattern(40, 32, 1);
    TCanvas Canvas{*Target}, Plain{*Expect};
};

}  // namespace

using CanvasColumns = EffectTest;

// Each frame of a squeeze is the whole picture copied onto that frame's rectangle by the
// canvas, whatever the clip.
TEST_F(CanvasColumns, SqueezedFramesAreTheScaledCanvasCopy) {
    using TDest = std::function<TRect(int32_t K, int64_t X, int64_t Y, int64_t W, int64_t H, int64_t S)>;
    // Dest gives the rectangle frame k must cover for a W by H picture at X, Y with step S. The
    // int64 arithmetic keeps positions near INT32_MAX from overflowing.
    const struct {
        TCanvasFn Run;
        TDest Dest;
        bool Centre;
    } Kinds[] = {
        {CanvasStretchFromLeft, [](int32_t k, int64_t X, int64_t Y, int64_t, int64_t H,
                                   int64_t S) { return RectOf(X, Y, X + (k + 1) * S, Y + H); }, false},
        {CanvasStretchFromRight, [](int32_t k, int64_t X, int64_t Y, int64_t W, int64_t H,
                                    int64_t S) { return RectOf(X + W - (k + 1) * S, Y, X + W, Y + H); }, false},
        {CanvasStretchFromCentre, [](int32_t k, int64_t X, int64_t Y, int64_t W, int64_t H, int64_t S) {
             // The centre stretch starts two steps out on each side and grows one step per frame.
             // For W = 37, S = 3 and X = 0, c is 18, so frame 0 spans 12 to 24 and frame 1 spans 9
             // to 27.
             const int64_t c = X + W / 2;
             return RectOf(c - (k + 2) * S, Y, c + (k + 2) * S, Y + H);
         }, true}};
    for (const auto& kind : Kinds)
        for (const auto& clip : Clips)
            for (const TPoint& p : At)
                for (int32_t steps : {1, 3}) {
                    TPair pair(clip);
                    auto picture = Sprite(37, 23, 2);
                    TSnapshots control(*pair.Target);
                    kind.Run(pair.Canvas, p.X, p.Y, *picture, steps, 0, &control);
                    const int32_t last = StretchCentreLastFrame(37, steps);
                    // Side stretches check 37 / steps - 1 frames, which is 36 for one step and 11
                    // for three. The centre count comes from StretchCentreLastFrame. One further
                    // repaint is recorded but not compared.
                    const int32_t frames = kind.Centre ? std::max(0, last - 1) : 37 / steps - 1;
                    ASSERT_EQ(control.Frames.size(), size_t(frames) + 1);
                    for (int32_t f = 0; f < frames; ++f) {
                        // Copies build up on Plain as they do on the target, and each one draws
                        // the whole picture scaled into Dest.
                        pair.Plain.CopyRect(kind.Dest(f, p.X, p.Y, 37, 23, steps), picture->Canvas(), picture->BoundsRect);
                        ASSERT_EQ(Mismatches(*control.Frames[size_t(f)], 0, 0, *pair.Expect), 0)
                            << kind.Centre << " at " << p.X << "," << p.Y << " clip "
                            << (clip ? clip->Bounds().Left : -1) << " steps " << steps << " frame " << f;
                    }
                }
}

// The spaced columns end as one canvas copy per column of every frame.
TEST_F(CanvasColumns, SpacedColumnsAreOneCanvasCopyEach) {
    for (const auto& clip : Clips)
        for (const TPoint& p : At)
            for (int32_t steps : {1, 4}) {
                TPair pair(clip);
                auto picture = Sprite(37, 23, 2);
                // No control is passed, so only the final target is compared.
                CanvasSpacedColumns(pair.Canvas, p.X, p.Y, *picture, steps, 0, nullptr);
                // The strips are laid out over the size of the canvas clip rectangle, not over the
                // picture's 37 by 23, and then shifted to the position.
                const TRect c = pair.Plain.ClipRect();
                TRectList lines;
                // Every step is applied to Plain before the single comparison.
                for (int32_t f = 0; f < steps; ++f) {
                    SpacedLines(true, steps, c.Right - c.Left, c.Bottom - c.Top, f, lines);
                    for (const TRect& l : lines) pair.Plain.CopyRect(Moved(l, p.X, p.Y), picture->Canvas(), l);
                }
                EXPECT_EQ(Mismatches(*pair.Target, 0, 0, *pair.Expect), 0)
                    << "at " << p.X << "," << p.Y << " clip " << (clip ? clip->Bounds().Left : -1) << " steps " << steps;
            }
}
