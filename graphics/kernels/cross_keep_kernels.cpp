#include "graphics/kernels/cross_keep_kernels.h"

#include "graphics/kernels/cross_keep_kernels_x86.h"
#include "graphics/kernels/effect_kernels.h"

void CrossKeepBytes(uint8_t* Dst, uint8_t* Keep, const uint8_t* New, int32_t Count, int32_t Fraction) {
    int32_t i = 0;
    if constexpr (X86Loops) {
        if (Avx2BlendsOn()) i = CrossKeepBytesAvx2(Dst, Keep, New, Count, Fraction);
    }
    if constexpr (Sse2Loops) i += CrossKeepBytesSse2(Dst + i, Keep + i, New + i, Count - i, Fraction);
    for (const int m = Fraction + 1; i < Count; ++i) {
        const int a = Dst[i], b = New[i];
        Keep[i] = uint8_t(a);
        Dst[i] = uint8_t(b >= a ? a + (((b - a) * m) >> 5) : a - (((a - b) * m) >> 5));
    }
}
