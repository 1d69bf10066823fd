#pragma once
#include <cstdint>
#include "graphics/bitmap.h"
#include "graphics/effect_step.h"

// Copies the part R of the source to the same place of the area at (X, Y).
inline void CopyPart(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, const TRect& R) {
    Target.BlitCopy(X + R.Left, Y + R.Top, R, Source, false);
}

// Frames drawn by Draw(k), each shown; a skip puts the whole source.
template <class DrawFn>
bool ShownFrames(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Frames, int32_t Ms,
                 TControl* Control, DrawFn Draw) {
    if (NoTransitions()) Ms = 0;
    RunSteps(
        Frames, {.Ms = Ms}, Draw, [&](int32_t) { RepaintControl(Control); },
        [&] { Target.PutBitmap(X, Y, Source, dmNormal, Control); });
    return EndEffectSkip();
}

// Frames drawn by Draw(k), shown only where Shown(k) holds and once at the end; a skip
// puts the whole source without showing it.
template <class DrawFn, class ShownFn>
bool SparseFrames(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Frames, int32_t Ms,
                  TControl* Control, DrawFn Draw, ShownFn Shown) {
    if (NoTransitions()) Ms = 0;
    RunSteps(
        Frames, {.Ms = Ms}, Draw,
        [&](int32_t k) {
            if (Shown(k)) RepaintControl(Control);
        },
        [&] { Target.PutBitmap(X, Y, Source, dmNormal, nullptr); });
    RepaintControl(Control);
    return EndEffectSkip();
}
