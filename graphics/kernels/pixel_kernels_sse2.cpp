#include "graphics/kernels/pixel_kernels_loops.h"

#if MIRVO_SSE2
#include "graphics/kernels/vector_bytes.h"

// Sixteen pixels are 48 bytes, three vectors ("parts"); byte j of part k belongs to
// channel (16k + j) mod 3. A rule gives Vec(s, d, part) for a part.

namespace {

__m128i Load(const uint8_t* P) { return LoadBytes16(P); }
void Store(uint8_t* P, __m128i V) { StoreBytes16(P, V); }

// Part k of the 48 bytes that repeat the pixel (C0, C1, C2).
__m128i ChannelPattern(int Part, uint8_t C0, uint8_t C1, uint8_t C2) {
    uint8_t Bytes[48];
    for (int j = 0; j < 48; j += 3) Bytes[j] = C0, Bytes[j + 1] = C1, Bytes[j + 2] = C2;
    return Load(Bytes + 16 * Part);
}

// The 48 bytes from byte N of the parts A, B (the next part) on.
template <int N>
[[gnu::always_inline]] inline __m128i From(__m128i A, __m128i B) {
    return _mm_or_si128(_mm_srli_si128(A, N), _mm_slli_si128(B, 16 - N));
}

// The 48 bytes N bytes back, from part A with Before (the part before it).
template <int N>
[[gnu::always_inline]] inline __m128i Back(__m128i A, __m128i Before) {
    return _mm_or_si128(_mm_slli_si128(A, N), _mm_srli_si128(Before, 16 - N));
}

// The key pixels among sixteen: whether there are none or all are, and byte masks, all
// ones on the three bytes of every pixel that is the key.
struct TKeys {
    __m128i Same[3];  // bytes equal to the key's byte at their place
    bool None, All;

    TKeys(__m128i S0, __m128i S1, __m128i S2) {
        // The key's bytes where they fall in each part: blue 255, green 0, red 255.
        const __m128i k0 = _mm_setr_epi8(-1, 0, -1, -1, 0, -1, -1, 0, -1, -1, 0, -1, -1, 0, -1, -1);
        const __m128i k1 = _mm_setr_epi8(0, -1, -1, 0, -1, -1, 0, -1, -1, 0, -1, -1, 0, -1, -1, 0);
        const __m128i k2 = _mm_setr_epi8(-1, -1, 0, -1, -1, 0, -1, -1, 0, -1, -1, 0, -1, -1, 0, -1);
        Same[0] = _mm_cmpeq_epi8(S0, k0), Same[1] = _mm_cmpeq_epi8(S1, k1), Same[2] = _mm_cmpeq_epi8(S2, k2);
        // Their bits, to see at once whether the sixteen need masks at all.
        const uint64_t same = uint64_t(uint32_t(_mm_movemask_epi8(Same[0]))) |
                              uint64_t(uint32_t(_mm_movemask_epi8(Same[1]))) << 16 |
                              uint64_t(uint32_t(_mm_movemask_epi8(Same[2]))) << 32;
        None = (same & (same >> 1) & (same >> 2) & 0x249249249249ull) == 0;
        All = same == (uint64_t(1) << 48) - 1;
    }

    // The masks of the three parts.
    [[gnu::always_inline]] void Masks(__m128i& M0, __m128i& M1, __m128i& M2) const {
        // The first bytes of the pixels in each part.
        const __m128i f0 = _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1);
        const __m128i f1 = _mm_setr_epi8(0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0);
        const __m128i f2 = _mm_setr_epi8(0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0);
        const __m128i z = _mm_setzero_si128();
        const __m128i e0 = Same[0], e1 = Same[1], e2 = Same[2];
        // On the first byte of each pixel: its three bytes match; then spread over them.
        const __m128i t0 = _mm_and_si128(_mm_and_si128(e0, f0), _mm_and_si128(From<1>(e0, e1), From<2>(e0, e1)));
        const __m128i t1 = _mm_and_si128(_mm_and_si128(e1, f1), _mm_and_si128(From<1>(e1, e2), From<2>(e1, e2)));
        const __m128i t2 = _mm_and_si128(_mm_and_si128(e2, f2), _mm_and_si128(From<1>(e2, z), From<2>(e2, z)));
        M0 = _mm_or_si128(t0, _mm_or_si128(Back<1>(t0, z), Back<2>(t0, z)));
        M1 = _mm_or_si128(t1, _mm_or_si128(Back<1>(t1, t0), Back<2>(t1, t0)));
        M2 = _mm_or_si128(t2, _mm_or_si128(Back<1>(t2, t1), Back<2>(t2, t1)));
    }
};

// Part K of sixteen pixels: D := R(S, D), but where Keys is set.
template <int K, class Op>
[[gnu::always_inline]] inline void PutPart(uint8_t* D, __m128i S, const Op& R) {
    Store(D + 16 * K, R.Vec(S, Load(D + 16 * K), K));
}

template <int K, class Op>
[[gnu::always_inline]] inline void PutPart(uint8_t* D, __m128i S, __m128i Keys, const Op& R) {
    const __m128i d = Load(D + 16 * K);
    Store(D + 16 * K, Choose(Keys, d, R.Vec(S, d, K)));
}

