/*
 * Builds the iris ring region and resets a canvas clip to the whole W x H area.
 */
#include "graphics/effect_regions.h"

#include <algorithm>

TRegion IrisRing(int32_t W, int32_t H, int64_t Outer, int64_t Inner, int32_t DX, int32_t DY) {
    const int32_t CX = W / 2, CY = H / 2, Most = W + H;
    // Radii are clamped to 0..W + H; if Inner is above Outer, the XOR still gives the band between
    // the circles.
    const int32_t R = int32_t(std::clamp<int64_t>(Outer, 0, Most)), Q = int32_t(std::clamp<int64_t>(Inner, 0, Most));
    const TRegion outer = CreateRoundRectRgn(CX - R, CY - R, CX + R, CY + R, 2 * R, 2 * R);
    const TRegion inner = CreateRoundRectRgn(CX - Q, CY - Q, CX + Q, CY + Q, 2 * Q, 2 * Q);
    TRegion ring;
    CombineRgn(ring, outer, inner, rgnXor);
    OffsetRgn(ring, DX, DY);
    return ring;
}

void TClipReset::Reset() {
    const TRegion all = CreateRectRgn(0, 0, Width, Height);
    Canvas.SelectClipRgn(&all);
}
