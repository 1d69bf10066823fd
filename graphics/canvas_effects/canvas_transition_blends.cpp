#include <cstring>
#include <vector>

#include "graphics/canvas_effects/canvas_blend_part.h"
#include "graphics/canvas_effects/canvas_helpers.h"
#include "graphics/canvas_effects/canvas_transition.h"
#include "graphics/effects/effect_geometry.h"
#include "graphics/kernels/effect_kernels.h"
#include "graphics/effects/effect_step.h"
#include "graphics/effects/effect_tables.h"
#include "graphics/effects/blend_source.h"
#include "graphics/effects/kept_area.h"
#include "graphics/effects/shared_rows.h"

namespace {

constexpr TStepRules CanvasRules(int32_t Ms) { return {.Ms = Ms, .MarkSkipped = false}; }

int32_t ClampSteps(int32_t Steps) { return Steps < 0 ? 0 : Steps > 30 ? 30 : Steps; }

// Puts a W x H frame on the canvas at (X, Y) without a picture of its own:
// Row(to, row, offset, count) writes count bytes of the frame's row, from byte offset on,
// to where a put of the picture would land them. Then the control is repainted.
template <class RowFn>
void PutRows(TCanvas& Canvas, int32_t X, int32_t Y, int32_t W, int32_t H, TControl* Control, RowFn Row) {
    TPixelSurface& surface = Canvas.Surface();
    Canvas.ForAreaSpans(AreaAt(X, Y, W, H), [&](int32_t y, int32_t a, int32_t b) {
        Row(surface.SurfaceRow(y) + 3 * a, int32_t(y - int64_t(Y)), int32_t(3 * (a - int64_t(X))), 3 * (b - a));
    });
    RepaintControl(Control);
    EndEffectSkip();
}

// Run(at, row, offset, count) for each run of a W x H frame at (X, Y) that lies on the
// canvas but outside its clip region, as PutRows gives the runs it writes: the pixels a
// frame does not reach, which later frames show if the clip grows.
template <class RunFn>
void ForUnreachedRows(TCanvas& Canvas, int32_t X, int32_t Y, int32_t W, int32_t H, RunFn Run) {
    TPixelSurface& surface = Canvas.Surface();
    Canvas.ForAreaSpansOutsideClip(AreaAt(X, Y, W, H), [&](int32_t y, int32_t a, int32_t b) {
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

// A frame of the crossing from the kept area toward the source; before the first frame is
// done, the rows of the area that it does not reach through the clip are kept for later
// frames.
void ShowCrossed(TCanvas& Canvas, int32_t X, int32_t Y, TKeptArea& Old, const TBlendSource& Source,
                 int32_t Fraction, TControl* Control) {
    if (Old.Keeping())
        ForUnreachedRows(Canvas, X, Y, Source.Width(), Source.Height(),
                         [&](const uint8_t* at, int32_t row, int32_t offset, int32_t count) {
                             Old.Row(row, offset, at, count);
                         });
    PutRows(Canvas, X, Y, Source.Width(), Source.Height(), Control,
            [&](uint8_t* to, int32_t row, int32_t offset, int32_t count) {
                CrossRow(to, Old, Source, row, offset, count, Fraction);
            });
    Old.FrameDone();
}

// Puts the source whole; Bitmap is its picture.
void PutSource(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, const TBlendSource& Source,
               TControl* Control) {
    Canvas.CopyRect(AreaAt(X, Y, Source.Width(), Source.Height()), Bitmap.Canvas(), Source.Part);
    RepaintControl(Control);
    EndEffectSkip();
}

// Steps + 1 frames along the fade ramp, each shown by Show(fraction); a skip puts the
// whole picture, otherwise a pause and the whole picture end it.
template <class ShowFn>
void Ramp(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, const TBlendSource& Source, int32_t Steps,
          int32_t Ms, TControl* Control, ShowFn Show) {
    if (NoTransitions()) Steps = Ms = 0;
    Steps = ClampSteps(Steps);
    const bool skipped = RunSteps(
        Steps + 1, CanvasRules(Ms), [](int32_t) {}, [&](int32_t j) { Show(FadeRamp[Steps][j]); },
        [&] { PutSource(Canvas, X, Y, Bitmap, Source, Control); });
    if (!skipped) {
        Delay(Ms, true);
        PutSource(Canvas, X, Y, Bitmap, Source, Control);
    }
    EndEffectSkip();
}

// The blends, from Source, a part of Bitmap.
void FadeInFrom(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, const TBlendSource& Source, int32_t Steps,
                int32_t Ms, TControl* Control) {
    Ramp(Canvas, X, Y, Bitmap, Source, Steps, Ms, Control, [&](int32_t t) {
        PutRows(Canvas, X, Y, Source.Width(), Source.Height(), Control,
                [&](uint8_t* to, int32_t row, int32_t offset, int32_t count) {
                    FadeBytes(to, Source.Row(row, offset), count, t);
                });
    });
}

void CrossFadeFrom(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, const TBlendSource& Source, int32_t Steps,
                   int32_t Ms, TControl* Control) {
    // The skip window closes before the first frame.
    EndEffectSkip();
    TKeptArea old = KeptArea(Canvas, X, Y, Source.Width(), Source.Height());
    Ramp(Canvas, X, Y, Bitmap, Source, Steps, Ms, Control, [&](int32_t t) {
        ShowCrossed(Canvas, X, Y, old, Source, t, Control);
        HandleMessages();
    });
}

void BlendPercentFrom(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, const TBlendSource& Source,
                      int32_t Percent, int32_t Ms, bool SkipOdd, TControl* Control) {
    if (Percent <= 5) {
        EndEffectSkip();
        return;
    }
    const int64_t n = int64_t(Percent) * 31 / 100;
    if (n >= 31) {
        CrossFadeFrom(Canvas, X, Y, Bitmap, Source, Percent, Ms, Control);
        return;
    }
    if (NoTransitions()) Ms = 0;
    EndEffectSkip();
    TKeptArea old = KeptArea(Canvas, X, Y, Source.Width(), Source.Height());
    for (int32_t i = Ms > 0 ? 0 : int32_t(n); i <= n; ++i) {
        if (SkipOdd && i % 2 != 0 && i != n) continue;
        const int32_t slot = StartTimer(Ms);
        ShowCrossed(Canvas, X, Y, old, Source, i, Control);
        WaitTimer(slot, true);
    }
    EndEffectSkip();
}

// Each frame switches its pixels of the kept area over to the source and puts the rows
// that switch; where the clip keeps the frame off the canvas, they switch in the kept area
// alone, and a row once kept off is put at every later frame, so that it shows its whole
// frame where the clip grows.
void PatternDissolveFrom(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, const TBlendSource& Source,
                         int32_t Steps, int32_t Ms, TControl* Control) {
    const int32_t W = Source.Width(), H = Source.Height();
    TKeptArea area = KeptArea(Canvas, X, Y, W, H);
    std::vector<bool> keptOff(size_t(H), false);
    const bool fine = Steps >= 9;
    RunSteps(
        fine ? 16 : 8, CanvasRules(Ms), [](int32_t) {},
        [&](int32_t k) {
            const auto& order = fine ? DissolveOrder16[size_t(k)] : DissolveOrder8[size_t(k)];
            auto Switch = [&](uint8_t* to, int32_t row, int32_t offset, int32_t count) {
                PatternPixels(to, Source.Row(row, offset), count / 3, (W + offset / 3) & 3, order[size_t(row & 3)]);
            };
            ForUnreachedRows(Canvas, X, Y, W, H, [&](const uint8_t* at, int32_t row, int32_t offset, int32_t count) {
                Switch(area.Row(row, offset, at, count), row, offset, count);
                keptOff[size_t(row)] = true;
            });
            PutRows(Canvas, X, Y, W, H, Control, [&](uint8_t* to, int32_t row, int32_t offset, int32_t count) {
                const auto& mask = order[size_t(row & 3)];
                if (!keptOff[size_t(row)] && !(mask[0] | mask[1] | mask[2] | mask[3])) {
                    if (area.Keeping()) area.Row(row, offset, to, count);
                    return;
                }
                uint8_t* kept = area.Row(row, offset, to, count);
                Switch(kept, row, offset, count);
                std::memcpy(to, kept, size_t(count));
            });
            area.FrameDone();
        },
        [&] { PutSource(Canvas, X, Y, Bitmap, Source, Control); });
    EndEffectSkip();
}

}  // namespace

void CanvasFadeIn(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                  TControl* Control) {
    if (Bitmap.Empty()) {
        EndEffectSkip();
        return;
    }
    FadeInFrom(Canvas, X, Y, Bitmap, TBlendSource(Bitmap), Steps, Ms, Control);
}

void CanvasCrossFade(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                     TControl* Control) {
    if (Bitmap.Empty()) {
        EndEffectSkip();
        return;
    }
    CrossFadeFrom(Canvas, X, Y, Bitmap, TBlendSource(Bitmap), Steps, Ms, Control);
}

void CanvasBlendPercent(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Percent, int32_t Ms,
                        bool SkipOdd, TControl* Control) {
    if (Bitmap.Empty()) {
        EndEffectSkip();
        return;
    }
    BlendPercentFrom(Canvas, X, Y, Bitmap, TBlendSource(Bitmap), Percent, Ms, SkipOdd, Control);
}

bool CanvasBlendOnPart(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, const TRect& Part,
                       TCanvasTransition Kind, int32_t Steps, int32_t Ms, TControl* Control) {
    // A picture shown onto its own rows (through any surface) is copied before the first
    // frame writes over it; another is read as it is.
    const bool readsWhole = Kind == ctFadeIn || Kind == ctCrossFade || Kind == ctBlendPercent || Kind == ctPatternDissolve;
    if (!readsWhole || RowsOverlap(Canvas.Surface(), Bitmap)) return false;
    const TBlendSource source(Bitmap, Part);
    if (Kind == ctPatternDissolve) PatternDissolveFrom(Canvas, X, Y, Bitmap, source, Steps, Ms, Control);
    if (Kind == ctFadeIn) FadeInFrom(Canvas, X, Y, Bitmap, source, Steps, Ms, Control);
    if (Kind == ctCrossFade) CrossFadeFrom(Canvas, X, Y, Bitmap, source, Steps, Ms, Control);
    if (Kind == ctBlendPercent) BlendPercentFrom(Canvas, X, Y, Bitmap, source, Steps, Ms, true, Control);
    return true;
}

void CanvasPatternDissolve(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                           TControl* Control) {
    if (Bitmap.Empty()) {
        EndEffectSkip();
        return;
    }
    PatternDissolveFrom(Canvas, X, Y, Bitmap, TBlendSource(Bitmap), Steps, Ms, Control);
}