template <TPixelRule Rule>
struct TBlitOp {
    static __m128i Vec(__m128i s, __m128i d, int) {
        if constexpr (Rule == TPixelRule::Copy) return s;
        if constexpr (Rule == TPixelRule::Average) return HalfSum(s, d);
        if constexpr (Rule == TPixelRule::Add) return _mm_adds_epu8(s, d);
        // (s * d) shr 8 is the high half of (s shl 8) * d: the even bytes' products land in
        // their lane's low byte, the odd bytes' are moved up into the high one.
        if constexpr (Rule == TPixelRule::Multiply) {
            const __m128i low = _mm_set1_epi16(0xFF);
            const __m128i even = _mm_mulhi_epu16(_mm_slli_epi16(s, 8), _mm_and_si128(d, low));
            const __m128i odd = _mm_mulhi_epu16(_mm_andnot_si128(low, s), _mm_srli_epi16(d, 8));
            return _mm_or_si128(even, _mm_slli_epi16(odd, 8));
        }
        if constexpr (Rule == TPixelRule::Xor) return _mm_xor_si128(d, s);
        if constexpr (Rule == TPixelRule::Invert) return _mm_xor_si128(s, _mm_set1_epi8(-1));
    }
};

// ((v * Mul) shr 8) + Add[channel] on the destination byte.
struct TScaleOp {
    __m128i MulV, AddV[3];
    TScaleOp(uint8_t Mul, const uint8_t Add[3]) : MulV(_mm_set1_epi16(Mul)) {
        for (int k = 0; k < 3; ++k) AddV[k] = ChannelPattern(k, Add[0], Add[1], Add[2]);
    }
    __m128i Vec(__m128i, __m128i d, int k) const {
        const __m128i z = _mm_setzero_si128();
        const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, z), MulV), 8);
        const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, z), MulV), 8);
        return _mm_add_epi8(_mm_packus_epi16(lo, hi), AddV[k]);
    }
};

// The colour alone: nothing is read but to find the key.
struct TFillOp {
    __m128i ColourV[3];
    explicit TFillOp(const uint8_t Colour[3]) {
        for (int k = 0; k < 3; ++k) ColourV[k] = ChannelPattern(k, Colour[0], Colour[1], Colour[2]);
    }
    __m128i Vec(__m128i, __m128i, int k) const { return ColourV[k]; }
};

struct TLightenOp {
    __m128i AmountV;
    explicit TLightenOp(uint8_t Amount) : AmountV(_mm_set1_epi8(char(Amount))) {}
    __m128i Vec(__m128i, __m128i d, int) const { return _mm_adds_epu8(d, AmountV); }
};

// D := Op(S, D) over the whole sixteens of Pixels pixels, but for the pixels whose source
// is the key where Keyed; gives the pixels done.
template <class Op>
int32_t Run(uint8_t* D, const uint8_t* S, int32_t Pixels, bool Keyed, const Op& R) {
    int32_t i = 0;
    for (; i + 16 <= Pixels; i += 16) {
        const uint8_t* s = S + 3 * i;
        uint8_t* d = D + 3 * i;
        const __m128i s0 = Load(s), s1 = Load(s + 16), s2 = Load(s + 32);
        if (Keyed) {
            const TKeys keys(s0, s1, s2);
            if (keys.All) continue;
            if (!keys.None) {
                __m128i m0, m1, m2;
                keys.Masks(m0, m1, m2);
                PutPart<0>(d, s0, m0, R);
                PutPart<1>(d, s1, m1, R);
                PutPart<2>(d, s2, m2, R);
                continue;
            }
        }
        PutPart<0>(d, s0, R);
        PutPart<1>(d, s1, R);
        PutPart<2>(d, s2, R);
    }
    return i;
}

// Op in place from byte Offset of each of Count rows; its constants are made only where a
// row holds sixteen pixels (rows of the column effects are narrower).
// The last row first: the rows of a picture lie in memory bottom row first.
template <class Op, class... Args>
int32_t RunRows(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, bool Keyed, Args... Made) {
    if (Pixels < 16) return 0;
    const Op R(Made...);
    for (int32_t y = Count; y-- > 0;) Run(Rows[y] + Offset, Rows[y] + Offset, Pixels, Keyed, R);
    return Pixels & ~15;
}

template <TPixelRule Rule>
int32_t BlitRun(uint8_t* D, const uint8_t* S, int32_t Pixels, bool Keyed) {
    return Run(D, S, Pixels, Keyed, TBlitOp<Rule>());
}

}  // namespace

int32_t RuleRowSse2(TPixelRule Rule, uint8_t* D, const uint8_t* S, int32_t Pixels, bool Keyed) {
    switch (Rule) {
        case TPixelRule::Copy: return BlitRun<TPixelRule::Copy>(D, S, Pixels, Keyed);
        case TPixelRule::Average: return BlitRun<TPixelRule::Average>(D, S, Pixels, Keyed);
        case TPixelRule::Add: return BlitRun<TPixelRule::Add>(D, S, Pixels, Keyed);
        case TPixelRule::Multiply: return BlitRun<TPixelRule::Multiply>(D, S, Pixels, Keyed);
        case TPixelRule::Xor: return BlitRun<TPixelRule::Xor>(D, S, Pixels, Keyed);
        case TPixelRule::Invert: return BlitRun<TPixelRule::Invert>(D, S, Pixels, Keyed);
    }
    return 0;
}

int32_t ScaleRowsSse2(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, uint8_t Mul,
                      const uint8_t Add[3], bool KeepKey) {
    return RunRows<TScaleOp>(Rows, Count, Offset, Pixels, KeepKey, Mul, Add);
}

int32_t FillRowsSse2(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, const uint8_t Colour[3],
                     bool KeepKey) {
    return RunRows<TFillOp>(Rows, Count, Offset, Pixels, KeepKey, Colour);
}

int32_t LightenRowsSse2(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, uint8_t Amount,
                        bool KeepKey) {
    return RunRows<TLightenOp>(Rows, Count, Offset, Pixels, KeepKey, Amount);
}
#endif
