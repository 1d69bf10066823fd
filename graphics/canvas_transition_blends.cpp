#include "graphics/canvas_helpers.h"
#include "graphics/canvas_transition.h"
#include "graphics/effect_geometry.h"
#include "graphics/effect_kernels.h"
#include "graphics/effect_step.h"
#include "graphics/effect_tables.h"
#include "graphics/scratch_bitmap.h"

namespace {

constexpr TStepRules CanvasRules(int32_t Ms) { return {.Ms = Ms, .MarkSkipped = false}; }

int32_t ClampSteps(int32_t Steps) { return Steps < 0 ? 0 : Steps > 30 ? 30 : Steps; }

// A work picture and a copy of the canvas area, for the crossings.
struct TCrossPictures {
    TScratchBitmap Work, Old;
};

// The W x H area of the canvas at (X, Y) in a picture of its own; what lies off the
// canvas is black.
TScratchBitmap CanvasArea(TCanvas& Canvas, int32_t X, int32_t Y, int32_t W, int32_t H) {
    TScratchBitmap area(W, H);
    const TRect shown = Clipped(AreaAt(X, Y, W, H), {0, 0, Canvas.Width(), Canvas.Height()});
    if (shown != AreaAt(X, Y, W, H)) area->Clear(0, nullptr);
    if (!IsEmpty(shown)) area->Canvas().CopyRect(Moved(shown, -int64_t(X), -int64_t(Y)), Canvas, shown);
    return area;
}

TCrossPictures CrossPictures(TCanvas& Canvas, int32_t X, int32_t Y, int32_t W, int32_t H) {
    // Every frame writes the whole work picture, so it is not cleared first; clearing it
    // was a fill, and the skip window closes as after a fill.
    EndEffectSkip();
    return {TScratchBitmap(W, H), CanvasArea(Canvas, X, Y, W, H)};
}

void Cross(TCrossPictures& P, const TBitmapX& Bitmap, int32_t Fraction) {
    const int32_t bytes = 3 * Bitmap.PixWidth;
    for (int32_t y = 0; y < Bitmap.PixHeight; ++y) CrossBytes(P.Work->Row(y), P.Old->Row(y), Bitmap.Row(y), bytes, Fraction);
}

// Steps + 1 frames along the fade ramp: Draw(fraction) makes the frame and Show() puts
// it; a skip puts the whole picture, otherwise a pause and the whole picture end it.
template <class DrawFn, class ShowFn>
void Ramp(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms, TControl* Control,
          DrawFn Draw, ShowFn Show) {
    if (NoTransitions()) Steps = Ms = 0;
    Steps = ClampSteps(Steps);
    const bool skipped = RunSteps(
        Steps + 1, CanvasRules(Ms), [&](int32_t j) { Draw(FadeRamp[Steps][j]); }, [&](int32_t) { Show(); },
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
    const TScratchBitmap work(Bitmap.PixWidth, Bitmap.PixHeight);
    const int32_t bytes = 3 * Bitmap.PixWidth;
    Ramp(
        Canvas, X, Y, Bitmap, Steps, Ms, Control,
        [&](int32_t t) {
            for (int32_t y = 0; y < Bitmap.PixHeight; ++y) FadeBytes(work->Row(y), Bitmap.Row(y), bytes, t);
        },
        [&] { PutBitmapOnCanvas(Canvas, X, Y, *work, Control); });
}

void CanvasCrossFade(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                     TControl* Control) {
    if (Bitmap.Empty()) {
        EndEffectSkip();
        return;
    }
    TCrossPictures p = CrossPictures(Canvas, X, Y, Bitmap.PixWidth, Bitmap.PixHeight);
    Ramp(
        Canvas, X, Y, Bitmap, Steps, Ms, Control, [&](int32_t t) { Cross(p, Bitmap, t); },
        [&] {
            PutBitmapOnCanvas(Canvas, X, Y, *p.Work, Control);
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
    TCrossPictures p = CrossPictures(Canvas, X, Y, Bitmap.PixWidth, Bitmap.PixHeight);
    for (int32_t i = Ms > 0 ? 0 : int32_t(n); i <= n; ++i) {
        if (SkipOdd && i % 2 != 0 && i != n) continue;
        const int32_t slot = StartTimer(Ms);
        Cross(p, Bitmap, i);
        PutBitmapOnCanvas(Canvas, X, Y, *p.Work, Control);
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
    const int32_t W = Bitmap.PixWidth, H = Bitmap.PixHeight;
    const TScratchBitmap old = CanvasArea(Canvas, X, Y, W, H);
    const bool fine = Steps >= 9;
    RunSteps(
        fine ? 16 : 8, CanvasRules(Ms),
        [&](int32_t k) {
            for (int32_t y = 0; y < H; ++y) {
                const auto& mask = fine ? DissolveOrder16[size_t(k)][size_t(y & 3)] : DissolveOrder8[size_t(k)][size_t(y & 3)];
                PatternPixels(old->Row(y), Bitmap.Row(y), W, W & 3, mask);
            }
        },
        [&](int32_t) { PutBitmapOnCanvas(Canvas, X, Y, *old, Control); },
        [&] { PutBitmapOnCanvas(Canvas, X, Y, Bitmap, Control); });
    EndEffectSkip();
}
