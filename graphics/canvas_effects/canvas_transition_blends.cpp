#include <cstring>

#include "graphics/canvas_effects/canvas_helpers.h"
#include "graphics/canvas_effects/canvas_transition.h"
#include "graphics/effects/effect_geometry.h"
#include "graphics/kernels/effect_kernels.h"
#include "graphics/effects/effect_step.h"
#include "graphics/effects/effect_tables.h"
#include "graphics/effects/kept_area.h"

namespace {

constexpr TStepRules CanvasRules(int32_t Ms) { return {.Ms = Ms, .MarkSkipped = false}; }

int32_t ClampSteps(int32_t Steps) { return Steps < 0 ? 0 : Steps > 30 ? 30 : Steps; }

// Puts a frame of Bitmap's size on the canvas at (X, Y) without a picture of its own:
// Row(to, row, offset, count) writes count bytes of the frame's row, from byte offset on,
// to where a put of the picture would land them. Then the control is repainted.
template <class RowFn>
void PutRows(TCanvas& Canvas, int32_t X, int32_t Y, const TBitmapX& Bitmap, TControl* Control, RowFn Row) {
    TPixelSurface& surface = Canvas.Surface();
    Canvas.ForAreaSpans(AreaAt(X, Y, Bitmap.PixWidth, Bitmap.PixHeight), [&](int32_t y, int32_t a, int32_t b) {
        Row(surface.SurfaceRow(y) + 3 * a, int32_t(y - int64_t(Y)), int32_t(3 * (a - int64_t(X))), 3 * (b - a));
    });
    RepaintControl(Control);
    EndEffectSkip();
}

// Run(at, row, offset, count) for each run of a frame of Bitmap's size at (X, Y) that lies on
// the canvas but outside its clip region, as PutRows gives the runs it writes: the pixels a
// frame does not reach, which later frames show if the clip grows.
template <class RunFn>
void ForUnreachedRows(TCanvas& Canvas, int32_t X, int32_t Y, const TBitmapX& Bitmap, RunFn Run) {
    TPixelSurface& surface = Canvas.Surface();
    Canvas.ForAreaSpansOutsideClip(AreaAt(X, Y, Bitmap.PixWidth, Bitmap.PixHeight), [&](int32_t y, int32_t a, int32_t b) {
        Run(surface.SurfaceRow(y) + 3 * a, int32_t(y - int64_t(Y)), int32_t(3 * (a - int64_t(X))), 3 * (b - a));
    });
}

// The area of the canvas at (X, Y) as it was before the first frame.
TKeptArea KeptArea(TCanvas& Canvas, int32_t X, int32_t Y, int32_t W, int32_t H) {
    return TKeptArea(W, H, [&](TBitmapX& Kept) {
        const TRect shown = Clipped(AreaAt(X, Y, W, H), {0, 0, Canvas.Width(), Canvas.Height()});
        if (!IsEmpty(shown)) Kept.Canvas().CopyRect(Moved(shown, -int64_t(X), -int64_t(Y)), Canvas, shown);
    });
}

// A frame of the crossing from the kept area toward Bitmap.
void ShowCrossed(TCanvas& Canvas, int32_t X, int32_t Y, TKeptArea& Old, const TBitmapX& Bitmap, int32_t Fraction,
                 TControl* Control) {
    if (Old.Keeping())
        ForUnreachedRows(Canvas, X, Y, Bitmap, [&](const uint8_t* at, int32_t row, int32_t offset, int32_t count) {
            Old.Row(row, offset, at, count);
        });
    PutRows(Canvas, X, Y, Bitmap, Control, [&](uint8_t* to, int32_t row, int32_t offset, int32_t count) {
        CrossBytes(to, Old.Row(row, offset, to, count), Bitmap.Row(row) + offset, count, Fraction);
    });
    Old.FrameDone();
}

// Steps + 1 frames along the fade ramp, each shown by Show(fraction); a skip puts the
// whole picture, otherwise a pause and the whole picture end it.
template <class ShowFn>
void Ramp(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms, TControl* Control,
          ShowFn Show) {
    if (NoTransitions()) Steps = Ms = 0;
    Steps = ClampSteps(Steps);
    const bool skipped = RunSteps(
        Steps + 1, CanvasRules(Ms), [](int32_t) {}, [&](int32_t j) { Show(FadeRamp[Steps][j]); },
        [&] { PutBitmapOnCanvas(Canvas, X, Y, Bitmap, Control); });
    if (!skipped) {
        Delay(Ms, true);
        PutBitmapOnCanvas(Canvas, X, Y, Bitmap, Control);
    }
    EndEffectSkip();
}

}  // namespace

