#include "graphics/kernels/cross_keep_kernels_loops.h"

#if MIRVO_X86_LOOPS
#include "graphics/kernels/vector_bytes.h"

// The old area kept as the frame crosses it, as on SSE2.
MIRVO_AVX2_LOOP int32_t CrossKeepBytesAvx2(uint8_t* Dst, uint8_t* Keep, const uint8_t* New, int32_t Count,
                                           int32_t Fraction) {
    const __m256i m8 = _mm256_set1_epi16(int16_t(8 * (Fraction + 1)));
    int32_t i = 0;
    for (; i + 32 <= Count; i += 32) {
        const __m256i a = LoadBytes32(Dst + i);
        StoreBytes32(Keep + i, a);
        StoreBytes32(Dst + i, CrossStep(a, LoadBytes32(New + i), m8));
    }
    return i;
}
#endif
