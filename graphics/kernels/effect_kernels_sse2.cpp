/*
 * SSE2 loops for the fades and the cross, sixteen bytes a step, each returning the bytes done in
 * whole groups for the plain loops to finish.
 */
#include "graphics/kernels/effect_kernels_loops.h"

#if MIRVO_SSE2
#include "graphics/kernels/vector_bytes.h"

namespace {

constexpr int32_t Lanes = 16;

}  // namespace

int32_t FadeBytesSse2(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction) {
    const __m128i m8 = _mm_set1_epi16(int16_t(8 * (Fraction + 1)));
    int32_t i = 0;
    for (; i + Lanes <= Count; i += Lanes) StoreBytes16(Dst + i, ScaleBytes(LoadBytes16(Src + i), m8));
    return i;
}

int32_t FadeBytesToWhiteSse2(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction) {
    const __m128i ones = _mm_set1_epi8(-1), m8 = _mm_set1_epi16(int16_t(8 * (Fraction + 1)));
    int32_t i = 0;
    for (; i + Lanes <= Count; i += Lanes)  // 255 - v on the way in and out
        StoreBytes16(Dst + i, _mm_xor_si128(ScaleBytes(_mm_xor_si128(LoadBytes16(Src + i), ones), m8), ones));
    return i;
}

int32_t CrossBytesSse2(uint8_t* Dst, const uint8_t* Old, const uint8_t* New, int32_t Count, int32_t Fraction) {
    const __m128i m8 = _mm_set1_epi16(int16_t(8 * (Fraction + 1)));
    int32_t i = 0;
    // Once AVX2 has run, fewer than 32 bytes reach this loop, so it does at most one group.
    for (; i + Lanes <= Count; i += Lanes) StoreBytes16(Dst + i, CrossStep(LoadBytes16(Old + i), LoadBytes16(New + i), m8));
    return i;
}
#endif
