/*
 * Blends byte runs by a factor of (Fraction + 1) / 32 for fades and cross-fades, and copies every
 * fourth 3-byte pixel for pattern dissolves. Each blend sends whole 16-byte blocks through SSE2
 * when it is compiled in. A scalar loop then does the leftover bytes with the same arithmetic.
 */
#include "graphics/effect_kernels.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Each loop runs 16 bytes at a time in 16-bit lanes where SSE2 is there, and finishes
// (or, without it, does everything) one byte at a time.

namespace {

// Scales V by M / 32, truncating: V = 200 and M = 16 give 3200 >> 5 = 100, and M = 32 leaves V
// unchanged.
int Scale(int V, int M) { return (V * M) >> 5; }

#ifdef __SSE2__
constexpr int32_t Lanes = 16;

__m128i LoadBytes(const uint8_t* P) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(P)); }
void StoreBytes(uint8_t* P, __m128i Low, __m128i High) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(P), _mm_packus_epi16(Low, High));
}
// Each byte was widened to a 16-bit lane, so the product and the logical shift give the same
// result as Scale.
__m128i ScaleLanes(__m128i V, __m128i M) { return _mm_srli_epi16(_mm_mullo_epi16(V, M), 5); }

// a + T[b - a] when b >= a, else a - T[a - b], in 16-bit lanes: the product d * m
// divided by 32 rounding toward zero (adding 31 first where it is negative).
__m128i CrossLanes(__m128i A, __m128i B, __m128i M) {
    const __m128i product = _mm_mullo_epi16(_mm_sub_epi16(B, A), M);
    // All ones where the product is negative, so only those lanes get 31 and the arithmetic shift
    // rounds toward zero. For example, d = -3 and m = 16 give -48 + 31 = -17, which shifts to -1,
    // matching a - Scale(3, 16) = a - 1; -48 >> 5 alone would give -2.
    const __m128i bias = _mm_and_si128(_mm_srai_epi16(product, 15), _mm_set1_epi16(31));
    return _mm_add_epi16(A, _mm_srai_epi16(_mm_add_epi16(product, bias), 5));
}
#endif

}  // namespace

void FadeBytes(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction) {
    // Fraction 0 scales by 1/32, and Fraction 31 by 32/32, which leaves the source unchanged.
    const int m = Fraction + 1;
    int32_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), mm = _mm_set1_epi16(int16_t(m));
    for (; i + Lanes <= Count; i += Lanes) {
        const __m128i v = LoadBytes(Src + i);
        StoreBytes(Dst + i, ScaleLanes(_mm_unpacklo_epi8(v, zero), mm), ScaleLanes(_mm_unpackhi_epi8(v, zero), mm));
    }
#endif
    // Finishes the Count mod 16 bytes left by the vector loop, or all of them without SSE2; a
    // Count of zero or less writes nothing.
    for (; i < Count; ++i) Dst[i] = uint8_t(Scale(Src[i], m));
}

void FadeBytesToWhite(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction) {
    const int m = Fraction + 1;
    int32_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi8(-1), mm = _mm_set1_epi16(int16_t(m));
    for (; i + Lanes <= Count; i += Lanes) {
        const __m128i v = _mm_xor_si128(LoadBytes(Src + i), ones);  // 255 - v
        const __m128i low = ScaleLanes(_mm_unpacklo_epi8(v, zero), mm), high = ScaleLanes(_mm_unpackhi_epi8(v, zero), mm);
        // Flipping the bytes back after packing turns the scaled distance from white into 255
        // minus that distance.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i), _mm_xor_si128(_mm_packus_epi16(low, high), ones));
    }
#endif
    for (; i < Count; ++i) Dst[i] = uint8_t(255 - Scale(255 - Src[i], m));
}

void CrossBytes(uint8_t* Dst, const uint8_t* Old, const uint8_t* New, int32_t Count, int32_t Fraction) {
    const int m = Fraction + 1;
    int32_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), mm = _mm_set1_epi16(int16_t(m));
    for (; i + Lanes <= Count; i += Lanes) {
        const __m128i a = LoadBytes(Old + i), b = LoadBytes(New + i);
        StoreBytes(Dst + i, CrossLanes(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), mm),
                   CrossLanes(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), mm));
    }
#endif
    for (; i < Count; ++i) {
        const int a = Old[i], b = New[i];
        // Scales the magnitude of the distance, so each step rounds toward Old and never passes
        // New.
        Dst[i] = uint8_t(b >= a ? a + Scale(b - a, m) : a - Scale(a - b, m));
    }
}

void PatternPixels(uint8_t* Dst, const uint8_t* Src, int32_t Pixels, int32_t Phase, const std::array<uint8_t, 4>& Mask) {
    for (int32_t k = 0; k < 4; ++k) {
        // Runs one pass per residue k of the pixel index mod 4 and tests the mask once per pass
        // rather than once per pixel.
        if (!Mask[(Phase + k) & 3]) continue;
        for (int32_t c = k; c < Pixels; c += 4) std::memcpy(Dst + 3 * c, Src + 3 * c, 3);
    }
}
