#include "graphics/kernels/cross_keep_kernels_x86.h"

#if MIRVO_X86_LOOPS
#include <immintrin.h>

__attribute__((target("avx2"))) int32_t CrossKeepBytesAvx2(uint8_t* Dst, uint8_t* Keep, const uint8_t* New,
                                                           int32_t Count, int32_t Fraction) {
    const __m256i m8 = _mm256_set1_epi16(int16_t(8 * (Fraction + 1))), low = _mm256_set1_epi16(0xFF);
    int32_t i = 0;
    for (; i + 32 <= Count; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Dst + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(New + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(Keep + i), a);
        // As on SSE2.
        const __m256i up = _mm256_subs_epu8(b, a), down = _mm256_subs_epu8(a, b), d = _mm256_or_si256(up, down);
        const __m256i step = _mm256_or_si256(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(d, low), m8), 8),
                                             _mm256_andnot_si256(low, _mm256_mullo_epi16(_mm256_srli_epi16(d, 8), m8)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dst + i),
                            _mm256_sub_epi8(_mm256_add_epi8(a, _mm256_min_epu8(step, up)), _mm256_min_epu8(step, down)));
    }
    return i;
}
#endif
