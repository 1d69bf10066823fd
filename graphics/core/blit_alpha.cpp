#include <algorithm>
#include <array>
#include <utility>
#include <cstring>
#include "graphics/core/bitmap.h"
#include "graphics/kernels/effect_kernels.h"
#include "graphics/kernels/sse_bytes.h"

#if MIRVO_SSE2
#include <immintrin.h>
#endif

// The alpha blends quantise the source's alpha byte into bands. Each band's rule is a
// sum of terms (x * Mul) shr Shift, x being the source byte s, the destination byte d,
// or the inverted source 255 - s, in integer arithmetic exactly as the rule is written.
// A rule runs on vectors in 16-bit lanes, sixteen pixels at a time (thirty-two where the
// processor has AVX2), whether they share one alpha byte or not; the last pixels of a row,
// and every pixel without vector loops, run through two byte tables (new = OnS[s] +
// OnD[d]) or, under one rule, in eights.
namespace {

enum TOperand : uint8_t { opS, opD, opN };

struct TTerm {
    TOperand Of;
    uint8_t Mul, Shift;
};

struct TStep {
    int Last;  // the highest alpha of the step
    uint8_t Count;
    TTerm Terms[4];
};

constexpr TStep FullSteps[] = {
    {32, 2, {{opD, 7, 3}, {opS, 1, 3}}},
    {64, 2, {{opD, 3, 2}, {opS, 1, 2}}},
    {96, 4, {{opD, 1, 1}, {opD, 1, 3}, {opS, 1, 2}, {opS, 1, 3}}},
    {128, 2, {{opS, 1, 1}, {opD, 1, 1}}},
    {160, 4, {{opS, 1, 1}, {opS, 1, 3}, {opD, 1, 2}, {opD, 1, 3}}},
    {192, 2, {{opS, 3, 2}, {opD, 1, 2}}},
    {254, 2, {{opS, 7, 3}, {opD, 1, 3}}},
    {255, 1, {{opS, 1, 0}}},
};
constexpr TStep HighSteps[] = {
    {95, 2, {{opD, 13, 4}, {opS, 3, 4}}},
    {159, 2, {{opD, 5, 3}, {opS, 3, 3}}},
    {254, 2, {{opD, 3, 3}, {opS, 5, 3}}},
    {255, 2, {{opS, 6, 3}, {opD, 1, 2}}},
};
constexpr TStep MiddleSteps[] = {
    {95, 2, {{opD, 7, 3}, {opS, 1, 3}}},
    {159, 2, {{opD, 3, 2}, {opS, 1, 2}}},
    {254, 2, {{opD, 5, 3}, {opS, 3, 3}}},
    {255, 2, {{opS, 1, 1}, {opD, 1, 1}}},
};
constexpr TStep LowSteps[] = {
    {159, 2, {{opD, 15, 4}, {opS, 1, 4}}},
    {254, 2, {{opD, 13, 4}, {opS, 3, 4}}},
    {255, 2, {{opD, 3, 2}, {opS, 1, 2}}},
};
// Two steps of the inverted blend are written with other terms than the full band's.
constexpr TStep InvertSteps[] = {
    {32, 2, {{opD, 7, 3}, {opN, 1, 3}}},
    {64, 2, {{opD, 3, 2}, {opN, 1, 2}}},
    {96, 2, {{opD, 5, 3}, {opN, 3, 3}}},
    {128, 2, {{opN, 1, 1}, {opD, 1, 1}}},
    {160, 2, {{opN, 5, 3}, {opD, 3, 3}}},
    {192, 2, {{opN, 3, 2}, {opD, 1, 2}}},
    {254, 2, {{opN, 7, 3}, {opD, 1, 3}}},
    {255, 1, {{opN, 1, 0}}},
};

enum TBand { bnFull, bnHigh, bnMiddle, bnLow, bnInvert, bnCount };


using TBytes8 = uint8_t __attribute__((vector_size(8)));
using TWords8 = uint16_t __attribute__((vector_size(16)));

#if MIRVO_SSE2
// A term (x * Mul) shr Shift is the high half of (x shl 8) * Factor, Factor being
// Mul shl (8 - Shift): exact for bytes, and one multiplication on eight 16-bit lanes.
constexpr int Factor(const TTerm& T) { return T.Mul << (8 - T.Shift); }

// (s shr 1) + (d shr 1), in either order: one byte average less the bit it rounds up by.
constexpr bool IsHalf(const TStep& R) {
    auto Half = [](const TTerm& T, TOperand Of) { return T.Of == Of && T.Mul == 1 && T.Shift == 1; };
    return R.Count == 2 && ((Half(R.Terms[0], opS) && Half(R.Terms[1], opD)) || (Half(R.Terms[0], opD) && Half(R.Terms[1], opS)));
}

// The bytes of V in the high halves of 16-bit lanes: the low eight bytes, or the high.
inline __m128i High8Lo(__m128i V) { return _mm_unpacklo_epi8(_mm_setzero_si128(), V); }
inline __m128i High8Hi(__m128i V) { return _mm_unpackhi_epi8(_mm_setzero_si128(), V); }

// Rule K of Steps on eight lanes of s, 255 - s and d, each shifted left by 8.
template <const TStep* Steps, size_t K>
[[gnu::always_inline]] inline __m128i RuleLanes(__m128i s8, __m128i n8, __m128i d8) {
    constexpr TStep R = Steps[K];
    __m128i Sum = _mm_setzero_si128();
    for (int t = 0; t < R.Count; ++t) {
        const TTerm T = R.Terms[t];
        const __m128i x = T.Of == opS ? s8 : T.Of == opD ? d8 : n8;
        Sum = _mm_add_epi16(Sum, _mm_mulhi_epu16(x, _mm_set1_epi16(int16_t(Factor(T)))));
    }
    return Sum;
}
#endif

#if MIRVO_SSE2
// Sixteen pixels whose alpha bytes differ run on vectors too. A step's terms weigh to a
// whole: its source factor (the sum of its s or 255 - s terms' factors), the factor of a
// second source term (its split, or 0), and destination terms of 256 less both and of the
// split. So each pixel's rule is its source factor and split, worked out from its alpha
// byte and spread over the lanes of its three bytes.
struct TFactors {
    int Source = 0, Split = 0, Dest = 0, DestSplit = 0;
};

constexpr TFactors FactorsOf(const TStep& R) {
    TFactors F;
    bool Second = false, SecondDest = false;
    for (int t = 0; t < R.Count; ++t) {
        const int f = Factor(R.Terms[t]);
        if (R.Terms[t].Of == opD) {
            (SecondDest ? F.DestSplit : F.Dest) = f;
            SecondDest = true;
        } else {
            F.Source += f;
            if (Second) F.Split = f;
            Second = true;
        }
    }
    return F;
}

template <const auto& Steps>
constexpr bool WeighToAWhole() {
    for (const TStep& R : Steps) {
        const TFactors F = FactorsOf(R);
        if (F.Dest != 256 - F.Source - F.Split || F.DestSplit != F.Split) return false;
    }
    return true;
}

template <const auto& Steps>
constexpr bool Splits() {
    for (const TStep& R : Steps)
        if (FactorsOf(R).Split) return true;
    return false;
}

// Steps of 32 alphas each (1..32, 33..64, ...), the seventh to 254 and 255 alone, the
// source factor k * 32 at step k and a split of 32 or none.
template <const auto& Steps>
constexpr bool InEighths() {
    if (std::size(Steps) != 8) return false;
    for (int k = 1; k <= 8; ++k) {
        const TFactors F = FactorsOf(Steps[k - 1]);
        if (Steps[k - 1].Last != (k < 7 ? 32 * k : k == 7 ? 254 : 255) || F.Source != 32 * k ||
            (F.Split != 0 && F.Split != 32))
            return false;
    }
    return true;
}

constexpr int Lanes4(int L0, int L1, int L2, int L3) { return L0 | L1 << 2 | L2 << 4 | L3 << 6; }

// Lanes 8K..8K+7 of the 24 that eight pixels' bytes fill, from V's lane per pixel.
template <int K>
[[gnu::always_inline]] inline __m128i Spread(__m128i V) {
    if constexpr (K == 0)
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_shuffle_epi32(V, Lanes4(0, 0, 0, 1)), Lanes4(0, 0, 0, 1)),
                                   Lanes4(1, 1, 2, 2));
    if constexpr (K == 1)
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_shuffle_epi32(V, Lanes4(1, 1, 2, 2)), Lanes4(0, 1, 1, 1)),
                                   Lanes4(0, 0, 0, 1));
    if constexpr (K == 2)
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_shuffle_epi32(V, Lanes4(2, 3, 3, 3)), Lanes4(1, 1, 2, 2)),
                                   Lanes4(0, 1, 1, 1));
}

