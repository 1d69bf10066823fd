#pragma once
#include <cstdint>
#include "graphics/core/bitmap.h"
#include "graphics/effects/effect_geometry.h"
#include "graphics/effects/effect_step.h"

// Without a control an effect is a plain fill of R: fills it and says so.
inline bool FilledAtOnce(TBitmapX& Bitmap, const TRect& R, TColor Colour, TControl* Control) {
    if (Control) return false;
    Bitmap.FillRect(R, Colour, nullptr);
    return true;
}

// Fills a rectangle of area coordinates, kept inside R, when anything is left of it.
inline void FillPart(TBitmapX& Bitmap, const TRect& R, const TRect& Part, TColor Colour) {
    const TRect r = Clipped(Moved(Part, R.Left, R.Top), R);
    if (!IsEmpty(r)) Bitmap.FillRect(r, Colour, nullptr);
}

// Frames drawn by Draw(k), the control shown after each; a skip fills the whole of R
// with Colour.
template <class DrawFn>
void FilledSteps(TBitmapX& Bitmap, const TRect& R, TColor Colour, int32_t Frames, int32_t Ms, TControl* Control,
                 DrawFn Draw) {
    RunSteps(
        Frames, {.Ms = Ms}, Draw, [&](int32_t) { RepaintControl(Control); },
        [&] { Bitmap.FillRectEx(R, Colour, false, Control); });
}
