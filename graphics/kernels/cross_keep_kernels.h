#pragma once
#include <cstdint>

// The first frame of a cross-fade in one pass: the old bytes are kept for the later frames
// as the frame crosses them toward the new ones in place. The same bytes as a copy of Dst
// to Keep followed by CrossBytes (Dst, Keep, New, Count, Fraction) (effect_kernels.h).
// Keep and New do not overlap Dst. The loops are chosen in kernel_choice.cpp.
void CrossKeepBytes(uint8_t* Dst, uint8_t* Keep, const uint8_t* New, int32_t Count, int32_t Fraction);
