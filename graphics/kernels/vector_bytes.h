#pragma once
#include <cstdint>

#include "graphics/kernels/cpu_probe.h"

// What the vector loops share: unaligned loads and stores, the fraction scale, the cross
// step and the half sum of bytes, on 16 bytes (SSE2) and on 32 (AVX2).

#if MIRVO_SSE2
#include <emmintrin.h>

inline __m128i LoadBytes16(const uint8_t* P) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(P)); }
inline void StoreBytes16(uint8_t* P, __m128i V) { _mm_storeu_si128(reinterpret_cast<__m128i*>(P), V); }

// floor(v * M / 32) for every byte v, with M8 = 8 M (M <= 32) in each 16-bit lane: the
// high half of (v shl 8) * M8, which for the even bytes lands in their lane's low byte
// and for the odd bytes is moved up into the high one.
inline __m128i ScaleBytes(__m128i V, __m128i M8) {
    const __m128i even = _mm_mulhi_epu16(_mm_slli_epi16(V, 8), M8);
    const __m128i odd = _mm_mulhi_epu16(_mm_andnot_si128(_mm_set1_epi16(0xFF), V), M8);
    return _mm_or_si128(even, _mm_slli_epi16(odd, 8));
}

// (s shr 1) + (d shr 1) for every byte: the rounded-up average less the bit it rounds up
// by, which is there where s or d is odd.
inline __m128i HalfSum(__m128i S, __m128i D) {
    return _mm_sub_epi8(_mm_avg_epu8(S, D), _mm_and_si128(_mm_or_si128(S, D), _mm_set1_epi8(1)));
}

// The old byte A moved toward the new one B by the distance scaled with M8: the step up
// where B is above (B - A saturates to 0 elsewhere), the step down where it is below.
inline __m128i CrossStep(__m128i A, __m128i B, __m128i M8) {
    const __m128i up = _mm_subs_epu8(B, A), down = _mm_subs_epu8(A, B);
    const __m128i step = ScaleBytes(_mm_or_si128(up, down), M8);
    return _mm_sub_epi8(_mm_add_epi8(A, _mm_min_epu8(step, up)), _mm_min_epu8(step, down));
}

// Where Mask is set, V; elsewhere Old.
inline __m128i Choose(__m128i Mask, __m128i V, __m128i Old) {
    return _mm_or_si128(_mm_and_si128(Mask, V), _mm_andnot_si128(Mask, Old));
}
#endif

#if MIRVO_X86_LOOPS
#include <immintrin.h>

MIRVO_AVX2_LOOP inline __m256i LoadBytes32(const uint8_t* P) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P));
}
MIRVO_AVX2_LOOP inline void StoreBytes32(uint8_t* P, __m256i V) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(P), V);
}

MIRVO_AVX2_LOOP inline __m256i ScaleBytes(__m256i V, __m256i M8) {
    const __m256i even = _mm256_mulhi_epu16(_mm256_slli_epi16(V, 8), M8);
    const __m256i odd = _mm256_mulhi_epu16(_mm256_andnot_si256(_mm256_set1_epi16(0xFF), V), M8);
    return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
}

MIRVO_AVX2_LOOP inline __m256i CrossStep(__m256i A, __m256i B, __m256i M8) {
    const __m256i up = _mm256_subs_epu8(B, A), down = _mm256_subs_epu8(A, B);
    const __m256i step = ScaleBytes(_mm256_or_si256(up, down), M8);
    return _mm256_sub_epi8(_mm256_add_epi8(A, _mm256_min_epu8(step, up)), _mm256_min_epu8(step, down));
}

MIRVO_AVX2_LOOP inline __m256i HalfSum(__m256i S, __m256i D) {
    return _mm256_sub_epi8(_mm256_avg_epu8(S, D), _mm256_and_si256(_mm256_or_si256(S, D), _mm256_set1_epi8(1)));
}
#endif
