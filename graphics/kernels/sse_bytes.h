#pragma once
#include <cstdint>

#include "graphics/kernels/simd.h"

#if MIRVO_SSE2
#include <emmintrin.h>

// Unaligned loads and stores of sixteen bytes, runs of equal bytes, and masks with one bit
// a byte.

inline __m128i LoadBytes16(const uint8_t* P) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(P)); }
inline void StoreBytes16(uint8_t* P, __m128i V) { _mm_storeu_si128(reinterpret_cast<__m128i*>(P), V); }

// How many bytes from P, in whole sixteens and at most Count, all equal V.
inline int32_t EqualSixteens(const uint8_t* P, int32_t Count, uint8_t V) {
    const __m128i v = _mm_set1_epi8(char(V));
    int32_t n = 0;
    while (n + 16 <= Count && _mm_movemask_epi8(_mm_cmpeq_epi8(LoadBytes16(P + n), v)) == 0xFFFF) n += 16;
    return n;
}

// The low 16 bits of Bits, one per byte, as a byte mask.
inline __m128i ExpandBits(uint64_t Bits) {
    const __m128i select = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const uint64_t spread = 0x0101010101010101ull;
    const __m128i v = _mm_set_epi64x(int64_t(((Bits >> 8) & 0xFF) * spread), int64_t((Bits & 0xFF) * spread));
    return _mm_cmpeq_epi8(_mm_and_si128(v, select), select);
}

// Where Mask is set, V; elsewhere Old.
inline __m128i Choose(__m128i Mask, __m128i V, __m128i Old) {
    return _mm_or_si128(_mm_and_si128(Mask, V), _mm_andnot_si128(Mask, Old));
}
#endif
