#include "graphics/effect_regions.h"

TRegion IrisRing(int32_t CX, int32_t CY, int32_t R, int32_t Q, int32_t DX, int32_t DY) {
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