// Step J's source factor and split, and the alpha above which it starts.
template <const auto& Steps, size_t J>
constexpr TFactors StepFactors = FactorsOf(Steps[J]);
template <const auto& Steps, size_t J>
constexpr int StepFrom = J == 0 ? 0 : Steps[J - 1].Last;

// The source factor and split of eight pixels from their alpha bytes in 16-bit lanes: by
// the steps' bounds, or for steps in eighths from (a + 31) shr 5.
template <const auto& Steps, size_t... J>
[[gnu::always_inline]] inline void LaneFactors(__m128i A, __m128i& Source, __m128i& Split, std::index_sequence<J...>) {
    Split = _mm_setzero_si128();
    if constexpr (InEighths<Steps>()) {
        const __m128i k = _mm_sub_epi16(_mm_min_epi16(_mm_srli_epi16(_mm_add_epi16(A, _mm_set1_epi16(31)), 5), _mm_set1_epi16(7)),
                                        _mm_cmpeq_epi16(A, _mm_set1_epi16(255)));
        Source = _mm_slli_epi16(k, 5);
        if constexpr (Splits<Steps>())
            ((Split = _mm_or_si128(Split, _mm_and_si128(_mm_cmpeq_epi16(k, _mm_set1_epi16(int16_t(J + 1))),
                                                         _mm_set1_epi16(int16_t(StepFactors<Steps, J>.Split))))),
             ...);
    } else {
        Source = _mm_setzero_si128();
        auto Step = [&](auto j) {
            constexpr size_t i = decltype(j)::value;
            constexpr TFactors F = StepFactors<Steps, i>, Before = i == 0 ? TFactors{} : StepFactors<Steps, i - (i > 0)>;
            const __m128i In = _mm_cmpgt_epi16(A, _mm_set1_epi16(int16_t(StepFrom<Steps, i>)));
            Source = _mm_add_epi16(Source, _mm_and_si128(In, _mm_set1_epi16(int16_t(F.Source - Before.Source))));
            if constexpr (Splits<Steps>())
                Split = _mm_add_epi16(Split, _mm_and_si128(In, _mm_set1_epi16(int16_t(F.Split - Before.Split))));
        };
        (Step(std::integral_constant<size_t, J>()), ...);
    }
}

