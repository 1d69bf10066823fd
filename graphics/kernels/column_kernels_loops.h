#pragma once
#include <cstddef>
#include <cstdint>
#include "graphics/kernels/column_kernels.h"
#include "graphics/kernels/cpu_probe.h"

// The loops of column_kernels.h on each instruction set, for kernel_choice.cpp; the
// vector ones are built where the build has their set.

// ShuffleChunks, all of it.
void ShuffleChunksPlain(uint8_t* To, const uint8_t* From, const TShuffleChunk* Chunks, size_t N);
void ShuffleChunksSsse3(uint8_t* To, const uint8_t* From, const TShuffleChunk* Chunks, size_t N);

// HalfSpan: the plain loop on all of the span, the AVX2 one on the whole groups of 32
// bytes at its start; it gives the bytes it did.
void HalfSpanPlain(uint8_t* D, const uint8_t* S, const uint8_t* Once, const uint8_t* Twice, int32_t Count);
int32_t HalfSpanAvx2(uint8_t* D, const uint8_t* S, const uint8_t* Once, const uint8_t* Twice, int32_t Count);
