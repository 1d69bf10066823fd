#include "graphics/effects/effect_geometry.h"
#include "graphics/kernels/effect_kernels.h"
#include "graphics/effects/effect_step.h"
#include "graphics/effects/effect_tables.h"
#include "graphics/effects/blend_source.h"
#include "graphics/effects/kept_area.h"
#include "graphics/transitions/transition.h"
#include "graphics/transitions/transition_dispatch.h"
#include "graphics/transitions/transition_frames.h"

namespace {

int32_t ClampSteps(int32_t Steps) { return Steps < 0 ? 0 : Steps > 30 ? 30 : Steps; }

// Shows a frame computed row by row straight into the visible part of the W x H target
// area at (X, Y): the pixels, the repaint and the closed skip window of a put of the
// frame's work picture, without the work picture. Row gets the target run, the area row,
// the byte offset into the area row and the byte count. The rows go from the bottom up,
// the order they lie in memory, which streams fastest.
template <class RowFn>
void ShowRows(TBitmapX& Target, int32_t X, int32_t Y, int32_t W, int32_t H, TControl* Control, RowFn Row) {
    const TRect shown = ShownPart(Target, X, Y, W, H);
    for (int32_t y = shown.Bottom - 1; y >= shown.Top && !IsEmpty(shown); --y)
        Row(Target.Row(y) + 3 * shown.Left, y - Y, 3 * (shown.Left - X), 3 * (shown.Right - shown.Left));
    RepaintControl(Control);
    EndEffectSkip();
}

// The area of the target at (X, Y) as it was before the first frame.
TKeptArea KeptArea(TBitmapX& Target, int32_t X, int32_t Y, int32_t W, int32_t H) {
    return TKeptArea(W, H, [&](TBitmapX& Kept) {
        const TRect shown = ShownPart(Target, X, Y, W, H);
        if (!IsEmpty(shown)) Kept.BlitCopy(shown.Left - X, shown.Top - Y, shown, Target, false);
    });
}

// A frame of the crossing from the kept area toward Source.
void ShowCrossed(TBitmapX& Target, int32_t X, int32_t Y, TKeptArea& Old, const TBlendSource& Source,
                 int32_t Fraction, TControl* Control) {
    ShowRows(Target, X, Y, Source.Width(), Source.Height(), Control,
             [&](uint8_t* to, int32_t row, int32_t offset, int32_t count) {
                 CrossRow(to, Old, Source, row, offset, count, Fraction);
             });
    Old.FrameDone();
}

// Puts the source whole.
bool PutSource(TBitmapX& Target, int32_t X, int32_t Y, const TBlendSource& Source, TControl* Control) {
    Target.BlitCopy(X, Y, Source.Part, Source.Picture, false);
    RepaintControl(Control);
    return EndEffectSkip();
}

// Steps + 1 frames along the fade ramp, each shown by Show(fraction), even after a skip;
// then a pause and the whole source.
template <class ShowFn>
bool Ramp(TBitmapX& Target, int32_t X, int32_t Y, const TBlendSource& Source, int32_t Steps, int32_t Ms,
          TControl* Control, ShowFn Show) {
    if (NoTransitions()) Steps = Ms = 0;
    Steps = ClampSteps(Steps);
    RunSteps(
        Steps + 1, {.Ms = Ms}, [](int32_t) {}, [&](int32_t j) { Show(FadeRamp[Steps][j]); },
        [&] { PutSource(Target, X, Y, Source, Control); });
    Delay(Ms, true);
    PutSource(Target, X, Y, Source, Control);
    return EndEffectSkip();
}

// The blends, from Source.
bool FadeInFrom(TBitmapX& Target, int32_t X, int32_t Y, const TBlendSource& Source, int32_t Steps, int32_t Ms,
                TControl* Control) {
    if (!Control) return PutSource(Target, X, Y, Source, nullptr);
    return Ramp(Target, X, Y, Source, Steps, Ms, Control, [&](int32_t t) {
        ShowRows(Target, X, Y, Source.Width(), Source.Height(), Control,
                 [&](uint8_t* to, int32_t row, int32_t offset, int32_t count) {
                     FadeBytes(to, Source.Row(row, offset), count, t);
                 });
    });
}

bool CrossFadeFrom(TBitmapX& Target, int32_t X, int32_t Y, const TBlendSource& Source, int32_t Steps, int32_t Ms,
                   TControl* Control) {
    if (!Control) return PutSource(Target, X, Y, Source, nullptr);
    TKeptArea old = KeptArea(Target, X, Y, Source.Width(), Source.Height());
    return Ramp(Target, X, Y, Source, Steps, Ms, Control,
                [&](int32_t t) { ShowCrossed(Target, X, Y, old, Source, t, Control); });
}

bool BlendPercentFrom(TBitmapX& Target, int32_t X, int32_t Y, const TBlendSource& Source, int32_t Percent,
                      int32_t Ms, bool SkipOdd, TControl* Control) {
    if (Percent <= 2) return EndEffectSkip();
    const int64_t n = int64_t(Percent) * 31 / 100;
    if (n >= 31) return CrossFadeFrom(Target, X, Y, Source, Percent, Ms, Control);
    if (NoTransitions()) Ms = 0;
    TKeptArea old = KeptArea(Target, X, Y, Source.Width(), Source.Height());
    for (int32_t i = Ms > 0 ? 0 : int32_t(n); i <= n; ++i) {
        if (SkipOdd && i % 2 != 0 && i != n) continue;
        const int32_t slot = StartTimer(Ms);
        ShowCrossed(Target, X, Y, old, Source, i, Control);
        WaitTimer(slot, Control != nullptr);
    }
    return EndEffectSkip();
}

}  // namespace

