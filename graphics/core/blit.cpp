#include <algorithm>
#include <cstring>
#include <vector>
#include "graphics/core/bitmap.h"
#include "graphics/core/color.h"
#include "graphics/kernels/pixel_kernels.h"

bool TBitmapX::ClipBlit(int32_t& X, int32_t& Y, TRect& SrcRect, const TBitmapX& Source) const {
    // 64-bit arithmetic so that no position near the limits of int32 overflows.
    int64_t x = X, y = Y, L = SrcRect.Left, T = SrcRect.Top;
    int64_t R = std::min<int64_t>(SrcRect.Right, Source.PixWidth);
    int64_t B = std::min<int64_t>(SrcRect.Bottom, Source.PixHeight);
    if (L < 0) { x -= L; L = 0; }
    if (T < 0) { y -= T; T = 0; }
    int64_t w = R - L, h = B - T;
    if (w <= 0 || h <= 0) return false;
    const int64_t W = PixWidth, H = PixHeight;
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
    if (L < 0) { x -= 2 * L; L = 0; }
    if (T < 0) { y -= 2 * T; T = 0; }
    if (R - L <= 0 || B - T <= 0) return false;
    const int64_t W = PixWidth, H = PixHeight;
    if (y + 2 * (B - T) <= 0 || x + 2 * (R - L) <= 0 || y >= H || x >= W) return false;
    if (x < 0) { L += (-x) / 2; x += 2 * ((-x) / 2); }
    if (y < 0) { T += (-y) / 2; y += 2 * ((-y) / 2); }
    R = std::min(R, L + (W - x + 1) / 2);
    B = std::min(B, T + (H - y + 1) / 2);
    X = static_cast<int32_t>(x);
    Y = static_cast<int32_t>(y);
    SrcRect = {static_cast<int32_t>(L), static_cast<int32_t>(T), static_cast<int32_t>(R), static_cast<int32_t>(B)};
    return true;
}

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

template <class RowOp>
void TBitmapX::BlitRows(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, bool CopyAlpha, RowOp Op) {
    if (!ClipBlit(X, Y, SrcRect, Source)) return;
    if (CopyAlpha) CopyAlphaFrom(X, Y, SrcRect, Source);
    const int32_t w = SrcRect.Right - SrcRect.Left, h = SrcRect.Bottom - SrcRect.Top;
    // A copy within one picture walks upwards when it moves rows down, so no row is read
    // after it was written; between two pictures the rows go in the order they lie in
    // memory, bottom row first, which the processor fetches ahead best.
    const bool Upwards = &Source == this ? Y > SrcRect.Top : true;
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
        for (; i < n; ++i) D[i] = R(S[i], D[i]);
    };
}

}  // namespace

void TBitmapX::BlitHalf(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, bool CopyAlpha) {
    BlitRows(X, Y, SrcRect, Source, CopyAlpha, Bytewise([](auto s, auto d) { return (s >> 1) + (d >> 1); }));
}

void TBitmapX::BlitQuarter(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, bool CopyAlpha) {
    BlitRows(X, Y, SrcRect, Source, CopyAlpha,
             Bytewise([](auto s, auto d) { return (s >> 2) + (d >> 1) + (d >> 2); }));
}

void TBitmapX::BlitKeyed(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source) {
    BlitRule(X, Y, SrcRect, Source, TPixelRule::Copy);
}

void TBitmapX::BlitAverage(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source) {
    BlitRule(X, Y, SrcRect, Source, TPixelRule::Average);
}

void TBitmapX::BlitAdd(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source) {
    BlitRule(X, Y, SrcRect, Source, TPixelRule::Add);
}

void TBitmapX::BlitXor(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source) {
    BlitRule(X, Y, SrcRect, Source, TPixelRule::Xor);
}

void TBitmapX::BlitMultiply(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source) {
    BlitRule(X, Y, SrcRect, Source, TPixelRule::Multiply);
}

void TBitmapX::BlitInvert(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source) {
    BlitRule(X, Y, SrcRect, Source, TPixelRule::Invert);
}

void TBitmapX::BlitRule(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, TPixelRule Rule) {
    std::vector<uint8_t> copy;
    BlitRows(X, Y, SrcRect, Source, false, [&](uint8_t* D, const uint8_t* S, int32_t w) {
        // A source run that overlaps its destination elsewhere in the row is read whole first.
        if (S != D && S < D + 3 * w && D < S + 3 * w) {
            copy.assign(S, S + 3 * w);
            S = copy.data();
        }
        RuleRow(Rule, D, S, w, true);
    });
}

void TBitmapX::BlitDouble(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source) {
    if (!ClipBlitDouble(X, Y, SrcRect, Source)) return;
    // The doubled pixels from..to-1 of a row lie within the picture (X may be -1): the
    // source pixels first..last-1 put whole blocks, a pixel cut by an edge its one column.
    const int32_t n = SrcRect.Right - SrcRect.Left;
    const int32_t from = std::max(0, -X), to = std::min(2 * n, PixWidth - X);
    if (to <= from) return;
    const int32_t first = (from + 1) / 2, last = to / 2;
    std::vector<uint8_t> copy;
    // Bottom row first, as the other blits between two pictures go.
    for (int32_t k = SrcRect.Top; k < SrcRect.Bottom; ++k) {
        const int32_t j = &Source == this ? k : SrcRect.Top + SrcRect.Bottom - 1 - k;
        const int32_t by = Y + 2 * (j - SrcRect.Top);
        uint8_t* Pair[2] = {by >= 0 ? Rows[by] : nullptr, by + 1 < PixHeight ? Rows[by + 1] : nullptr};
        if (!Pair[0]) std::swap(Pair[0], Pair[1]);
        const uint8_t* S = Source.Rows[j] + 3 * SrcRect.Left;
        // A row doubled onto its own picture is read whole first.
        if (&Source == this) {
            copy.assign(S, S + 3 * n);
            S = copy.data();
        }
        auto Cut = [&](int32_t Doubled) {
            const uint8_t* s = S + 3 * (Doubled / 2);
            if (IsKeyPixel(s)) return;
            for (uint8_t* D : Pair)
                if (D) std::memcpy(D + 3 * (X + Doubled), s, 3);
        };
        if (from & 1) Cut(from);
        if (last > first)
            DoubleRows(Pair[0] + 3 * (X + 2 * first), Pair[1] ? Pair[1] + 3 * (X + 2 * first) : nullptr, S + 3 * first,
                       last - first);
        if (to & 1) Cut(to - 1);
    }
}
