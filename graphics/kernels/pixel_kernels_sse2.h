#pragma once
#include <cstdint>
#include "graphics/kernels/pixel_kernels.h"
#include "graphics/kernels/simd.h"

// The loops of pixel_kernels.h on SSE2, built where Sse2Loops: each does the whole groups
// of sixteen pixels at the start of its rows and returns how many pixels of a row it did,
// for the plain loops to finish.

int32_t RuleRowSse2(TPixelRule Rule, uint8_t* D, const uint8_t* S, int32_t Pixels, bool Keyed);
int32_t ScaleRowsSse2(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, uint8_t Mul,
                      const uint8_t Add[3], bool KeepKey);
int32_t FillRowsSse2(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, const uint8_t Colour[3],
                     bool KeepKey);
int32_t LightenRowsSse2(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, uint8_t Amount,
                        bool KeepKey);
