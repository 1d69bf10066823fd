/*
 * Copies rectangles between 24-bit pictures (3 bytes a pixel) with per-mode pixel rules. Every
 * mode except BlitDouble goes through BlitRows. BlitRows clips the destination position and source
 * rectangle with ClipBlit and optionally copies the alpha plane for the same area. It then hands
 * each row's destination and source pointers and pixel count to a row operation. Row operations
 * either treat all bytes alike (Bytewise, sixteen at a time) or skip colour-key source pixels
 * (Keyed, BlitKeyed). BlitDouble has its own clip for the 2 by 2 enlargement and draws whole
 * blocks.
 */
#include <algorithm>
#include <cstring>
#include "graphics/bitmap.h"

// Narrows SrcRect to the source picture and to this picture, moving (X, Y) with its left and top
// edges; false when nothing is left. Example: X = -3, source columns 0 to 10, destination width
// 100 gives x = 0, SrcRect.Left = 3 and seven pixels copied.
bool TBitmapX::ClipBlit(int32_t& X, int32_t& Y, TRect& SrcRect, const TBitmapX& Source) const {
    // 64-bit arithmetic so that no position near the limits of int32 overflows.
    int64_t x = X, y = Y, L = SrcRect.Left, T = SrcRect.Top;
    int64_t R = std::min<int64_t>(SrcRect.Right, Source.PixWidth);
    int64_t B = std::min<int64_t>(SrcRect.Bottom, Source.PixHeight);
    // A negative source edge shifts the destination by the same amount, so the pixels that remain
    // keep their positions.
    if (L < 0) { x -= L; L = 0; }
    if (T < 0) { y -= T; T = 0; }
    int64_t w = R - L, h = B - T;
    if (w <= 0 || h <= 0) return false;
    const int64_t W = PixWidth, H = PixHeight;
    // This is the fully-inside test; otherwise each edge is trimmed. A rectangle that exactly
    // meets the right or bottom edge fails the strict test but is trimmed by zero.
    if (!(x >= 0 && y >= 0 && x + w < W && y + h < H)) {
        if (y + h <= 0 || x + w <= 0 || y >= H || x >= W) return false;
        if (x < 0) { L -= x; x = 0; w = R - L; }
        if (x + w > W) R -= x + w - W;
        if (y < 0) { T -= y; y = 0; h = B - T; }
        if (y + h > H) B -= y + h - H;
    }
    X = static_cast<int32_t>(x);
    Y = static_cast<int32_t>(y);
    SrcRect = {static_cast<int32_t>(L), static_cast<int32_t>(T), static_cast<int32_t>(R), static_cast<int32_t>(B)};
    return true;
}

// Clips for the 2 by 2 enlargement: source pixel (i, j) of the rectangle covers the
// destination block at (X + 2i, Y + 2j). On True, SrcRect holds the source pixels whose
// blocks touch the destination and (X, Y) the block of its top-left pixel, which may start
// one pixel left of or above the destination when the position was odd and negative.
bool TBitmapX::ClipBlitDouble(int32_t& X, int32_t& Y, TRect& SrcRect, const TBitmapX& Source) const {
    int64_t x = X, y = Y, L = SrcRect.Left, T = SrcRect.Top;
    int64_t R = std::min<int64_t>(SrcRect.Right, Source.PixWidth);
    int64_t B = std::min<int64_t>(SrcRect.Bottom, Source.PixHeight);
    // One source pixel spans two destination pixels, so a negative source edge moves the
    // destination twice as far.
    if (L < 0) { x -= 2 * L; L = 0; }
    if (T < 0) { y -= 2 * T; T = 0; }
    if (R - L <= 0 || B - T <= 0) return false;
    const int64_t W = PixWidth, H = PixHeight;
    if (y + 2 * (B - T) <= 0 || x + 2 * (R - L) <= 0 || y >= H || x >= W) return false;
    // (-x) / 2 whole source pixels lie off the edge and are dropped. For x = -5, L grows by 2 and
    // x becomes -1.
    if (x < 0) { L += (-x) / 2; x += 2 * ((-x) / 2); }
    if (y < 0) { T += (-y) / 2; y += 2 * ((-y) / 2); }
    // (W - x + 1) / 2 source pixels still touch the destination, rounding up for a half block. For
    // W = 9 and x = 0 it gives 5, the last one covering columns 8 and 9.
    R = std::min(R, L + (W - x + 1) / 2);
    B = std::min(B, T + (H - y + 1) / 2);
    X = static_cast<int32_t>(x);
    Y = static_cast<int32_t>(y);
    SrcRect = {static_cast<int32_t>(L), static_cast<int32_t>(T), static_cast<int32_t>(R), static_cast<int32_t>(B)};
    return true;
}

