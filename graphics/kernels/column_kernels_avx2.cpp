#include "graphics/kernels/column_kernels_x86.h"

#if MIRVO_X86_LOOPS
#include <immintrin.h>

namespace {

__attribute__((target("avx2"))) __m256i Load32(const uint8_t* P) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P));
}

template <bool Again>
__attribute__((target("avx2"))) int32_t HalfLanes(uint8_t* D, const uint8_t* S, const uint8_t* Once,
                                                   const uint8_t* Twice, int32_t Count) {
    const __m256i low7 = _mm256_set1_epi8(0x7F);
    int32_t i = 0;
    for (; i + 32 <= Count; i += 32) {
        const __m256i s = _mm256_and_si256(_mm256_srli_epi16(Load32(S + i), 1), low7);
        __m256i d = Load32(D + i);
        d = _mm256_blendv_epi8(d, _mm256_add_epi8(s, _mm256_and_si256(_mm256_srli_epi16(d, 1), low7)), Load32(Once + i));
        if constexpr (Again)
            d = _mm256_blendv_epi8(d, _mm256_add_epi8(s, _mm256_and_si256(_mm256_srli_epi16(d, 1), low7)),
                                   Load32(Twice + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + i), d);
    }
    // Without this, every SSE instruction after the loop runs many times slower.
    _mm256_zeroupper();
    return i;
}

}  // namespace

int32_t HalfSpanAvx2(uint8_t* D, const uint8_t* S, const uint8_t* Once, const uint8_t* Twice, int32_t Count) {
    return Twice ? HalfLanes<true>(D, S, Once, Twice, Count) : HalfLanes<false>(D, S, Once, Twice, Count);
}
#endif
