/*
 * Blends S into D by HalfSum, 32 bytes a step, where a Once mask byte has its top bit set, then
 * where Twice's does; it returns the bytes done in whole groups, leaving the tail to
 * HalfSpanPlain.
 */
#include "graphics/kernels/column_kernels_loops.h"

#if MIRVO_X86_LOOPS
#include "graphics/kernels/vector_bytes.h"

namespace {

template <bool Again>
MIRVO_AVX2_LOOP int32_t HalfLanes(uint8_t* D, const uint8_t* S, const uint8_t* Once, const uint8_t* Twice,
                                  int32_t Count) {
    int32_t i = 0;
    for (; i + 32 <= Count; i += 32) {
        const __m256i s = LoadBytes32(S + i);
        __m256i d = LoadBytes32(D + i);
        d = _mm256_blendv_epi8(d, HalfSum(s, d), LoadBytes32(Once + i));
        // The second blend takes the d already blended once.
        if constexpr (Again) d = _mm256_blendv_epi8(d, HalfSum(s, d), LoadBytes32(Twice + i));
        StoreBytes32(D + i, d);
    }
    return i;
}

}  // namespace

int32_t HalfSpanAvx2(uint8_t* D, const uint8_t* S, const uint8_t* Once, const uint8_t* Twice, int32_t Count) {
    return Twice ? HalfLanes<true>(D, S, Once, Twice, Count) : HalfLanes<false>(D, S, Once, Twice, Count);
}
#endif
