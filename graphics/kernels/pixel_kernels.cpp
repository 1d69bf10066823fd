#include "graphics/kernels/pixel_kernels.h"

#include <algorithm>
#include <cstring>
#include "graphics/core/color.h"

#include "graphics/kernels/sse_bytes.h"

// Sixteen pixels are 48 bytes, three vectors ("parts"); byte j of part k belongs to
// channel (16k + j) mod 3. A rule gives Byte(s, d, channel) for one byte and, with SSE2,
// Vec(s, d, part) for a part, once Prepare() has made its constants (rows narrower than
// sixteen pixels, as of the column effects, never need them). Without SSE2 (or at the end of a row) the bytes run alone.

namespace {

#ifdef __SSE2__
__m128i Load(const uint8_t* P) { return LoadBytes16(P); }
void Store(uint8_t* P, __m128i V) { StoreBytes16(P, V); }

// Part k of the 48 bytes that repeat the pixel (C0, C1, C2).
__m128i ChannelPattern(int Part, uint8_t C0, uint8_t C1, uint8_t C2) {
    uint8_t Bytes[48];
    for (int j = 0; j < 48; j += 3) Bytes[j] = C0, Bytes[j + 1] = C1, Bytes[j + 2] = C2;
    return Load(Bytes + 16 * Part);
}

// One bit per byte of the 48, set for the three bytes of each key pixel among the sixteen.
constexpr uint64_t AllKey = (uint64_t(1) << 48) - 1;
uint64_t KeyBytes(__m128i S0, __m128i S1, __m128i S2) {
    // The key's bytes where they fall in each part: blue 255, green 0, red 255.
    const __m128i k0 = _mm_setr_epi8(-1, 0, -1, -1, 0, -1, -1, 0, -1, -1, 0, -1, -1, 0, -1, -1);
    const __m128i k1 = _mm_setr_epi8(0, -1, -1, 0, -1, -1, 0, -1, -1, 0, -1, -1, 0, -1, -1, 0);
    const __m128i k2 = _mm_setr_epi8(-1, -1, 0, -1, -1, 0, -1, -1, 0, -1, -1, 0, -1, -1, 0, -1);
    const uint64_t same = uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(S0, k0)))) |
                          uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(S1, k1)))) << 16 |
                          uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(S2, k2)))) << 32;
    const uint64_t pixels = same & (same >> 1) & (same >> 2) & 0x249249249249ull;
    return pixels * 7;  // each pixel's first bit spread over its three bytes
}

// Part K of sixteen pixels: D := R(S, D), but where Kept has the byte's bit.
template <int K, class Op>
[[gnu::always_inline]] inline void PutPart(uint8_t* D, __m128i S, uint64_t Kept, const Op& R) {
    const __m128i d = Load(D + 16 * K);
    __m128i r = R.Vec(S, d, K);
    if (Kept) r = Choose(ExpandBits(Kept >> (16 * K)), d, r);
    Store(D + 16 * K, r);
}
#endif

template <TPixelRule Rule>
struct TBlitOp {
    void Prepare() {}
    static uint8_t Byte(uint8_t s, uint8_t d, int) {
        if constexpr (Rule == TPixelRule::Copy) return s;
        if constexpr (Rule == TPixelRule::Average) return uint8_t((s >> 1) + (d >> 1));
        if constexpr (Rule == TPixelRule::Add) return uint8_t(std::min(s + d, 255));
        if constexpr (Rule == TPixelRule::Multiply) return uint8_t((s * d) >> 8);
        if constexpr (Rule == TPixelRule::Xor) return uint8_t(d ^ s);
        if constexpr (Rule == TPixelRule::Invert) return uint8_t(255 - s);
    }
#ifdef __SSE2__
    static __m128i Vec(__m128i s, __m128i d, int) {
        if constexpr (Rule == TPixelRule::Copy) return s;
        // avg rounds up: it is one more than the sum of the halves where s or d is odd
        if constexpr (Rule == TPixelRule::Average)
            return _mm_sub_epi8(_mm_avg_epu8(s, d), _mm_and_si128(_mm_or_si128(s, d), _mm_set1_epi8(1)));
        if constexpr (Rule == TPixelRule::Add) return _mm_adds_epu8(s, d);
        if constexpr (Rule == TPixelRule::Multiply) {
            const __m128i z = _mm_setzero_si128();
            const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, z), _mm_unpacklo_epi8(d, z)), 8);
            const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, z), _mm_unpackhi_epi8(d, z)), 8);
            return _mm_packus_epi16(lo, hi);
        }
        if constexpr (Rule == TPixelRule::Xor) return _mm_xor_si128(d, s);
        if constexpr (Rule == TPixelRule::Invert) return _mm_xor_si128(s, _mm_set1_epi8(-1));
    }
#endif
};

// ((v * Mul) shr 8) + Add[channel] on the destination byte.
struct TScaleOp {
    uint8_t Mul;
    uint8_t Add[3];
    uint8_t Byte(uint8_t, uint8_t d, int c) const { return uint8_t(((d * Mul) >> 8) + Add[c]); }
#ifdef __SSE2__
    __m128i MulV{}, AddV[3]{};
    void Prepare() {
        MulV = _mm_set1_epi16(Mul);
        for (int k = 0; k < 3; ++k) AddV[k] = ChannelPattern(k, Add[0], Add[1], Add[2]);
    }
    __m128i Vec(__m128i, __m128i d, int k) const {
        const __m128i z = _mm_setzero_si128();
        const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, z), MulV), 8);
        const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, z), MulV), 8);
        return _mm_add_epi8(_mm_packus_epi16(lo, hi), AddV[k]);
    }
