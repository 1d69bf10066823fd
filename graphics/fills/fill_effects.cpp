/*
 * Maps a TFillEffect value to the routine that animates it over the bitmap's whole rectangle,
 * passing Steps, Ms and Colour through, with the line fill as the fallback.
 */
#include "graphics/fills/fill_effects.h"

#include "graphics/effects/effect_step.h"

void FillEffect(TBitmapX& Bitmap, TFillEffect Effect, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control) {
    const TRect R = {0, 0, Bitmap.PixWidth, Bitmap.PixHeight};
    // FillLines fills at once here, since it too drops to a plain fill without a control or with
    // transitions off.
    if (!Control || NoTransitions()) {
        FillLines(Bitmap, R, Steps, Ms, Colour, Control);
        return;
    }
    switch (Effect) {
        case feFadeOut: FadeOut(Bitmap, R, Steps, Ms, Control); break;
        case feFadeToWhite: FadeToWhite(Bitmap, R, Steps, Ms, Control); break;
        case feRandomBlocks: FillRandomBlocks(Bitmap, R, Steps, Ms, Colour, Control); break;
        // Two passes: each block is tinted twice, then filled.
        case feBlockDissolve: FillBlockDissolve(Bitmap, R, Steps, Ms, Colour, 2, Control); break;
        case feDiagonalDarken: DarkenDiagonals(Bitmap, R, Steps, Ms, Control); break;
        case fePatternToBlack: FillPattern(Bitmap, R, Steps, Ms, Control); break;
        case feBlindsLeft: FillBlindsLeft(Bitmap, R, Steps, Ms, Colour, Control); break;
        case feBlindsRight: FillBlindsRight(Bitmap, R, Steps, Ms, Colour, Control); break;
        case feBlindsDown: FillBlindsDown(Bitmap, R, Steps, Ms, Colour, Control); break;
        case feBlindsUp: FillBlindsUp(Bitmap, R, Steps, Ms, Colour, Control); break;
        case feRandomRows: FillRandomRows(Bitmap, R, Steps, Ms, Colour, Control); break;
        case feRandomColumns: FillRandomColumns(Bitmap, R, Steps, Ms, Colour, Control); break;
        case feFromCentre: FillFromCentre(Bitmap, R, Steps, Ms, Colour, Control); break;
        case feIrisOpen: FillIrisOpen(Bitmap, R, Steps, Ms, Colour, Control); break;
        // LastRing 1 ends on ring 1, the centre disc, without the empty extra frame that 0 would
        // add.
        case feIrisClose: FillIrisClose(Bitmap, R, Steps, Ms, Colour, 1, Control); break;
        case feShards: FillShards(Bitmap, R, Ms, Colour, Control); break;
        // Also reached by feLines and by values such as 6 that name no effect.
        default: FillLines(Bitmap, R, Steps, Ms, Colour, Control); break;
    }
}
