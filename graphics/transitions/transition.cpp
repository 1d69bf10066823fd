#include "graphics/transitions/transition.h"

#include "graphics/effects/effect_geometry.h"
#include "graphics/effects/effect_step.h"
#include "graphics/effects/scratch_bitmap.h"
#include "graphics/transitions/transition_dispatch.h"

bool Transition(TBitmapX& Target, int32_t X, int32_t Y, const TRect& SourceRect, const TBitmapX& Source,
                TTransition Effect, int32_t Steps, int32_t Ms, TControl* Control) {
    // An empty source draws nothing and leaves the skip window as it is.
    if (Source.Empty()) return true;
    // Only the part inside the source is drawn, where it would have landed.
    const TRect part = Clipped(SourceRect, {0, 0, Source.PixWidth, Source.PixHeight});
    if (IsEmpty(part)) return EndEffectSkip();
    X = Shifted(X, int64_t(part.Left) - SourceRect.Left);
    Y = Shifted(Y, int64_t(part.Top) - SourceRect.Top);
    const bool plain = !Control || NoTransitions() || Steps <= 0;
    if (Effect == trNone && plain) {
        Target.BlitCopy(X, Y, part, Source, false);
        RepaintControl(Control);
        return EndEffectSkip();
    }
    if (Effect == trAdd || Effect == trMultiply || Effect == trInvert) {
        if (Effect == trAdd) Target.BlitAdd(X, Y, part, Source);
        if (Effect == trMultiply) Target.BlitMultiply(X, Y, part, Source);
        if (Effect == trInvert) Target.BlitInvert(X, Y, part, Source);
        RepaintControl(Control);
        return EndEffectSkip();
    }
    if (BlendOnPart(Target, X, Y, Source, part, Effect, Steps, Ms, Control)) return EndEffectSkip();
    // Another whole picture is read as it is by the effects that only read it; the rest
    // run on a copy of the part.
    if (&Source != &Target && part == Source.BoundsRect &&
        RunReadingEffect(Target, X, Y, Source, Effect, Steps, Ms, Control))
        return EndEffectSkip();
    const TScratchBitmap copy(part.Right - part.Left, part.Bottom - part.Top);
    copy->BlitCopy(0, 0, part, Source, false);
    if (Effect == trBlendPercent) {
        BlendPercent(Target, X, Y, *copy, Steps, Ms, true, Control);
    } else if (Effect == trHalfBlend) {
        PutHalfBlend(Target, X, Y, *copy, Control);
    } else if (!RunTransitionEffect(Target, X, Y, *copy, Effect, Steps, Ms, Control)) {
        const int32_t slot = StartTimer(Ms);
        Target.BlitCopy(X, Y, part, Source, false);
        RepaintControl(Control);
        WaitTimer(slot, true);
    }
    return EndEffectSkip();
}