// Lanes 8K..8K+7 of the rule: s8 and d8 hold the bytes shifted left by 8.
template <const auto& Steps, bool Inverted, int K>
[[gnu::always_inline]] inline __m128i MixedLanes(__m128i s8, __m128i d8, __m128i Source, __m128i Split) {
    if constexpr (Inverted) s8 = _mm_xor_si128(s8, _mm_set1_epi16(int16_t(0xFF00)));  // (255 - s) shl 8
    const __m128i f = Spread<K>(Source), whole = _mm_set1_epi16(256);
    if constexpr (!Splits<Steps>()) return _mm_add_epi16(_mm_mulhi_epu16(s8, f), _mm_mulhi_epu16(d8, _mm_sub_epi16(whole, f)));
    const __m128i g = Spread<K>(Split);
    const __m128i sd = _mm_add_epi16(_mm_mulhi_epu16(s8, _mm_sub_epi16(f, g)), _mm_mulhi_epu16(d8, _mm_sub_epi16(_mm_sub_epi16(whole, f), g)));
    return _mm_add_epi16(sd, _mm_add_epi16(_mm_mulhi_epu16(s8, g), _mm_mulhi_epu16(d8, g)));
}

// Sixteen pixels under the rules of Steps, each by its own alpha byte.
template <const auto& Steps, bool Inverted>
void MixedRun(uint8_t* D, const uint8_t* S, const uint8_t* A) {
    static_assert(WeighToAWhole<Steps>());
    const __m128i a = LoadBytes16(A), z = _mm_setzero_si128();
    __m128i SourceL, SplitL, SourceH, SplitH;
    constexpr auto Each = std::make_index_sequence<std::size(Steps)>();
    LaneFactors<Steps>(_mm_unpacklo_epi8(a, z), SourceL, SplitL, Each);
    LaneFactors<Steps>(_mm_unpackhi_epi8(a, z), SourceH, SplitH, Each);
    const __m128i s0 = LoadBytes16(S), s1 = LoadBytes16(S + 16), s2 = LoadBytes16(S + 32);
    const __m128i d0 = LoadBytes16(D), d1 = LoadBytes16(D + 16), d2 = LoadBytes16(D + 32);
    StoreBytes16(D, _mm_packus_epi16(MixedLanes<Steps, Inverted, 0>(High8Lo(s0), High8Lo(d0), SourceL, SplitL),
                                     MixedLanes<Steps, Inverted, 1>(High8Hi(s0), High8Hi(d0), SourceL, SplitL)));
    StoreBytes16(D + 16, _mm_packus_epi16(MixedLanes<Steps, Inverted, 2>(High8Lo(s1), High8Lo(d1), SourceL, SplitL),
                                          MixedLanes<Steps, Inverted, 0>(High8Hi(s1), High8Hi(d1), SourceH, SplitH)));
    StoreBytes16(D + 32, _mm_packus_epi16(MixedLanes<Steps, Inverted, 1>(High8Lo(s2), High8Lo(d2), SourceH, SplitH),
                                          MixedLanes<Steps, Inverted, 2>(High8Hi(s2), High8Hi(d2), SourceH, SplitH)));
}

