#include "graphics/kernels/alpha_kernels_loops.h"

#if MIRVO_SSE2
#include "graphics/kernels/vector_bytes.h"

namespace alpha_kernels {
namespace {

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

// A run under rule K of Steps, sixteen bytes at a time and the last eight plain.
template <const TStep* Steps, size_t K>
void BlendRun(uint8_t* D, const uint8_t* S, size_t Count) {
    const __m128i ones = _mm_set1_epi8(-1);
    size_t b = 0;
    for (; b + 16 <= Count; b += 16) {
        const __m128i s = LoadBytes16(S + b), d = LoadBytes16(D + b), n = _mm_xor_si128(s, ones);
        if constexpr (IsHalf(Steps[K])) {
            StoreBytes16(D + b, HalfSum(s, d));
            continue;
        }
        const __m128i lo = RuleLanes<Steps, K>(High8Lo(s), High8Lo(n), High8Lo(d));
        const __m128i hi = RuleLanes<Steps, K>(High8Hi(s), High8Hi(n), High8Hi(d));
        StoreBytes16(D + b, _mm_packus_epi16(lo, hi));
    }
    BlendBytes<Steps, K>(D + b, S + b, Count - b);
}

// Lanes 8K..8K+7 of the 24 that eight pixels' bytes fill, from V's lane per pixel.
template <int K>
[[gnu::always_inline]] inline __m128i Spread(__m128i V) {
    if constexpr (K == 0)
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_shuffle_epi32(V, _MM_SHUFFLE(1, 0, 0, 0)), _MM_SHUFFLE(1, 0, 0, 0)),
                                   _MM_SHUFFLE(2, 2, 1, 1));
    if constexpr (K == 1)
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_shuffle_epi32(V, _MM_SHUFFLE(2, 2, 1, 1)), _MM_SHUFFLE(1, 1, 1, 0)),
                                   _MM_SHUFFLE(1, 0, 0, 0));
    if constexpr (K == 2)
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_shuffle_epi32(V, _MM_SHUFFLE(3, 3, 3, 2)), _MM_SHUFFLE(2, 2, 1, 1)),
                                   _MM_SHUFFLE(1, 1, 1, 0));
}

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

}  // namespace

constexpr std::array<TBlendRun, RuleCount> BlendRunsSse2 =
    EachRule([]<const TStep* Steps, size_t K>() { return &BlendRun<Steps, K>; });

constexpr std::array<TMixedRun, bnCount> MixedRunsSse2 = {&MixedRun<FullSteps, false>, &MixedRun<HighSteps, false>,
                                                      &MixedRun<MiddleSteps, false>, &MixedRun<LowSteps, false>,
                                                      &MixedRun<InvertSteps, true>};

}  // namespace alpha_kernels
#endif
