#pragma once
#include <cstdint>
#include "graphics/kernels/simd.h"

// CrossKeepBytes on SSE2 (where Sse2Loops) and on AVX2 (where X86Loops, for processors
// that have it): each does the whole groups of 16 or 32 bytes at the start and returns
// how many bytes it did.
int32_t CrossKeepBytesSse2(uint8_t* Dst, uint8_t* Keep, const uint8_t* New, int32_t Count, int32_t Fraction);
int32_t CrossKeepBytesAvx2(uint8_t* Dst, uint8_t* Keep, const uint8_t* New, int32_t Count, int32_t Fraction);
