/*
 * Keeps each old Dst byte in Keep before moving Dst toward New by the fraction.
 */
#include "graphics/kernels/cross_keep_kernels.h"

#include "graphics/kernels/cross_keep_kernels_loops.h"

// The plain loop, one byte at a time.
void CrossKeepBytesPlain(uint8_t* Dst, uint8_t* Keep, const uint8_t* New, int32_t Count, int32_t Fraction) {
    for (int32_t i = 0, m = Fraction + 1; i < Count; ++i) {
        const int a = Dst[i], b = New[i];
        Keep[i] = uint8_t(a);
        // With Fraction 15, a 100 and b 20, Dst becomes 100 - ((80 * 16) >> 5) = 60.
        Dst[i] = uint8_t(b >= a ? a + (((b - a) * m) >> 5) : a - (((a - b) * m) >> 5));
    }
}
