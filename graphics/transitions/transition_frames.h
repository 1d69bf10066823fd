#pragma once
#include <cstdint>
#include <memory>
#include "graphics/core/bitmap.h"
#include "graphics/effects/effect_geometry.h"
#include "graphics/effects/effect_step.h"
#include "graphics/effects/scratch_bitmap.h"

// Copies the part R of the source to the same place of the area at (X, Y).
inline void CopyPart(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, const TRect& R) {
    Target.BlitCopy(Shifted(X, R.Left), Shifted(Y, R.Top), R, Source, false);
}

// The part of the W x H area at (X, Y) that lies on the target, in target coordinates.
inline TRect ShownPart(const TBitmapX& Target, int32_t X, int32_t Y, int32_t W, int32_t H) {
    return Clipped(AreaAt(X, Y, W, H), {0, 0, Target.PixWidth, Target.PixHeight});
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
