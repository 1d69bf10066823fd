#pragma once
#include <cstdint>
#include "graphics/kernels/simd.h"

// The loops of effect_kernels.h on SSE2, built where Sse2Loops: each does the whole groups
// of sixteen bytes at the start and returns how many bytes it did, for the plain loops to
// finish.

int32_t FadeBytesSse2(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction);
int32_t FadeBytesToWhiteSse2(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction);
int32_t CrossBytesSse2(uint8_t* Dst, const uint8_t* Old, const uint8_t* New, int32_t Count, int32_t Fraction);
