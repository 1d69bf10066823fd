#include "graphics/kernels/cross_keep_kernels_loops.h"

#if MIRVO_X86_LOOPS
#include "graphics/kernels/vector_bytes.h"

// As on SSE2.
MIRVO_AVX2_LOOP int32_t CrossKeepBytesAvx2(uint8_t* Dst, uint8_t* Keep, const uint8_t* New, int32_t Count,
                                           int32_t Fraction) {
    const __m256i m8 = _mm256_set1_epi16(int16_t(8 * (Fraction + 1)));
    int32_t i = 0;
    for (; i + 32 <= Count; i += 32) {
        const __m256i a = LoadBytes32(Dst + i), b = LoadBytes32(New + i);
        StoreBytes32(Keep + i, a);
        const __m256i up = _mm256_subs_epu8(b, a), down = _mm256_subs_epu8(a, b);
        const __m256i step = ScaleBytes(_mm256_or_si256(up, down), m8);
        StoreBytes32(Dst + i, _mm256_sub_epi8(_mm256_add_epi8(a, _mm256_min_epu8(step, up)), _mm256_min_epu8(step, down)));
    }
    return i;
}
#endif
