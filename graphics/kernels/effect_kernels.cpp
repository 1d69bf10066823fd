#include "graphics/kernels/effect_kernels.h"

#include <cstring>

#include "graphics/kernels/effect_kernels_avx2.h"
#include "graphics/kernels/effect_kernels_sse2.h"

// The plain loops, one byte at a time: all of a run without vector loops, else the bytes
// that the vector loops (AVX2 where the processor has it, then SSE2) leave at its end.

namespace {

int Scale(int V, int M) { return (V * M) >> 5; }

bool Avx2Allowed = true;

#if MIRVO_X86_LOOPS
const bool HaveAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#else
const bool HaveAvx2 = false;
#endif

// The bytes that the vector loops do at the start of a run: AVX2 where the processor has
// it, then SSE2.
template <class Avx2Fn, class Sse2Fn>
int32_t VectorBytes(Avx2Fn Avx2, Sse2Fn Sse2) {
    int32_t i = 0;
    if constexpr (X86Loops) {
        if (Avx2BlendsOn()) i = Avx2(i);
    }
    if constexpr (Sse2Loops) i += Sse2(i);
    return i;
}

}  // namespace

bool Avx2BlendsOn() { return HaveAvx2 && Avx2Allowed; }

void AllowAvx2Blends(bool Allowed) { Avx2Allowed = Allowed; }

void FadeBytes(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction) {
    int32_t i = VectorBytes([&](int32_t) { return FadeBytesAvx2(Dst, Src, Count, Fraction); },
                    [&](int32_t at) { return FadeBytesSse2(Dst + at, Src + at, Count - at, Fraction); });
    for (const int m = Fraction + 1; i < Count; ++i) Dst[i] = uint8_t(Scale(Src[i], m));
}

void FadeBytesToWhite(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction) {
    int32_t i = VectorBytes([&](int32_t) { return FadeBytesToWhiteAvx2(Dst, Src, Count, Fraction); },
                    [&](int32_t at) { return FadeBytesToWhiteSse2(Dst + at, Src + at, Count - at, Fraction); });
    for (const int m = Fraction + 1; i < Count; ++i) Dst[i] = uint8_t(255 - Scale(255 - Src[i], m));
}

void CrossBytes(uint8_t* Dst, const uint8_t* Old, const uint8_t* New, int32_t Count, int32_t Fraction) {
    int32_t i = VectorBytes([&](int32_t) { return CrossBytesAvx2(Dst, Old, New, Count, Fraction); },
                    [&](int32_t at) { return CrossBytesSse2(Dst + at, Old + at, New + at, Count - at, Fraction); });
    for (const int m = Fraction + 1; i < Count; ++i) {
        const int a = Old[i], b = New[i];
        Dst[i] = uint8_t(b >= a ? a + Scale(b - a, m) : a - Scale(a - b, m));
    }
}

void PatternPixels(uint8_t* Dst, const uint8_t* Src, int32_t Pixels, int32_t Phase, const std::array<uint8_t, 4>& Mask) {
    for (int32_t k = 0; k < 4; ++k) {
        if (!Mask[(Phase + k) & 3]) continue;
        for (int32_t c = k; c < Pixels; c += 4) std::memcpy(Dst + 3 * c, Src + 3 * c, 3);
    }
}
