/*
 * AVX2 loops for the fades and the cross, 32 bytes a step; each returns the bytes done in whole
 * groups, and kernel_choice.cpp passes the rest to SSE2 and then to the plain loop.
 */
#include "graphics/kernels/effect_kernels_loops.h"

#if MIRVO_X86_LOOPS
#include "graphics/kernels/vector_bytes.h"

namespace {

// Flip is all ones to fade toward white (255 - v on the way in and out), else zero.
MIRVO_AVX2_LOOP int32_t Fade(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction, __m256i Flip) {
    // The multiplier Fraction + 1, times 8, in the form ScaleBytes and CrossStep are given it.
    const __m256i m8 = _mm256_set1_epi16(int16_t(8 * (Fraction + 1)));
    int32_t i = 0;
    // XOR with an all-ones Flip gives 255 - v, so this one loop serves both fades.
    for (; i + 32 <= Count; i += 32)
        StoreBytes32(Dst + i, _mm256_xor_si256(ScaleBytes(_mm256_xor_si256(LoadBytes32(Src + i), Flip), m8), Flip));
    return i;
}

}  // namespace

MIRVO_AVX2_LOOP int32_t FadeBytesAvx2(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction) {
    return Fade(Dst, Src, Count, Fraction, _mm256_setzero_si256());
}

MIRVO_AVX2_LOOP int32_t FadeBytesToWhiteAvx2(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction) {
    return Fade(Dst, Src, Count, Fraction, _mm256_set1_epi8(-1));
}

MIRVO_AVX2_LOOP int32_t CrossBytesAvx2(uint8_t* Dst, const uint8_t* Old, const uint8_t* New, int32_t Count,
                                       int32_t Fraction) {
    const __m256i m8 = _mm256_set1_epi16(int16_t(8 * (Fraction + 1)));
    int32_t i = 0;
    for (; i + 32 <= Count; i += 32) {
        // A Count of 70 does 64 here; SSE2 then gets 6 and does none, and the plain loop does all
        // 6.
        StoreBytes32(Dst + i, CrossStep(LoadBytes32(Old + i), LoadBytes32(New + i), m8));
    }
    return i;
}
#endif
