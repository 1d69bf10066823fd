#pragma once
#include <cstdint>
#include "graphics/canvas.h"
#include "graphics/region.h"

// The ring between the circles of radius R and Q around (CX, CY), moved by (DX, DY).
TRegion IrisRing(int32_t CX, int32_t CY, int32_t R, int32_t Q, int32_t DX, int32_t DY);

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
