#pragma once
#include <cstdint>
#include "graphics/kernels/cpu_probe.h"

// The loops of cross_keep_kernels.h on each instruction set, for kernel_choice.cpp. The
// plain one does a whole run; the vector ones, built where the build has their set, do the
// whole groups of 16 (SSE2) or 32 (AVX2) bytes at the start of a run and give how many
// bytes they did, for the narrower loops to finish.

void CrossKeepBytesPlain(uint8_t* Dst, uint8_t* Keep, const uint8_t* New, int32_t Count, int32_t Fraction);
int32_t CrossKeepBytesSse2(uint8_t* Dst, uint8_t* Keep, const uint8_t* New, int32_t Count, int32_t Fraction);
int32_t CrossKeepBytesAvx2(uint8_t* Dst, uint8_t* Keep, const uint8_t* New, int32_t Count, int32_t Fraction);