#if MIRVO_X86_LOOPS
// With AVX2, 32 bytes of a run, or 32 pixels of any alpha, at a time, the same way in each
// 128-bit half. Each answers the bytes it did.
#define AVX2_LOOP __attribute__((target("avx2")))

AVX2_LOOP inline __m256i Load32(const uint8_t* P) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P)); }
AVX2_LOOP inline void Store32(uint8_t* P, __m256i V) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(P), V); }

template <const TStep* Steps, size_t K>
AVX2_LOOP inline __m256i RuleLanes32(__m256i s8, __m256i n8, __m256i d8) {
    constexpr TStep R = Steps[K];
    __m256i Sum = _mm256_setzero_si256();
    for (int t = 0; t < R.Count; ++t) {
        const TTerm T = R.Terms[t];
        const __m256i x = T.Of == opS ? s8 : T.Of == opD ? d8 : n8;
        Sum = _mm256_add_epi16(Sum, _mm256_mulhi_epu16(x, _mm256_set1_epi16(int16_t(Factor(T)))));
    }
    return Sum;
}

template <const TStep* Steps, size_t K>
AVX2_LOOP size_t BlendRunAvx2(uint8_t* D, const uint8_t* S, size_t Count) {
    const __m256i z = _mm256_setzero_si256(), ones = _mm256_set1_epi8(-1);
    size_t b = 0;
    for (; b + 32 <= Count; b += 32) {
        const __m256i s = Load32(S + b), d = Load32(D + b), n = _mm256_xor_si256(s, ones);
        if constexpr (IsHalf(Steps[K])) {
            Store32(D + b, _mm256_sub_epi8(_mm256_avg_epu8(s, d), _mm256_and_si256(_mm256_or_si256(s, d), _mm256_set1_epi8(1))));
            continue;
        }
        const __m256i lo = RuleLanes32<Steps, K>(_mm256_unpacklo_epi8(z, s), _mm256_unpacklo_epi8(z, n),
                                                 _mm256_unpacklo_epi8(z, d));
        const __m256i hi = RuleLanes32<Steps, K>(_mm256_unpackhi_epi8(z, s), _mm256_unpackhi_epi8(z, n),
                                                 _mm256_unpackhi_epi8(z, d));
        Store32(D + b, _mm256_packus_epi16(lo, hi));
    }
    return b;
}

