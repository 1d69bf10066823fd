/*
 * Puts Source onto Target at (X, Y) using instant half-blends and keyed sprites, fade-ins,
 * cross-fades from the saved area, partial blends up to a percentage, and ordered-pattern
 * dissolves. Effects that run in steps give RunSteps a frame count and three callbacks: one
 * renders a frame into a work bitmap, one puts that frame on Target, and one puts the finished
 * Source when the effect is skipped. Every effect returns the result of EndEffectSkip. Most
 * effects put Source at once when Control is null, and NoTransitions zeroes their timing.
 */
#include "graphics/effect_kernels.h"
#include "graphics/effect_step.h"
#include "graphics/effect_tables.h"
#include "graphics/transition.h"

namespace {

// Limits Steps to 0..30, e.g. 45 becomes 30; the clamped value selects the FadeRamp row, and
// frames j run 0..Steps.
int32_t ClampSteps(int32_t Steps) { return Steps < 0 ? 0 : Steps > 30 ? 30 : Steps; }

// The target area at (X, Y) saved into a new bitmap of the source's size.
std::unique_ptr<TBitmapX> SaveArea(TBitmapX& Target, int32_t X, int32_t Y, int32_t W, int32_t H) {
    // The blank bitmap is created with colour 0, and the target area is then copied over it.
    std::unique_ptr<TBitmapX> old = TBitmapX::CreateBlank(W, H, 0, false);
    old->BlitCopy(0, 0, {X, Y, X + W, Y + H}, Target, false);
    return old;
}

// Blends row by row, 3 bytes per pixel, with Fraction coming from FadeRamp or from BlendPercent's
// step.
void Cross(TBitmapX& Work, TBitmapX& Old, const TBitmapX& Source, int32_t Fraction) {
    const int32_t bytes = 3 * Source.PixWidth;
    for (int32_t y = 0; y < Source.PixHeight; ++y) CrossBytes(Work.Row(y), Old.Row(y), Source.Row(y), bytes, Fraction);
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

// Steps + 1 frames run j = 0 to Steps; Steps 0 gives the single frame FadeRamp[0][0].
bool FadeIn(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
            TControl* Control) {
    if (Source.Empty()) return EndEffectSkip();
    if (!Control) return Target.PutBitmap(X, Y, Source, dmNormal, nullptr);
    if (NoTransitions()) Steps = Ms = 0;
    Steps = ClampSteps(Steps);
    const std::unique_ptr<TBitmapX> work = TBitmapX::CreateBlank(Source.PixWidth, Source.PixHeight, 0, false);
    const int32_t bytes = 3 * Source.PixWidth;
    RunSteps(
        Steps + 1, {.Ms = Ms},
        [&](int32_t j) {
            const int32_t t = FadeRamp[Steps][j];
            for (int32_t y = 0; y < Source.PixHeight; ++y) FadeBytes(work->Row(y), Source.Row(y), bytes, t);
        },
        [&](int32_t) { Target.PutBitmap(X, Y, *work, dmNormal, Control); },
        [&] { Target.PutBitmap(X, Y, Source, dmNormal, Control); });
    // After the closing delay, Source is put once more, so Target ends holding exactly Source
    // whatever the last frame drew.
    Delay(Ms, true);
    Target.PutBitmap(X, Y, Source, dmNormal, Control);
    return EndEffectSkip();
}

bool CrossFade(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
               TControl* Control) {
    if (Source.Empty()) return EndEffectSkip();
    if (!Control) return Target.PutBitmap(X, Y, Source, dmNormal, nullptr);
    if (NoTransitions()) Steps = Ms = 0;
    Steps = ClampSteps(Steps);
    // The area is saved before any drawing, so every frame blends from the original pixels.
    const std::unique_ptr<TBitmapX> old = SaveArea(Target, X, Y, Source.PixWidth, Source.PixHeight);
    const std::unique_ptr<TBitmapX> work = TBitmapX::CreateBlank(Source.PixWidth, Source.PixHeight, 0, false);
    RunSteps(
        Steps + 1, {.Ms = Ms}, [&](int32_t j) { Cross(*work, *old, Source, FadeRamp[Steps][j]); },
        [&](int32_t) { Target.PutBitmap(X, Y, *work, dmNormal, Control); },
        [&] { Target.PutBitmap(X, Y, Source, dmNormal, Control); });
    Delay(Ms, true);
    Target.PutBitmap(X, Y, Source, dmNormal, Control);
    return EndEffectSkip();
}

bool BlendPercent(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Percent, int32_t Ms,
                  bool SkipOdd, TControl* Control) {
    // Percent 2 or below draws nothing. The blend level is n = Percent * 31 / 100, so 50 gives 15.
    // At 100, n is 31, which hands over to a full CrossFade that uses Percent as its step count,
    // clamped there to 30.
    if (Percent <= 2 || Source.Empty()) return EndEffectSkip();
    const int64_t n = int64_t(Percent) * 31 / 100;
    if (n >= 31) return CrossFade(Target, X, Y, Source, Percent, Ms, Control);
    if (NoTransitions()) Ms = 0;
    const std::unique_ptr<TBitmapX> work = TBitmapX::CreateBlank(Source.PixWidth, Source.PixHeight, 0, false);
    const std::unique_ptr<TBitmapX> old = SaveArea(Target, X, Y, Source.PixWidth, Source.PixHeight);
    // With Ms above 0, levels 0 to n are shown; with Ms 0, only level n. SkipOdd drops odd levels
    // except the last, so n = 7 shows 0, 2, 4, 6 and 7. Unlike the other effects, this runs even
    // with a null Control.
    for (int32_t i = Ms > 0 ? 0 : int32_t(n); i <= n; ++i) {
        if (SkipOdd && i % 2 != 0 && i != n) continue;
        const int32_t slot = StartTimer(Ms);
        Cross(*work, *old, Source, i);
        Target.PutBitmap(X, Y, *work, dmNormal, Control);
        WaitTimer(slot, Control != nullptr);
    }
    return EndEffectSkip();
}

bool PatternDissolve(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                     TControl* Control) {
    if (Source.Empty()) return EndEffectSkip();
    if (!Control) return Target.PutBitmap(X, Y, Source, dmNormal, nullptr);
    if (NoTransitions()) Ms = 0;
    const int32_t W = Source.PixWidth;
    const std::unique_ptr<TBitmapX> work = SaveArea(Target, X, Y, W, Source.PixHeight);
    // Steps 9 or more selects the 16-stage order table, otherwise the 8-stage one. The mask is
    // chosen by y & 3, so the pattern repeats every 4 rows, and W & 3 passes the row's leftover
    // pixels.
    const bool fine = Steps >= 9;
    RunSteps(
        fine ? 16 : 8, {.Ms = Ms},
        [&](int32_t k) {
            for (int32_t y = 0; y < Source.PixHeight; ++y) {
                const auto& mask = fine ? DissolveOrder16[size_t(k)][size_t(y & 3)] : DissolveOrder8[size_t(k)][size_t(y & 3)];
                PatternPixels(work->Row(y), Source.Row(y), W, W & 3, mask);
            }
        },
        [&](int32_t) { Target.PutBitmap(X, Y, *work, dmNormal, Control); },
        [&] { Target.PutBitmap(X, Y, Source, dmNormal, Control); });
    return EndEffectSkip();
}
