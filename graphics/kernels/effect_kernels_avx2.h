#pragma once
#include <cstdint>
#include "graphics/kernels/simd.h"

// The loops of effect_kernels.h on AVX2, built where X86Loops; they run only where the
// processor has AVX2. Each does the whole groups of 32 bytes at the start and returns how
// many bytes it did, for the narrower loops to finish.

int32_t FadeBytesAvx2(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction);
int32_t FadeBytesToWhiteAvx2(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction);
int32_t CrossBytesAvx2(uint8_t* Dst, const uint8_t* Old, const uint8_t* New, int32_t Count, int32_t Fraction);
