#include "graphics/kernels/pixel_kernels.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include "graphics/core/color.h"
#include "graphics/kernels/pixel_kernels_loops.h"

// The plain loops, one pixel at a time. A rule gives Byte(s, d, channel) for one byte.

namespace {

template <TPixelRule Rule>
struct TBlitOp {
    static uint8_t Byte(uint8_t s, uint8_t d, int) {
        if constexpr (Rule == TPixelRule::Copy) return s;
        if constexpr (Rule == TPixelRule::Average) return uint8_t((s >> 1) + (d >> 1));
        if constexpr (Rule == TPixelRule::Add) return uint8_t(std::min(s + d, 255));
        if constexpr (Rule == TPixelRule::Multiply) return uint8_t((s * d) >> 8);
        if constexpr (Rule == TPixelRule::Xor) return uint8_t(d ^ s);
        if constexpr (Rule == TPixelRule::Invert) return uint8_t(255 - s);
    }
};

// ((v * Mul) shr 8) + Add[channel] on the destination byte.
struct TScaleOp {
    uint8_t Mul;
    uint8_t Add[3];
    uint8_t Byte(uint8_t, uint8_t d, int c) const { return uint8_t(((d * Mul) >> 8) + Add[c]); }
};

// The colour alone: nothing is read but to find the key.
struct TFillOp {
    uint8_t Colour[3];
    uint8_t Byte(uint8_t, uint8_t, int c) const { return Colour[c]; }
};

struct TLightenOp {
    uint8_t Amount;
    uint8_t Byte(uint8_t, uint8_t d, int) const { return uint8_t(std::min(d + Amount, 255)); }
};

// D := Op(S, D) over Pixels pixels, but for the pixels whose source is the key where Keyed.
template <class Op>
void Run(uint8_t* D, const uint8_t* S, int32_t Pixels, bool Keyed, const Op& R) {
    // A copy of the rule of its own, so that the byte stores do not make it read again.
    const Op Rule = R;
    for (int32_t i = 0; i < Pixels; ++i) {
        const uint8_t* s = S + 3 * i;
        uint8_t* d = D + 3 * i;
        if (Keyed && IsKeyPixel(s)) continue;
        const uint8_t b0 = Rule.Byte(s[0], d[0], 0), b1 = Rule.Byte(s[1], d[1], 1), b2 = Rule.Byte(s[2], d[2], 2);
        d[0] = b0, d[1] = b1, d[2] = b2;
    }
}

// Op in place on Pixels pixels from byte Offset of each of Count rows.
// The last row first: the rows of a picture lie in memory bottom row first.
template <class Op>
void RunRows(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, bool Keyed, Op R) {
    if (Pixels <= 0) return;
    for (int32_t y = Count; y-- > 0;) Run(Rows[y] + Offset, Rows[y] + Offset, Pixels, Keyed, R);
}

}  // namespace

void RuleRowPlain(TPixelRule Rule, uint8_t* D, const uint8_t* S, int32_t Pixels, bool Keyed) {
    switch (Rule) {
        case TPixelRule::Copy: Run(D, S, Pixels, Keyed, TBlitOp<TPixelRule::Copy>()); break;
        case TPixelRule::Average: Run(D, S, Pixels, Keyed, TBlitOp<TPixelRule::Average>()); break;
        case TPixelRule::Add: Run(D, S, Pixels, Keyed, TBlitOp<TPixelRule::Add>()); break;
        case TPixelRule::Multiply: Run(D, S, Pixels, Keyed, TBlitOp<TPixelRule::Multiply>()); break;
        case TPixelRule::Xor: Run(D, S, Pixels, Keyed, TBlitOp<TPixelRule::Xor>()); break;
        case TPixelRule::Invert: Run(D, S, Pixels, Keyed, TBlitOp<TPixelRule::Invert>()); break;
    }
}

void ScaleRowsPlain(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, uint8_t Mul,
                    const uint8_t Add[3], bool KeepKey) {
    RunRows(Rows, Count, Offset, Pixels, KeepKey, TScaleOp{.Mul = Mul, .Add = {Add[0], Add[1], Add[2]}});
}

void FillRowsPlain(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, const uint8_t Colour[3],
                   bool KeepKey) {
    RunRows(Rows, Count, Offset, Pixels, KeepKey, TFillOp{.Colour = {Colour[0], Colour[1], Colour[2]}});
}

void LightenRowsPlain(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, uint8_t Amount,
                      bool KeepKey) {
    RunRows(Rows, Count, Offset, Pixels, KeepKey, TLightenOp{.Amount = Amount});
}

void DoubleRowsPlain(uint8_t* D0, uint8_t* D1, const uint8_t* S, int32_t Pixels) {
    for (int32_t i = 0; i < Pixels; ++i, S += 3) {
        if (IsKeyPixel(S)) continue;
        for (uint8_t* D : {D0, D1}) {
            if (!D) continue;
            std::memcpy(D + 6 * i, S, 3);
            std::memcpy(D + 6 * i + 3, S, 3);
        }
    }
}