// Output vector V (bytes 32V .. 32V + 31 of 32 pixels) takes, for byte j of each 16-byte
// half, the byte of its pixel: pixels 0..15 serve the halves up to byte 47, pixels 16..31
// the rest, so each half shuffles within one half of the per-pixel bytes.
constexpr std::array<uint8_t, 32> SpreadMask(int V) {
    std::array<uint8_t, 32> M{};
    for (int h = 0; h < 2; ++h)
        for (int j = 0; j < 16; ++j) {
            const int b = 32 * V + 16 * h;
            M[size_t(16 * h + j)] = uint8_t((b + j) / 3 - (b < 48 ? 0 : 16));
        }
    return M;
}
constexpr std::array<uint8_t, 32> SpreadMasks[3] = {SpreadMask(0), SpreadMask(1), SpreadMask(2)};

// Output vector V's bytes of the per-pixel bytes P of 32 pixels.
template <int V>
AVX2_LOOP inline __m256i Spread32(__m256i P) {
    const __m256i halves = V == 0 ? _mm256_permute2x128_si256(P, P, 0x00) : V == 2 ? _mm256_permute2x128_si256(P, P, 0x11) : P;
    return _mm256_shuffle_epi8(halves, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(SpreadMasks[V].data())));
}

// Each pixel's source factor and split in sixteenths, as bytes, from its alpha byte.
template <const auto& Steps, size_t... J>
AVX2_LOOP inline void PixelFactors32(__m256i A, __m256i& Source, __m256i& Split, std::index_sequence<J...>) {
    const __m256i z = _mm256_setzero_si256();
    Split = z;
    if constexpr (InEighths<Steps>()) {
        const __m256i k = _mm256_sub_epi8(
            _mm256_and_si256(_mm256_srli_epi16(_mm256_adds_epu8(A, _mm256_set1_epi8(31)), 5), _mm256_set1_epi8(7)),
            _mm256_cmpeq_epi8(A, _mm256_set1_epi8(-1)));
        Source = _mm256_add_epi8(k, k);
        if constexpr (Splits<Steps>())
            ((Split = _mm256_or_si256(Split, _mm256_and_si256(_mm256_cmpeq_epi8(k, _mm256_set1_epi8(char(J + 1))),
                                                                _mm256_set1_epi8(char(StepFactors<Steps, J>.Split / 16))))),
             ...);
    } else {
        Source = z;
        auto Step = [&](auto j) AVX2_LOOP {
            constexpr size_t i = decltype(j)::value;
            constexpr TFactors F = StepFactors<Steps, i>, Before = i == 0 ? TFactors{} : StepFactors<Steps, i - (i > 0)>;
            const __m256i Out = _mm256_cmpeq_epi8(_mm256_subs_epu8(A, _mm256_set1_epi8(char(StepFrom<Steps, i>))), z);
            Source = _mm256_add_epi8(Source, _mm256_andnot_si256(Out, _mm256_set1_epi8(char((F.Source - Before.Source) / 16))));
            if constexpr (Splits<Steps>())
                Split = _mm256_add_epi8(Split, _mm256_andnot_si256(Out, _mm256_set1_epi8(char((F.Split - Before.Split) / 16))));
        };
        (Step(std::integral_constant<size_t, J>()), ...);
    }
}

// Half of an output vector: s8 and d8 hold bytes shifted left by 8, F and G the factors
// in sixteenths as 16-bit lanes.
template <const auto& Steps>
AVX2_LOOP inline __m256i MixedHalf32(__m256i s8, __m256i d8, __m256i F, __m256i G) {
    const __m256i f = _mm256_slli_epi16(F, 4), whole = _mm256_set1_epi16(256);
    if constexpr (!Splits<Steps>())
        return _mm256_add_epi16(_mm256_mulhi_epu16(s8, f), _mm256_mulhi_epu16(d8, _mm256_sub_epi16(whole, f)));
    const __m256i g = _mm256_slli_epi16(G, 4);
    const __m256i sd = _mm256_add_epi16(_mm256_mulhi_epu16(s8, _mm256_sub_epi16(f, g)),
                                        _mm256_mulhi_epu16(d8, _mm256_sub_epi16(_mm256_sub_epi16(whole, f), g)));
    return _mm256_add_epi16(sd, _mm256_add_epi16(_mm256_mulhi_epu16(s8, g), _mm256_mulhi_epu16(d8, g)));
}