bool PutHalfBlend(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, TControl* Control) {
    Target.BlitHalf(X, Y, Source.BoundsRect, Source, false);
    RepaintControl(Control);
    return EndEffectSkip();
}

bool ShowSprite(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, TControl* Control) {
    Target.BlitKeyed(X, Y, Source.BoundsRect, Source);
    RepaintControl(Control);
    return EndEffectSkip();
}

bool FadeIn(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
            TControl* Control) {
    if (Source.Empty()) return EndEffectSkip();
    return FadeInFrom(Target, X, Y, TBlendSource(Source), Steps, Ms, Control);
}

bool CrossFade(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
               TControl* Control) {
    if (Source.Empty()) return EndEffectSkip();
    return CrossFadeFrom(Target, X, Y, TBlendSource(Source), Steps, Ms, Control);
}

bool BlendPercent(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Percent, int32_t Ms,
                  bool SkipOdd, TControl* Control) {
    if (Source.Empty()) return EndEffectSkip();
    return BlendPercentFrom(Target, X, Y, TBlendSource(Source), Percent, Ms, SkipOdd, Control);
}

bool BlendOnPart(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, const TRect& Part,
                 TTransition Effect, int32_t Steps, int32_t Ms, TControl* Control) {
    // A picture shown onto itself is copied before the first frame writes over it; another
    // is read as it is.
    if ((Effect != trFadeIn && Effect != trCrossFade && Effect != trBlendPercent) || &Source == &Target) return false;
    const TBlendSource source(Source, Part);
    if (Effect == trFadeIn) FadeInFrom(Target, X, Y, source, Steps, Ms, Control);
    if (Effect == trCrossFade) CrossFadeFrom(Target, X, Y, source, Steps, Ms, Control);
    if (Effect == trBlendPercent) BlendPercentFrom(Target, X, Y, source, Steps, Ms, true, Control);
    return true;
}

bool PatternDissolve(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                     TControl* Control) {
    if (Source.Empty()) return EndEffectSkip();
    if (!Control) return Target.PutBitmap(X, Y, Source, dmNormal, nullptr);
    if (NoTransitions()) Ms = 0;
    const int32_t W = Source.PixWidth;
    const bool fine = Steps >= 9;
    // Each frame switches its pixels of the area over to the source, in place.
    RunSteps(
        fine ? 16 : 8, {.Ms = Ms}, [](int32_t) {},
        [&](int32_t k) {
            ShowRows(Target, X, Y, W, Source.PixHeight, Control,
                     [&](uint8_t* to, int32_t row, int32_t offset, int32_t count) {
                         const auto& order = fine ? DissolveOrder16[size_t(k)] : DissolveOrder8[size_t(k)];
                         PatternPixels(to, Source.Row(row) + offset, count / 3, (W + offset / 3) & 3, order[size_t(row & 3)]);
                     });
        },
        [&] { Target.PutBitmap(X, Y, Source, dmNormal, Control); });
    return EndEffectSkip();
}
