#pragma once
#include <cstdint>
#include "graphics/kernels/cpu_probe.h"

// The loops of effect_kernels.h on each instruction set, for kernel_choice.cpp. The plain
// ones do a whole run. The vector ones, built where the build has their set, do the whole
// groups of 16 (SSE2) or 32 (AVX2) bytes at the start of a run and give how many bytes
// they did, for the narrower loops to finish.

void FadeBytesPlain(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction);
void FadeBytesToWhitePlain(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction);
void CrossBytesPlain(uint8_t* Dst, const uint8_t* Old, const uint8_t* New, int32_t Count, int32_t Fraction);

int32_t FadeBytesSse2(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction);
int32_t FadeBytesToWhiteSse2(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction);
int32_t CrossBytesSse2(uint8_t* Dst, const uint8_t* Old, const uint8_t* New, int32_t Count, int32_t Fraction);

int32_t FadeBytesAvx2(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction);
int32_t FadeBytesToWhiteAvx2(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction);
int32_t CrossBytesAvx2(uint8_t* Dst, const uint8_t* Old, const uint8_t* New, int32_t Count, int32_t Fraction);
