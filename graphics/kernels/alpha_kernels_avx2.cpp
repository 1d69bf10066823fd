#include "graphics/kernels/alpha_kernels_loops.h"

#if MIRVO_X86_LOOPS
#include "graphics/kernels/vector_bytes.h"

// 32 bytes of a run, or 32 pixels of any alpha, at a time, the same way in each 128-bit
// half as on SSE2.

namespace alpha_kernels {
namespace {

template <const TStep* Steps, size_t K>
MIRVO_AVX2_LOOP inline __m256i RuleLanes32(__m256i s8, __m256i n8, __m256i d8) {
    constexpr TStep R = Steps[K];
    __m256i Sum = _mm256_setzero_si256();
    for (int t = 0; t < R.Count; ++t) {
        const TTerm T = R.Terms[t];
        const __m256i x = T.Of == opS ? s8 : T.Of == opD ? d8 : n8;
        Sum = _mm256_add_epi16(Sum, _mm256_mulhi_epu16(x, _mm256_set1_epi16(int16_t(Factor(T)))));
    }
    return Sum;
}

// A run under rule K of Steps, 32 bytes at a time and the last ones plain.
template <const TStep* Steps, size_t K>
MIRVO_AVX2_LOOP void BlendRun(uint8_t* D, const uint8_t* S, size_t Count) {
    const __m256i z = _mm256_setzero_si256(), ones = _mm256_set1_epi8(-1);
    size_t b = 0;
    for (; b + 32 <= Count; b += 32) {
        const __m256i s = LoadBytes32(S + b), d = LoadBytes32(D + b), n = _mm256_xor_si256(s, ones);
        if constexpr (IsHalf(Steps[K])) {
            StoreBytes32(D + b, HalfSum(s, d));
            continue;
        }
        const __m256i lo = RuleLanes32<Steps, K>(_mm256_unpacklo_epi8(z, s), _mm256_unpacklo_epi8(z, n),
                                                 _mm256_unpacklo_epi8(z, d));
        const __m256i hi = RuleLanes32<Steps, K>(_mm256_unpackhi_epi8(z, s), _mm256_unpackhi_epi8(z, n),
                                                 _mm256_unpackhi_epi8(z, d));
        StoreBytes32(D + b, _mm256_packus_epi16(lo, hi));
    }
    BlendBytes<Steps, K>(D + b, S + b, Count - b);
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
MIRVO_AVX2_LOOP inline __m256i Spread32(__m256i P) {
    const __m256i halves = V == 0 ? _mm256_permute2x128_si256(P, P, 0x00) : V == 2 ? _mm256_permute2x128_si256(P, P, 0x11) : P;
    return _mm256_shuffle_epi8(halves, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(SpreadMasks[V].data())));
}

// Each pixel's source factor and split in sixteenths, as bytes, from its alpha byte.
template <const auto& Steps, size_t... J>
MIRVO_AVX2_LOOP inline void PixelFactors32(__m256i A, __m256i& Source, __m256i& Split, std::index_sequence<J...>) {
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
        auto Step = [&](auto j) MIRVO_AVX2_LOOP {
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
MIRVO_AVX2_LOOP inline __m256i MixedHalf32(__m256i s8, __m256i d8, __m256i F, __m256i G) {
    const __m256i f = _mm256_slli_epi16(F, 4), whole = _mm256_set1_epi16(256);
    if constexpr (!Splits<Steps>())
        return _mm256_add_epi16(_mm256_mulhi_epu16(s8, f), _mm256_mulhi_epu16(d8, _mm256_sub_epi16(whole, f)));
    const __m256i g = _mm256_slli_epi16(G, 4);
    const __m256i sd = _mm256_add_epi16(_mm256_mulhi_epu16(s8, _mm256_sub_epi16(f, g)),
                                        _mm256_mulhi_epu16(d8, _mm256_sub_epi16(_mm256_sub_epi16(whole, f), g)));
    return _mm256_add_epi16(sd, _mm256_add_epi16(_mm256_mulhi_epu16(s8, g), _mm256_mulhi_epu16(d8, g)));
}

template <const auto& Steps, bool Inverted, int V>
MIRVO_AVX2_LOOP inline void MixedVector32(uint8_t* D, const uint8_t* S, __m256i Source, __m256i Split) {
    const __m256i z = _mm256_setzero_si256();
    __m256i s = LoadBytes32(S + 32 * V);
    if constexpr (Inverted) s = _mm256_xor_si256(s, _mm256_set1_epi8(-1));
    const __m256i d = LoadBytes32(D + 32 * V), F = Spread32<V>(Source);
    const __m256i G = Splits<Steps>() ? Spread32<V>(Split) : z;
    const __m256i lo = MixedHalf32<Steps>(_mm256_unpacklo_epi8(z, s), _mm256_unpacklo_epi8(z, d),
                                          _mm256_unpacklo_epi8(F, z), _mm256_unpacklo_epi8(G, z));
    const __m256i hi = MixedHalf32<Steps>(_mm256_unpackhi_epi8(z, s), _mm256_unpackhi_epi8(z, d),
                                          _mm256_unpackhi_epi8(F, z), _mm256_unpackhi_epi8(G, z));
    StoreBytes32(D + 32 * V, _mm256_packus_epi16(lo, hi));
}

// Thirty-two pixels under the rules of Steps, each by its own alpha byte.
template <const auto& Steps, bool Inverted>
MIRVO_AVX2_LOOP void MixedRun(uint8_t* D, const uint8_t* S, const uint8_t* A) {
    __m256i Source, Split;
    PixelFactors32<Steps>(LoadBytes32(A), Source, Split, std::make_index_sequence<std::size(Steps)>());
    MixedVector32<Steps, Inverted, 0>(D, S, Source, Split);
    MixedVector32<Steps, Inverted, 1>(D, S, Source, Split);
    MixedVector32<Steps, Inverted, 2>(D, S, Source, Split);
}

}  // namespace

constexpr std::array<TBlendRun, RuleCount> BlendRunsAvx2 =
    EachRule([]<const TStep* Steps, size_t K>() { return &BlendRun<Steps, K>; });

constexpr std::array<TMixedRun, bnCount> MixedRunsAvx2 = {&MixedRun<FullSteps, false>, &MixedRun<HighSteps, false>,
                                                          &MixedRun<MiddleSteps, false>, &MixedRun<LowSteps, false>,
                                                          &MixedRun<InvertSteps, true>};

}  // namespace alpha_kernels
#endif
