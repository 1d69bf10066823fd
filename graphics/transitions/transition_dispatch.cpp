/*
 * Maps a transition value to its effect method. RunTransitionEffect handles the two effects that
 * take a writable source, iris and shards, and passes any other value to RunReadingEffect, which
 * covers the effects that only read theirs. Both return true once a method has been called,
 * whatever that method returned. They return false for a value with no method here, leaving the
 * fallback to the caller.
 */
#include "graphics/transitions/transition_dispatch.h"

bool RunTransitionEffect(TBitmapX& Target, int32_t X, int32_t Y, TBitmapX& Source, TTransition Effect,
                         int32_t Steps, int32_t Ms, TControl* Control) {
    switch (Effect) {
        // Source is written to here: Transition passes its scratch copy of the part, and the
        // archive method passes its own loaded picture.
        case trIris: Iris(Target, X, Y, Source, Steps, Ms, Control); return true;
        case trShards: Shards(Target, X, Y, Source, Ms, Control); return true;
        default: return RunReadingEffect(Target, X, Y, Source, Effect, Steps, Ms, Control);
    }
}

bool RunReadingEffect(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, TTransition Effect,
                      int32_t Steps, int32_t Ms, TControl* Control) {
    switch (Effect) {
        // From Transition, this case is reached only when the source is the target itself, on its
        // copy; otherwise BlendOnPart has already run the fade on the part.
        case trFadeIn: FadeIn(Target, X, Y, Source, Steps, Ms, Control); break;
        case trColumns: SpacedColumns(Target, X, Y, Source, Steps, Ms, Control); break;
        case trPatternDissolve: PatternDissolve(Target, X, Y, Source, Steps, Ms, Control); break;
        case trRandomBlocks: RandomBlocks(Target, X, Y, Source, Steps, Ms, Control); break;
        // Steps becomes the block size, with two passes.
        case trBlockDissolve: BlockDissolve(Target, X, Y, Source, Steps, Ms, 2, Control); break;
        case trDiagonalBlend: DiagonalBlend(Target, X, Y, Source, Steps, Ms, Control); break;
        case trBlindsRight: BlindsRight(Target, X, Y, Source, Steps, Ms, Control); break;
        case trBlindsLeft: BlindsLeft(Target, X, Y, Source, Steps, Ms, Control); break;
        case trBlindsDown: BlindsDown(Target, X, Y, Source, Steps, Ms, Control); break;
        case trBlindsRowsOut: BlindsRowsOut(Target, X, Y, Source, Steps, Ms, Control); break;
        case trBlindsUp: BlindsUp(Target, X, Y, Source, Steps, Ms, Control); break;
        case trBlindsColumnsIn: BlindsColumnsIn(Target, X, Y, Source, Steps, Ms, Control); break;
        case trBlindsRowsIn: BlindsRowsIn(Target, X, Y, Source, Steps, Ms, Control); break;
        case trRandomRows: RandomRows(Target, X, Y, Source, Steps, Ms, Control); break;
        case trRandomColumns: RandomColumns(Target, X, Y, Source, Steps, Ms, Control); break;
        case trBandsInterleave: BandsInterleave(Target, X, Y, Source, Steps, Ms, Control); break;
        case trBandsTwoPass: BandsTwoPass(Target, X, Y, Source, Steps, Ms, Control); break;
        case trCrossFade: CrossFade(Target, X, Y, Source, Steps, Ms, Control); break;
        case trFromCentre: ColumnsFromCentre(Target, X, Y, Source, Steps, Ms, Control); break;
        case trStretchFromCentre: StretchFromCentre(Target, X, Y, Source, Steps, Ms, Control); break;
        case trStretchFromLeft: StretchFromLeft(Target, X, Y, Source, Steps, Ms, Control); break;
        case trStretchFromRight: StretchFromRight(Target, X, Y, Source, Steps, Ms, Control); break;
        // Steps is the line spacing for trRows, as for trColumns.
        case trRows: SpacedRows(Target, X, Y, Source, Steps, Ms, Control); break;
        case trBlendColumns: BlendColumns(Target, X, Y, Source, Steps, Ms, Control); break;
        case trBlendRows: BlendRows(Target, X, Y, Source, Steps, Ms, Control); break;
        case trSlideFromLeft: SlideFromLeft(Target, X, Y, Source, Steps, Ms, Control); break;
        case trSlideFromRight: SlideFromRight(Target, X, Y, Source, Steps, Ms, Control); break;
        case trSlideFromTop: SlideFromTop(Target, X, Y, Source, Steps, Ms, Control); break;
        case trSlideFromBottom: SlideFromBottom(Target, X, Y, Source, Steps, Ms, Control); break;
        // Iris and shards also return false here. Transition calls this directly on the caller's
        // picture, so for them it goes on to copy the part and run them through
        // RunTransitionEffect.
        default: return false;
    }
    return true;
}
