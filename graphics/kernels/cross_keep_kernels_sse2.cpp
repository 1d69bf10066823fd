#include "graphics/kernels/cross_keep_kernels_x86.h"

#if MIRVO_SSE2
#include "graphics/kernels/sse_bytes.h"

int32_t CrossKeepBytesSse2(uint8_t* Dst, uint8_t* Keep, const uint8_t* New, int32_t Count, int32_t Fraction) {
    const __m128i m8 = _mm_set1_epi16(int16_t(8 * (Fraction + 1))), low = _mm_set1_epi16(0xFF);
    int32_t i = 0;
    for (; i + 16 <= Count; i += 16) {
        const __m128i a = LoadBytes16(Dst + i), b = LoadBytes16(New + i);
        StoreBytes16(Keep + i, a);
        // The distance scaled to floor(d * M / 32), even and odd bytes apart, then the
        // step up where the new byte is above and down where it is below.
        const __m128i up = _mm_subs_epu8(b, a), down = _mm_subs_epu8(a, b), d = _mm_or_si128(up, down);
        const __m128i step = _mm_or_si128(_mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(d, low), m8), 8),
                                          _mm_andnot_si128(low, _mm_mullo_epi16(_mm_srli_epi16(d, 8), m8)));
        StoreBytes16(Dst + i, _mm_sub_epi8(_mm_add_epi8(a, _mm_min_epu8(step, up)), _mm_min_epu8(step, down)));
    }
    return i;
}
#endif
