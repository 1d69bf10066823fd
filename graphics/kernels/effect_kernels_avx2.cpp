#include "graphics/kernels/effect_kernels_avx2.h"

#if MIRVO_X86_LOOPS
#include <immintrin.h>

namespace {

__attribute__((target("avx2"))) __m256i Load32(const uint8_t* P) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P));
}

__attribute__((target("avx2"))) void Store32(uint8_t* P, __m256i V) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(P), V);
}

// floor(v * M / 32) for every byte v, with M8 = 8 M in each 16-bit lane, as on SSE2.
__attribute__((target("avx2"))) __m256i ScaleBytes(__m256i V, __m256i M8) {
    const __m256i low = _mm256_set1_epi16(0xFF);
    const __m256i even = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(V, low), M8), 8);
    const __m256i odd = _mm256_andnot_si256(low, _mm256_mullo_epi16(_mm256_srli_epi16(V, 8), M8));
    return _mm256_or_si256(even, odd);
}

// Flip is all ones to fade toward white (255 - v on the way in and out), else zero.
__attribute__((target("avx2"))) int32_t Fade(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction,
                                             __m256i Flip) {
    const __m256i m8 = _mm256_set1_epi16(int16_t(8 * (Fraction + 1)));
    int32_t i = 0;
    for (; i + 32 <= Count; i += 32)
        Store32(Dst + i, _mm256_xor_si256(ScaleBytes(_mm256_xor_si256(Load32(Src + i), Flip), m8), Flip));
    return i;
}

}  // namespace

__attribute__((target("avx2"))) int32_t FadeBytesAvx2(uint8_t* Dst, const uint8_t* Src, int32_t Count,
                                                      int32_t Fraction) {
    return Fade(Dst, Src, Count, Fraction, _mm256_setzero_si256());
}

__attribute__((target("avx2"))) int32_t FadeBytesToWhiteAvx2(uint8_t* Dst, const uint8_t* Src, int32_t Count,
                                                             int32_t Fraction) {
    return Fade(Dst, Src, Count, Fraction, _mm256_set1_epi8(-1));
}

// The old byte moved toward the new one by the scaled distance, as on SSE2.
__attribute__((target("avx2"))) int32_t CrossBytesAvx2(uint8_t* Dst, const uint8_t* Old, const uint8_t* New,
                                                       int32_t Count, int32_t Fraction) {
    const __m256i m8 = _mm256_set1_epi16(int16_t(8 * (Fraction + 1)));
    int32_t i = 0;
    for (; i + 32 <= Count; i += 32) {
        const __m256i A = Load32(Old + i), B = Load32(New + i);
        const __m256i up = _mm256_subs_epu8(B, A), down = _mm256_subs_epu8(A, B);
        const __m256i step = ScaleBytes(_mm256_or_si256(up, down), m8);
        Store32(Dst + i, _mm256_sub_epi8(_mm256_add_epi8(A, _mm256_min_epu8(step, up)), _mm256_min_epu8(step, down)));
    }
    return i;
}
#endif
