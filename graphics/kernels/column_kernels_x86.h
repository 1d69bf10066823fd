#pragma once
#include <cstddef>
#include <cstdint>
#include "graphics/kernels/column_kernels.h"
#include "graphics/kernels/simd.h"

// The loops of column_kernels.h for the x86 instruction set in each name, built where
// X86Loops; they run only where the processor has that set.

// ShuffleChunks, all of it.
void ShuffleChunksSsse3(uint8_t* To, const uint8_t* From, const TShuffleChunk* Chunks, size_t N);

// HalfSpan on the whole groups of 32 bytes at the start; gives the bytes it did.
int32_t HalfSpanAvx2(uint8_t* D, const uint8_t* S, const uint8_t* Once, const uint8_t* Twice, int32_t Count);
