/*
 * Stores each 16 bytes of Dst into Keep before CrossStep writes over them, and returns the bytes
 * done in whole groups.
 */
#include "graphics/kernels/cross_keep_kernels_loops.h"

#if MIRVO_SSE2
#include "graphics/kernels/vector_bytes.h"

int32_t CrossKeepBytesSse2(uint8_t* Dst, uint8_t* Keep, const uint8_t* New, int32_t Count, int32_t Fraction) {
    const __m128i m8 = _mm_set1_epi16(int16_t(8 * (Fraction + 1)));
    int32_t i = 0;
    // A Count of 40 does 32 here, leaving 8.
    for (; i + 16 <= Count; i += 16) {
        const __m128i a = LoadBytes16(Dst + i);
        StoreBytes16(Keep + i, a);
        StoreBytes16(Dst + i, CrossStep(a, LoadBytes16(New + i), m8));
    }
    return i;
}
#endif