// Expects an area already clipped by ClipBlit. It copies the source alpha rows or, where the
// source has no alpha plane, fills with 255. It does nothing when this picture has no alpha plane.
void TBitmapX::CopyAlphaFrom(int32_t X, int32_t Y, const TRect& SrcRect, const TBitmapX& Source) {
    if (!HasAlpha) return;
    const int32_t w = SrcRect.Right - SrcRect.Left, h = SrcRect.Bottom - SrcRect.Top;
    const bool Upwards = &Source == this && Y > SrcRect.Top;
    for (int32_t k = 0; k < h; ++k) {
        const int32_t j = Upwards ? h - 1 - k : k;
        uint8_t* D = AlphaPlane.data() + static_cast<size_t>(Y + j) * PixWidth + X;
        if (Source.HasAlpha)
            std::memmove(D, Source.AlphaPlane.data() + static_cast<size_t>(SrcRect.Top + j) * Source.PixWidth +
                                SrcRect.Left, w);
        else
            std::memset(D, 255, w);
    }
}

// Op is called once per clipped row with destination and source byte pointers (3 bytes a pixel)
// and the row's pixel count.
template <class RowOp>
void TBitmapX::BlitRows(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, bool CopyAlpha, RowOp Op) {
    if (!ClipBlit(X, Y, SrcRect, Source)) return;
    if (CopyAlpha) CopyAlphaFrom(X, Y, SrcRect, Source);
    const int32_t w = SrcRect.Right - SrcRect.Left, h = SrcRect.Bottom - SrcRect.Top;
    // A copy within one picture walks upwards when it moves rows down, so no row is read after it was written.
    const bool Upwards = &Source == this && Y > SrcRect.Top;
    for (int32_t k = 0; k < h; ++k) {
        const int32_t j = Upwards ? h - 1 - k : k;
        Op(Rows[Y + j] + 3 * X, Source.Rows[SrcRect.Top + j] + 3 * SrcRect.Left, w);
    }
}

void TBitmapX::BlitCopy(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, bool CopyAlpha) {
    BlitRows(X, Y, SrcRect, Source, CopyAlpha,
             [](uint8_t* D, const uint8_t* S, int32_t w) { std::memmove(D, S, size_t(w) * 3); });
}

namespace {

// Sixteen bytes at a time; the rule is written once and applied to vectors and to the tail bytes.
using TBytes16 = uint8_t __attribute__((vector_size(16)));

// Shifts on a byte vector act on each byte, so no bits cross into a neighbour. The memcpy loads
// need no alignment.
template <class Rule>
auto Bytewise(Rule R) {
    return [R](uint8_t* D, const uint8_t* S, int32_t w) {
        const size_t n = size_t(w) * 3;
        size_t i = 0;
        for (; i + 16 <= n; i += 16) {
            TBytes16 s, d;
            std::memcpy(&s, S + i, 16);
            std::memcpy(&d, D + i, 16);
            d = R(s, d);
            std::memcpy(D + i, &d, 16);
        }
        // Bytes left over when 3w is not a multiple of 16: for w = 7, n = 21 gives one vector and
        // five single bytes.
        for (; i < n; ++i) D[i] = R(S[i], D[i]);
    };
}


// Applies Rule to every channel of every source pixel that is not the colour key.
template <class Rule>
auto Keyed(Rule R) {
    return [R](uint8_t* D, const uint8_t* S, int32_t w) {
        for (int32_t i = 0; i < w; ++i, D += 3, S += 3) {
            if (IsKeyPixel(S)) continue;
            D[0] = R(S[0], D[0]);
            D[1] = R(S[1], D[1]);
            D[2] = R(S[2], D[2]);
        }
    };
}

}  // namespace