template <const auto& Steps, bool Inverted, int V>
AVX2_LOOP inline void MixedVector32(uint8_t* D, const uint8_t* S, __m256i Source, __m256i Split) {
    const __m256i z = _mm256_setzero_si256();
    __m256i s = Load32(S + 32 * V);
    if constexpr (Inverted) s = _mm256_xor_si256(s, _mm256_set1_epi8(-1));
    const __m256i d = Load32(D + 32 * V), F = Spread32<V>(Source);
    const __m256i G = Splits<Steps>() ? Spread32<V>(Split) : z;
    const __m256i lo = MixedHalf32<Steps>(_mm256_unpacklo_epi8(z, s), _mm256_unpacklo_epi8(z, d),
                                          _mm256_unpacklo_epi8(F, z), _mm256_unpacklo_epi8(G, z));
    const __m256i hi = MixedHalf32<Steps>(_mm256_unpackhi_epi8(z, s), _mm256_unpackhi_epi8(z, d),
                                          _mm256_unpackhi_epi8(F, z), _mm256_unpackhi_epi8(G, z));
    Store32(D + 32 * V, _mm256_packus_epi16(lo, hi));
}

// Thirty-two pixels under the rules of Steps, each by its own alpha byte.
template <const auto& Steps, bool Inverted>
AVX2_LOOP void MixedRunAvx2(uint8_t* D, const uint8_t* S, const uint8_t* A) {
    __m256i Source, Split;
    PixelFactors32<Steps>(Load32(A), Source, Split, std::make_index_sequence<std::size(Steps)>());
    MixedVector32<Steps, Inverted, 0>(D, S, Source, Split);
    MixedVector32<Steps, Inverted, 1>(D, S, Source, Split);
    MixedVector32<Steps, Inverted, 2>(D, S, Source, Split);
}
#endif

using TMixedRun = void (*)(uint8_t* D, const uint8_t* S, const uint8_t* A);
// By band, in the order of TBand.
constexpr TMixedRun MixedRuns[] = {&MixedRun<FullSteps, false>, &MixedRun<HighSteps, false>,
                                   &MixedRun<MiddleSteps, false>, &MixedRun<LowSteps, false>,
                                   &MixedRun<InvertSteps, true>};
#if MIRVO_X86_LOOPS
constexpr TMixedRun MixedRunsAvx2[] = {&MixedRunAvx2<FullSteps, false>, &MixedRunAvx2<HighSteps, false>,
                                       &MixedRunAvx2<MiddleSteps, false>, &MixedRunAvx2<LowSteps, false>,
                                       &MixedRunAvx2<InvertSteps, true>};
#endif
#endif

