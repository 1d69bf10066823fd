#pragma once
#include <cstdint>
#include "graphics/core/canvas.h"
#include "graphics/effects/effect_step.h"
#include "graphics/core/region.h"

// The ring between the circles of radius R and Q around the centre (W div 2, H div 2) of
// a W x H area, moved by (DX, DY), made in Out. Radii past W + H cover the whole area
// alike and are taken as W + H.
void IrisRing(int32_t W, int32_t H, int64_t R, int64_t Q, int32_t DX, int32_t DY, TRegion& Out);

// Selects the rectangle (0, 0, Width, Height) as the canvas's clip when it goes out of
// scope, on every path.
class TClipReset {
public:
    TClipReset(TCanvas& Canvas, int32_t Width, int32_t Height) : Canvas(Canvas), Width(Width), Height(Height) {}
    ~TClipReset() { Reset(); }
    TClipReset(const TClipReset&) = delete;
    TClipReset& operator=(const TClipReset&) = delete;
    void Reset();

private:
    TCanvas& Canvas;
    int32_t Width, Height;
};

// Frames drawn by Draw(k) through clip regions, the control shown after each; the clip
// is put back before a skip draws the end result with Whole(), and at the end.
template <class DrawFn, class WholeFn>
void ClippedSteps(TClipReset& Reset, int32_t Frames, const TStepRules& Rules, TControl* Control, DrawFn Draw,
                  WholeFn Whole) {
    RunSteps(
        Frames, Rules, Draw, [&](int32_t) { RepaintControl(Control); },
        [&] {
            Reset.Reset();
            Whole();
        });
    Reset.Reset();
}