void CanvasFadeIn(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                  TControl* Control) {
    if (Bitmap.Empty()) {
        EndEffectSkip();
        return;
    }
    Ramp(Canvas, X, Y, Bitmap, Steps, Ms, Control, [&](int32_t t) {
        PutRows(Canvas, X, Y, Bitmap, Control, [&](uint8_t* to, int32_t row, int32_t offset, int32_t count) {
            FadeBytes(to, Bitmap.Row(row) + offset, count, t);
        });
    });
}

void CanvasCrossFade(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                     TControl* Control) {
    if (Bitmap.Empty()) {
        EndEffectSkip();
        return;
    }
    // The skip window closes before the first frame.
    EndEffectSkip();
    TKeptArea old = KeptArea(Canvas, X, Y, Bitmap.PixWidth, Bitmap.PixHeight);
    Ramp(Canvas, X, Y, Bitmap, Steps, Ms, Control, [&](int32_t t) {
        ShowCrossed(Canvas, X, Y, old, Bitmap, t, Control);
        HandleMessages();
    });
}

void CanvasBlendPercent(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Percent, int32_t Ms,
                        bool SkipOdd, TControl* Control) {
    if (Percent <= 5 || Bitmap.Empty()) {
        EndEffectSkip();
        return;
    }
    const int64_t n = int64_t(Percent) * 31 / 100;
    if (n >= 31) {
        CanvasCrossFade(Canvas, X, Y, Bitmap, Percent, Ms, Control);
        return;
    }
    if (NoTransitions()) Ms = 0;
    EndEffectSkip();
    TKeptArea old = KeptArea(Canvas, X, Y, Bitmap.PixWidth, Bitmap.PixHeight);
    for (int32_t i = Ms > 0 ? 0 : int32_t(n); i <= n; ++i) {
        if (SkipOdd && i % 2 != 0 && i != n) continue;
        const int32_t slot = StartTimer(Ms);
        ShowCrossed(Canvas, X, Y, old, Bitmap, i, Control);
        WaitTimer(slot, true);
    }
    EndEffectSkip();
}

void CanvasPatternDissolve(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                           TControl* Control) {
    if (Bitmap.Empty()) {
        EndEffectSkip();
        return;
    }
    const int32_t W = Bitmap.PixWidth;
    TKeptArea area = KeptArea(Canvas, X, Y, W, Bitmap.PixHeight);
    const bool fine = Steps >= 9;
    // Each frame switches its pixels of the kept area over to the picture and puts the area;
    // where the clip keeps the frame off the canvas, they switch in the kept area alone.
    RunSteps(
        fine ? 16 : 8, CanvasRules(Ms), [](int32_t) {},
        [&](int32_t k) {
            const auto& order = fine ? DissolveOrder16[size_t(k)] : DissolveOrder8[size_t(k)];
            auto Switch = [&](const uint8_t* at, int32_t row, int32_t offset, int32_t count) {
                uint8_t* kept = area.Row(row, offset, at, count);
                PatternPixels(kept, Bitmap.Row(row) + offset, count / 3, (W + offset / 3) & 3, order[size_t(row & 3)]);
                return kept;
            };
            ForUnreachedRows(Canvas, X, Y, Bitmap, Switch);
            PutRows(Canvas, X, Y, Bitmap, Control, [&](uint8_t* to, int32_t row, int32_t offset, int32_t count) {
                std::memcpy(to, Switch(to, row, offset, count), size_t(count));
            });
            area.FrameDone();
        },
        [&] { PutBitmapOnCanvas(Canvas, X, Y, Bitmap, Control); });
    EndEffectSkip();
}