// Count bytes of the destination (a multiple of 8) under rule K of Steps, in 16-bit
// lanes, sixteen bytes at a time with SSE2 and eight at the end; the rule's terms are
// constants here, so each rule gets its own loop.
template <const TStep* Steps, size_t K>
void BlendRun(uint8_t* D, const uint8_t* S, size_t Count) {
    constexpr TStep R = Steps[K];
    size_t b = 0;
#if MIRVO_SSE2
#if MIRVO_X86_LOOPS
    if (Avx2BlendsOn()) b = BlendRunAvx2<Steps, K>(D, S, Count);
#endif
    const __m128i ones = _mm_set1_epi8(-1);
    for (; b + 16 <= Count; b += 16) {
        const __m128i s = LoadBytes16(S + b), d = LoadBytes16(D + b), n = _mm_xor_si128(s, ones);
        if constexpr (IsHalf(Steps[K])) {
            StoreBytes16(D + b, _mm_sub_epi8(_mm_avg_epu8(s, d), _mm_and_si128(_mm_or_si128(s, d), _mm_set1_epi8(1))));
            continue;
        }
        const __m128i lo = RuleLanes<Steps, K>(High8Lo(s), High8Lo(n), High8Lo(d));
        const __m128i hi = RuleLanes<Steps, K>(High8Hi(s), High8Hi(n), High8Hi(d));
        StoreBytes16(D + b, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; b < Count; b += 8) {
        TBytes8 s8, d8;
        std::memcpy(&s8, S + b, 8);
        std::memcpy(&d8, D + b, 8);
        const TWords8 s = __builtin_convertvector(s8, TWords8), d = __builtin_convertvector(d8, TWords8);
        TWords8 Sum = {};
        for (int t = 0; t < R.Count; ++t) {
            const TWords8 x = R.Terms[t].Of == opS ? s : R.Terms[t].Of == opD ? d : 255 - s;
            Sum += (x * R.Terms[t].Mul) >> R.Terms[t].Shift;
        }
        const TBytes8 Out = __builtin_convertvector(Sum, TBytes8);
        std::memcpy(D + b, &Out, 8);
    }
}

using TBlendRun = void (*)(uint8_t* D, const uint8_t* S, size_t Count);

template <const TStep* Steps, size_t... K>
constexpr std::array<TBlendRun, sizeof...(K)> RunsOf(std::index_sequence<K...>) {
    return {&BlendRun<Steps, K>...};
}

template <const auto& Steps>
constexpr auto RunsOf() {
    return RunsOf<Steps>(std::make_index_sequence<std::size(Steps)>());
}

struct TBlendRule {
    TBlendRun Run;
    bool Copy;  // the rule is s alone
    uint8_t OnS[256];
    uint8_t OnD[256];
};

int Evaluate(const TStep& R, int s, int d) {
    int Sum = 0;
    for (int t = 0; t < R.Count; ++t) {
        const int x = R.Terms[t].Of == opS ? s : R.Terms[t].Of == opD ? d : 255 - s;
        Sum += (x * R.Terms[t].Mul) >> R.Terms[t].Shift;
    }
    return Sum;
}

// The last rule leaves the destination as it is: alpha outside every step of a band.
constexpr uint8_t Keep = 31;
static_assert(std::size(FullSteps) + std::size(HighSteps) + std::size(MiddleSteps) + std::size(LowSteps) +
                  std::size(InvertSteps) <= Keep);

struct TBlendTables {
    std::array<TBlendRule, Keep + 1> Rules{};
    uint8_t RuleOf[bnCount][256];

    TBlendTables() {
        for (int v = 0; v < 256; ++v) Rules[Keep].OnD[v] = uint8_t(v);
        int Next = 0;
        auto AddBand = [&](TBand Band, const TStep* Steps, size_t Count, const TBlendRun* Runs) {
            std::memset(RuleOf[Band], Keep, 256);
            int a = 1;
            for (size_t k = 0; k < Count; ++k, ++Next) {
                TBlendRule& R = Rules[Next];
                R.Run = Runs[k];
                R.Copy = Steps[k].Count == 1 && Steps[k].Terms[0].Of == opS && Steps[k].Terms[0].Mul == 1 &&
                         Steps[k].Terms[0].Shift == 0;
                // Every term depends on s alone or d alone, so the parts at 0 add up to the rule.
                for (int v = 0; v < 256; ++v) {
                    R.OnS[v] = uint8_t(Evaluate(Steps[k], v, 0) - Evaluate(Steps[k], 0, 0));
                    R.OnD[v] = uint8_t(Evaluate(Steps[k], 0, v));
                }
                for (; a <= Steps[k].Last; ++a) RuleOf[Band][a] = uint8_t(Next);
            }
        };
        AddBand(bnFull, FullSteps, std::size(FullSteps), RunsOf<FullSteps>().data());
        AddBand(bnHigh, HighSteps, std::size(HighSteps), RunsOf<HighSteps>().data());
        AddBand(bnMiddle, MiddleSteps, std::size(MiddleSteps), RunsOf<MiddleSteps>().data());
        AddBand(bnLow, LowSteps, std::size(LowSteps), RunsOf<LowSteps>().data());
        AddBand(bnInvert, InvertSteps, std::size(InvertSteps), RunsOf<InvertSteps>().data());
    }
};

const TBlendTables& Tables() {
    static const TBlendTables T;
    return T;
}

}  // namespace

