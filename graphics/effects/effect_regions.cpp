#include "graphics/effects/effect_regions.h"

#include <algorithm>

void IrisRing(int32_t W, int32_t H, int64_t Outer, int64_t Inner, int32_t DX, int32_t DY, TRegion& Out) {
    const int32_t CX = W / 2, CY = H / 2, Most = W + H;
    const int32_t R = int32_t(std::clamp<int64_t>(Outer, 0, Most)), Q = int32_t(std::clamp<int64_t>(Inner, 0, Most));
    const TRoundRectRows outer(CX - R, CY - R, CX + R, CY + R, 2 * R, 2 * R);
    const TRoundRectRows inner(CX - Q, CY - Q, CX + Q, CY + Q, 2 * Q, 2 * Q);
    const int32_t M = std::max(R, Q);
    // Each row holds one span of each circle; their exclusive or is the span between
    // the first two of the four ends and the span between the last two.
    Out.StartRows(CY - M);
    for (int32_t y = CY - M; y < CY + M; ++y) {
        const TSpan a = outer.Row(y), b = inner.Row(y);
        const bool HasA = R > 0 && a.X0 < a.X1, HasB = Q > 0 && b.X0 < b.X1;
        if (HasA != HasB) {
            const TSpan& s = HasA ? a : b;
            Out.AddSpan(s.X0, s.X1);
        } else if (HasA) {
            int32_t e[4] = {a.X0, a.X1, b.X0, b.X1};
            std::sort(e, e + 4);
            Out.AddSpan(e[0], e[1]);
            Out.AddSpan(e[2], e[3]);
        }
        Out.EndRow();
    }
    Out.FinishRows();
    Out.Offset(DX, DY);
}

void TClipReset::Reset() {
    const TRegion all = CreateRectRgn(0, 0, Width, Height);
    Canvas.SelectClipRgn(&all);
}
