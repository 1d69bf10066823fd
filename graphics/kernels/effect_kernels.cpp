/*
 * Each byte is scaled by (Fraction + 1) / 32, the shift rounding down; kernel_choice.cpp runs
 * these on whatever the vector loops leave.
 */
#include "graphics/kernels/effect_kernels.h"

#include <cstring>

#include "graphics/kernels/effect_kernels_loops.h"

// The plain loops, one byte at a time.

namespace {

// M is Fraction + 1, so V 200 at Fraction 15 gives 100, and at Fraction 31 V is unchanged.
int Scale(int V, int M) { return (V * M) >> 5; }

}  // namespace

void FadeBytesPlain(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction) {
    for (int32_t i = 0, m = Fraction + 1; i < Count; ++i) Dst[i] = uint8_t(Scale(Src[i], m));
}

void FadeBytesToWhitePlain(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction) {
    for (int32_t i = 0, m = Fraction + 1; i < Count; ++i) Dst[i] = uint8_t(255 - Scale(255 - Src[i], m));
}

void CrossBytesPlain(uint8_t* Dst, const uint8_t* Old, const uint8_t* New, int32_t Count, int32_t Fraction) {
    for (int32_t i = 0, m = Fraction + 1; i < Count; ++i) {
        const int a = Old[i], b = New[i];
        // Both branches round toward a, so Dst never passes b.
        Dst[i] = uint8_t(b >= a ? a + Scale(b - a, m) : a - Scale(a - b, m));
    }
}

void PatternPixels(uint8_t* Dst, const uint8_t* Src, int32_t Pixels, int32_t Phase, const std::array<uint8_t, 4>& Mask) {
    for (int32_t k = 0; k < 4; ++k) {
        // Pixels k, k + 4, k + 8 and so on share one mask entry, so a cleared entry skips all of
        // them.
        if (!Mask[(Phase + k) & 3]) continue;
        for (int32_t c = k; c < Pixels; c += 4) std::memcpy(Dst + 3 * c, Src + 3 * c, 3);
    }
}