#endif
};

// The colour alone: nothing is read but to find the key.
struct TFillOp {
    uint8_t Colour[3];
    uint8_t Byte(uint8_t, uint8_t, int c) const { return Colour[c]; }
#ifdef __SSE2__
    __m128i ColourV[3]{};
    void Prepare() {
        for (int k = 0; k < 3; ++k) ColourV[k] = ChannelPattern(k, Colour[0], Colour[1], Colour[2]);
    }
    __m128i Vec(__m128i, __m128i, int k) const { return ColourV[k]; }
#endif
};

struct TLightenOp {
    uint8_t Amount;
    uint8_t Byte(uint8_t, uint8_t d, int) const { return uint8_t(std::min(d + Amount, 255)); }
#ifdef __SSE2__
    __m128i AmountV{};
    void Prepare() { AmountV = _mm_set1_epi8(char(Amount)); }
    __m128i Vec(__m128i, __m128i d, int) const { return _mm_adds_epu8(d, AmountV); }
#endif
};

// D := Op(S, D) over Pixels pixels, but for the pixels whose source is the key where
// Keyed; R is prepared where Pixels >= 16.
template <class Op>
void Run(uint8_t* D, const uint8_t* S, int32_t Pixels, bool Keyed, const Op& R) {
    int32_t i = 0;
#ifdef __SSE2__
    for (; i + 16 <= Pixels; i += 16) {
        const uint8_t* s = S + 3 * i;
        uint8_t* d = D + 3 * i;
        const __m128i s0 = Load(s), s1 = Load(s + 16), s2 = Load(s + 32);
        const uint64_t kept = Keyed ? KeyBytes(s0, s1, s2) : 0;
        if (kept == AllKey) continue;
        PutPart<0>(d, s0, kept, R);
        PutPart<1>(d, s1, kept, R);
        PutPart<2>(d, s2, kept, R);
    }
#endif
    // A copy of the rule of its own, so that the byte stores do not make it read again.
    const Op Rule = R;
    for (; i < Pixels; ++i) {
        const uint8_t* s = S + 3 * i;
        uint8_t* d = D + 3 * i;
        if (Keyed && IsKeyPixel(s)) continue;
        const uint8_t b0 = Rule.Byte(s[0], d[0], 0), b1 = Rule.Byte(s[1], d[1], 1), b2 = Rule.Byte(s[2], d[2], 2);
        d[0] = b0, d[1] = b1, d[2] = b2;
    }
}

// Op in place on Pixels pixels from byte Offset of each of Count rows.
template <class Op>
void RunRows(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, bool Keyed, Op R) {
    if (Pixels >= 16) R.Prepare();
    for (int32_t y = 0; y < Count; ++y) Run(Rows[y] + Offset, Rows[y] + Offset, Pixels, Keyed, R);
}

// One row of a blit.
template <TPixelRule Rule>
void BlitRun(uint8_t* D, const uint8_t* S, int32_t Pixels, bool Keyed) {
    Run(D, S, Pixels, Keyed, TBlitOp<Rule>());
}

}  // namespace

void RuleRow(TPixelRule Rule, uint8_t* D, const uint8_t* S, int32_t Pixels, bool Keyed) {
    switch (Rule) {
        case TPixelRule::Copy: BlitRun<TPixelRule::Copy>(D, S, Pixels, Keyed); break;
        case TPixelRule::Average: BlitRun<TPixelRule::Average>(D, S, Pixels, Keyed); break;
        case TPixelRule::Add: BlitRun<TPixelRule::Add>(D, S, Pixels, Keyed); break;
        case TPixelRule::Multiply: BlitRun<TPixelRule::Multiply>(D, S, Pixels, Keyed); break;
        case TPixelRule::Xor: BlitRun<TPixelRule::Xor>(D, S, Pixels, Keyed); break;
        case TPixelRule::Invert: BlitRun<TPixelRule::Invert>(D, S, Pixels, Keyed); break;
    }
}

void ScaleRows(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, uint8_t Mul, const uint8_t Add[3],
               bool KeepKey) {
    RunRows(Rows, Count, Offset, Pixels, KeepKey, TScaleOp{.Mul = Mul, .Add = {Add[0], Add[1], Add[2]}});
}

void FillRows(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, const uint8_t Colour[3], bool KeepKey) {
    RunRows(Rows, Count, Offset, Pixels, KeepKey, TFillOp{.Colour = {Colour[0], Colour[1], Colour[2]}});
}

void LightenRows(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, uint8_t Amount, bool KeepKey) {
    RunRows(Rows, Count, Offset, Pixels, KeepKey, TLightenOp{.Amount = Amount});
}

void DoubleRow(uint8_t* D, const uint8_t* S, int32_t Pixels) {
    for (int32_t i = 0; i < Pixels; ++i, S += 3, D += 6) {
        std::memcpy(D, S, 3);
        std::memcpy(D + 3, S, 3);
    }
}
