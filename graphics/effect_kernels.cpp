#include "graphics/effect_kernels.h"

#include <cstring>

void FadeBytes(uint8_t* Dst, const uint8_t* Src, int32_t Count, const TFractionTable& T) {
    for (int32_t i = 0; i < Count; ++i) Dst[i] = T[Src[i]];
}

void FadeBytesToWhite(uint8_t* Dst, const uint8_t* Src, int32_t Count, const TFractionTable& T) {
    for (int32_t i = 0; i < Count; ++i) Dst[i] = static_cast<uint8_t>(255 - T[255 - Src[i]]);
}

void CrossBytes(uint8_t* Dst, const uint8_t* Old, const uint8_t* New, int32_t Count, const TFractionTable& T) {
    for (int32_t i = 0; i < Count; ++i) {
        const int a = Old[i], b = New[i];
        Dst[i] = static_cast<uint8_t>(b >= a ? a + T[b - a] : a - T[a - b]);
    }
}

void PatternPixels(uint8_t* Dst, const uint8_t* Src, int32_t Pixels, int32_t Phase, const std::array<uint8_t, 4>& Mask) {
    for (int32_t k = 0; k < 4; ++k) {
        if (!Mask[(Phase + k) & 3]) continue;
        for (int32_t c = k; c < Pixels; c += 4) std::memcpy(Dst + 3 * c, Src + 3 * c, 3);
    }
}
