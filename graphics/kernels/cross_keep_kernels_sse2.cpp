#include "graphics/kernels/cross_keep_kernels_loops.h"

#if MIRVO_SSE2
#include "graphics/kernels/vector_bytes.h"

int32_t CrossKeepBytesSse2(uint8_t* Dst, uint8_t* Keep, const uint8_t* New, int32_t Count, int32_t Fraction) {
    const __m128i m8 = _mm_set1_epi16(int16_t(8 * (Fraction + 1)));
    int32_t i = 0;
    for (; i + 16 <= Count; i += 16) {
        const __m128i a = LoadBytes16(Dst + i), b = LoadBytes16(New + i);
        StoreBytes16(Keep + i, a);
        // The step up where the new byte is above (b - a saturates to 0 elsewhere), the
        // step down where it is below.
        const __m128i up = _mm_subs_epu8(b, a), down = _mm_subs_epu8(a, b);
        const __m128i step = ScaleBytes(_mm_or_si128(up, down), m8);
        StoreBytes16(Dst + i, _mm_sub_epi8(_mm_add_epi8(a, _mm_min_epu8(step, up)), _mm_min_epu8(step, down)));
    }
    return i;
}
#endif