void TBitmapX::BlitAlphaBands(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, int Band,
                              bool CopyAlpha) {
    if (!Source.HasAlpha || !ClipBlit(X, Y, SrcRect, Source)) return;
    if (CopyAlpha) CopyAlphaFrom(X, Y, SrcRect, Source);
    const TBlendTables& T = Tables();
    const uint8_t* RuleOf = T.RuleOf[Band];
    const int32_t w = SrcRect.Right - SrcRect.Left;
#if MIRVO_X86_LOOPS
    const bool Wide = Avx2BlendsOn();
#endif
    for (int32_t j = 0; j < SrcRect.Bottom - SrcRect.Top; ++j) {
        uint8_t* D = Rows[Y + j] + 3 * X;
        const uint8_t* S = Source.Rows[SrcRect.Top + j] + 3 * SrcRect.Left;
        const uint8_t* A = Source.AlphaPlane.data() + static_cast<size_t>(SrcRect.Top + j) * Source.PixWidth +
                           SrcRect.Left;
        // Pixels one at a time through the byte tables; a pixel outside every step keeps
        // its bytes through the rule that leaves them.
        auto Pixels = [&](int32_t From, int32_t To) {
            for (int32_t i = From; i < To; ++i) {
                const TBlendRule& R = T.Rules[RuleOf[A[i]]];
                uint8_t* d = D + 3 * i;
                const uint8_t* s = S + 3 * i;
                d[0] = uint8_t(R.OnS[s[0]] + R.OnD[d[0]]);
                d[1] = uint8_t(R.OnS[s[1]] + R.OnD[d[1]]);
                d[2] = uint8_t(R.OnS[s[2]] + R.OnD[d[2]]);
            }
        };
        // Whole sixteens of one alpha byte run as one: copied, left, or on vectors. Any other
        // sixteen (thirty-two with AVX2) pixels run on vectors, each by its own alpha; the
        // last few of a row go through the tables. Without vectors, runs of one alpha byte
        // run as one, their last pixels through the tables.
        for (int32_t i = 0; i < w;) {
            int32_t e = i;
#if MIRVO_SSE2
            const __m128i a = _mm_set1_epi8(char(A[i]));
            while (e + 16 <= w && _mm_movemask_epi8(_mm_cmpeq_epi8(LoadBytes16(A + e), a)) == 0xFFFF) e += 16;
            if (e == i) {
#if MIRVO_X86_LOOPS
                if (Wide && i + 32 <= w) {
                    MixedRunsAvx2[Band](D + 3 * i, S + 3 * i, A + i);
                    i += 32;
                    continue;
                }
#endif
                if (i + 16 <= w) {
                    MixedRuns[Band](D + 3 * i, S + 3 * i, A + i);
                    i += 16;
                } else {
                    Pixels(i, w);
                    i = w;
                }
                continue;
            }
#else
            while (e < w && A[e] == A[i]) ++e;
#endif
            const uint8_t k = RuleOf[A[i]];
            const TBlendRule& R = T.Rules[k];
            if (R.Copy) {
                std::memmove(D + 3 * i, S + 3 * i, size_t(e - i) * 3);
            } else if (k != Keep) {
                const int32_t Whole = (e - i) & ~7;
                R.Run(D + 3 * i, S + 3 * i, size_t(Whole) * 3);
                Pixels(i + Whole, e);
            }
            i = e;
        }
    }
}

void TBitmapX::BlitAlphaOpacity(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, int32_t Opacity,
                                bool CopyAlpha) {
    if (Opacity < 12) return;
    const TBand Band = Opacity >= 89 ? bnFull : Opacity >= 65 ? bnHigh : Opacity >= 38 ? bnMiddle : bnLow;
    BlitAlphaBands(X, Y, SrcRect, Source, Band, CopyAlpha);
}

void TBitmapX::BlitAlphaInvert(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, bool CopyAlpha) {
    BlitAlphaBands(X, Y, SrcRect, Source, bnInvert, CopyAlpha);
}
