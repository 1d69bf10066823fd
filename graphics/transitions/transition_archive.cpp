/*
 * Loads a named picture from the archive and shows it with a transition. The whole-picture variant
 * handles the blends, the put modes and the plain put itself, and hands the animated values to the
 * dispatch. The rectangle variant passes the loaded picture to Transition, which clips and
 * dispatches.
 */
#include "base/archive.h"
#include "graphics/effects/effect_step.h"
#include "graphics/transitions/transition.h"
#include "graphics/transitions/transition_dispatch.h"

void TransitionFromArchive(TBitmapX& Target, int32_t X, int32_t Y, TSAF& Archive, const std::string& Name,
                           TTransition Effect, int32_t Steps, int32_t Ms, TControl* Control) {
    const std::unique_ptr<TBitmapX> source = TBitmapX::CreateFromArchive(&Archive, Name);
    // An empty picture only closes the skip window.
    if (source->Empty()) {
        EndEffectSkip();
        return;
    }
    switch (Effect) {
        case trBlendPercent:
            BlendPercent(Target, X, Y, *source, Steps, Ms, true, Control);
            EndEffectSkip();
            return;
        case trHalfBlend:
            PutHalfBlend(Target, X, Y, *source, Control);
            EndEffectSkip();
            return;
        // These four go through PutBitmap with the matching mode, with no timer and no
        // EndEffectSkip call here.
        case trAdd: Target.PutBitmap(X, Y, *source, dmAdd, Control); return;
        case trXor: Target.PutBitmap(X, Y, *source, dmXor, Control); return;
        case trMultiply: Target.PutBitmap(X, Y, *source, dmMultiply, Control); return;
        case trInvert: Target.PutBitmap(X, Y, *source, dmInvert, Control); return;
        default: break;
    }
    if (!Control || NoTransitions() || Steps <= 0 || Effect == trNone) {
        Target.PutBitmap(X, Y, *source, dmNormal, Control);
        return;
    }
    if (RunTransitionEffect(Target, X, Y, *source, Effect, Steps, Ms, Control)) return;
    // A value with no effect method is put plainly, then the timer started for Ms is waited on.
    const int32_t slot = StartTimer(Ms);
    Target.PutBitmap(X, Y, *source, dmNormal, Control);
    WaitTimer(slot, true);
}

void TransitionFromArchiveRect(TBitmapX& Target, int32_t X, int32_t Y, const TRect& SourceRect, TSAF& Archive,
                               const std::string& Name, TTransition Effect, int32_t Steps, int32_t Ms,
                               TControl* Control) {
    const std::unique_ptr<TBitmapX> source = TBitmapX::CreateFromArchive(&Archive, Name);
    Transition(Target, X, Y, SourceRect, *source, Effect, Steps, Ms, Control);
}
