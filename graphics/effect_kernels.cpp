#include "graphics/effect_kernels.h"

#include <cstring>

namespace {

// 8 bytes at a time, widened to 16-bit lanes of one 128-bit register.
using TBytes = uint8_t __attribute__((vector_size(8)));
using TWide = int16_t __attribute__((vector_size(16)));
constexpr int32_t Lanes = 8;

TWide Load(const uint8_t* P) {
    TBytes b;
    std::memcpy(&b, P, sizeof b);
    return __builtin_convertvector(b, TWide);
}

void Store(uint8_t* P, TWide W) {
    const TBytes b = __builtin_convertvector(W, TBytes);
    std::memcpy(P, &b, sizeof b);
}

int Scale(int V, int M) { return (V * M) >> 5; }

}  // namespace

void FadeBytes(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction) {
    const int16_t m = int16_t(Fraction + 1);
    int32_t i = 0;
    for (; i + Lanes <= Count; i += Lanes) Store(Dst + i, (Load(Src + i) * m) >> 5);
    for (; i < Count; ++i) Dst[i] = uint8_t(Scale(Src[i], m));
}

void FadeBytesToWhite(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction) {
    const int16_t m = int16_t(Fraction + 1);
    int32_t i = 0;
    for (; i + Lanes <= Count; i += Lanes) Store(Dst + i, 255 - (((255 - Load(Src + i)) * m) >> 5));
    for (; i < Count; ++i) Dst[i] = uint8_t(255 - Scale(255 - Src[i], m));
}

void CrossBytes(uint8_t* Dst, const uint8_t* Old, const uint8_t* New, int32_t Count, int32_t Fraction) {
    const int16_t m = int16_t(Fraction + 1);
    int32_t i = 0;
    for (; i + Lanes <= Count; i += Lanes) {
        const TWide a = Load(Old + i), d = Load(New + i) - a;
        const TWide sign = d >> 15;                // -1 where the new byte is lower
        const TWide step = (((d ^ sign) - sign) * m) >> 5;
        Store(Dst + i, a + ((step ^ sign) - sign));
    }
    for (; i < Count; ++i) {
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
