/*
 * Copies a whole source picture onto this one at (X, Y), choosing the blit by draw mode;
 * PutBitmapToForm also copies it onto a form canvas. Both end by calling EndEffectSkip and return
 * its result.
 */
#include "base/effect_skip.h"
#include "graphics/core/bitmap.h"
#include "graphics/core/canvas.h"

bool TBitmapX::PutBitmap(int32_t X, int32_t Y, const TBitmapX& Source, TDrawMode Mode, TControl* Control) {
    if (!Source.Empty()) {
        const TRect R = Source.BoundsRect;
        switch (Mode) {
            case dmAdd: BlitAdd(X, Y, R, Source); break;
            case dmMultiply: BlitMultiply(X, Y, R, Source); break;
            case dmInvert: BlitInvert(X, Y, R, Source); break;
            case dmXor: BlitXor(X, Y, R, Source); break;
            case dmAverage: BlitAverage(X, Y, R, Source); break;
            case dmAlphaFull: BlitAlphaOpacity(X, Y, R, Source, 100, false); break;
            case dmAlphaInvert: BlitAlphaInvert(X, Y, R, Source, false); break;
            // Any mode without its own case, dmNormal included, copies the pixels unchanged.
            default: BlitCopy(X, Y, R, Source, false); break;
        }
        if (Control) Control->Repaint();
    }
    return EndEffectSkip();
}

bool TBitmapX::PutBitmapToForm(int32_t X, int32_t Y, TCanvas& FormCanvas, TBitmapX& Source) {
    BlitCopy(X, Y, Source.BoundsRect, Source, false);
    const TRect R = Source.BoundsRect;
    // The form gets the source rectangle shifted by (X, Y), taken from the source's canvas rather
    // than from this picture.
    FormCanvas.CopyRect({R.Left + X, R.Top + Y, R.Right + X, R.Bottom + Y}, Source.Canvas(), R);
    return EndEffectSkip();
}