void TBitmapX::BlitHalf(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, bool CopyAlpha) {
    // Each half is rounded down: s = 255 and d = 255 give 254.
    BlitRows(X, Y, SrcRect, Source, CopyAlpha, Bytewise([](auto s, auto d) { return (s >> 1) + (d >> 1); }));
}

void TBitmapX::BlitQuarter(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, bool CopyAlpha) {
    // A quarter of the source plus three quarters of the destination, each term rounded down: s =
    // 200, d = 100 gives 50 + 50 + 25 = 125.
    BlitRows(X, Y, SrcRect, Source, CopyAlpha,
             Bytewise([](auto s, auto d) { return (s >> 2) + (d >> 1) + (d >> 2); }));
}

void TBitmapX::BlitKeyed(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source) {
    // Copies each run of pixels between key pixels as one block.
    BlitRows(X, Y, SrcRect, Source, false, [](uint8_t* D, const uint8_t* S, int32_t w) {
        int32_t i = 0;
        while (i < w) {
            while (i < w && IsKeyPixel(S + 3 * i)) ++i;
            int32_t j = i;
            while (j < w && !IsKeyPixel(S + 3 * j)) ++j;
            std::memmove(D + 3 * i, S + 3 * i, size_t(j - i) * 3);
            i = j;
        }
    });
}

void TBitmapX::BlitAverage(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source) {
    BlitRows(X, Y, SrcRect, Source, false,
             Keyed([](uint8_t s, uint8_t d) { return uint8_t((s >> 1) + (d >> 1)); }));
}

void TBitmapX::BlitAdd(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source) {
    BlitRows(X, Y, SrcRect, Source, false,
             Keyed([](uint8_t s, uint8_t d) { return uint8_t(std::min(s + d, 255)); }));
}

void TBitmapX::BlitXor(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source) {
    BlitRows(X, Y, SrcRect, Source, false, Keyed([](uint8_t s, uint8_t d) { return uint8_t(d ^ s); }));
}

void TBitmapX::BlitMultiply(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source) {
    // Dividing by 256 means 255 with 255 gives 254.
    BlitRows(X, Y, SrcRect, Source, false, Keyed([](uint8_t s, uint8_t d) { return uint8_t((s * d) >> 8); }));
}

void TBitmapX::BlitInvert(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source) {
    // The destination is ignored; each non-key pixel becomes the inverted source.
    BlitRows(X, Y, SrcRect, Source, false, Keyed([](uint8_t s, uint8_t) { return uint8_t(255 - s); }));
}

// Each non-key source pixel becomes a 2 by 2 block. The per-pixel bounds checks drop the halves of
// edge blocks that ClipBlitDouble lets through. The alpha plane is not touched.
void TBitmapX::BlitDouble(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source) {
    if (!ClipBlitDouble(X, Y, SrcRect, Source)) return;
    for (int32_t j = SrcRect.Top; j < SrcRect.Bottom; ++j) {
        const uint8_t* S = Source.Rows[j] + 3 * SrcRect.Left;
        for (int32_t i = SrcRect.Left; i < SrcRect.Right; ++i, S += 3) {
            if (IsKeyPixel(S)) continue;
            const int32_t bx = X + 2 * (i - SrcRect.Left), by = Y + 2 * (j - SrcRect.Top);
            for (int32_t dy = by; dy < by + 2; ++dy) {
                if (dy < 0 || dy >= PixHeight) continue;
                for (int32_t dx = bx; dx < bx + 2; ++dx)
                    if (dx >= 0 && dx < PixWidth) std::memcpy(Rows[dy] + 3 * dx, S, 3);
            }
        }
    }
}
