/*
 * Blends a source picture into this one through the source's alpha plane. BlitAlphaOpacity and
 * BlitAlphaInvert each pick a band from alpha_kernels and pass it to BlitAlphaBands.
 * BlitAlphaBands clips with ClipBlit, may copy the alpha bytes, and hands AlphaRow each
 * destination row, its source row and the matching run of alpha bytes.
 */
#include "graphics/core/bitmap.h"
#include "graphics/kernels/alpha_kernels.h"

using namespace alpha_kernels;

void TBitmapX::BlitAlphaBands(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, int Band,
                              bool CopyAlpha) {
    // A source without an alpha plane draws nothing. Clipping comes first, so both the alpha copy
    // and the rows use the clipped position.
    if (!Source.HasAlpha || !ClipBlit(X, Y, SrcRect, Source)) return;
    if (CopyAlpha) CopyAlphaFrom(X, Y, SrcRect, Source);
    const int32_t w = SrcRect.Right - SrcRect.Left;
    // Bottom row first, as the other blits between two pictures go.
    const int32_t h = SrcRect.Bottom - SrcRect.Top;
    for (int32_t k = 0; k < h; ++k) {
        const int32_t j = &Source == this ? k : h - 1 - k;
        const uint8_t* A = Source.AlphaPlane.data() + static_cast<size_t>(SrcRect.Top + j) * Source.PixWidth +
                           SrcRect.Left;
        AlphaRow(TBand(Band), Rows[Y + j] + 3 * X, Source.Rows[SrcRect.Top + j] + 3 * SrcRect.Left, A, w);
    }
}

void TBitmapX::BlitAlphaOpacity(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, int32_t Opacity,
                                bool CopyAlpha) {
    if (Opacity < 12) return;
    // For example, Opacity 100 gives bnFull, 70 gives bnHigh, 40 gives bnMiddle and 20 gives
    // bnLow.
    const TBand Band = Opacity >= 89 ? bnFull : Opacity >= 65 ? bnHigh : Opacity >= 38 ? bnMiddle : bnLow;
    BlitAlphaBands(X, Y, SrcRect, Source, Band, CopyAlpha);
}

void TBitmapX::BlitAlphaInvert(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, bool CopyAlpha) {
    BlitAlphaBands(X, Y, SrcRect, Source, bnInvert, CopyAlpha);
}
