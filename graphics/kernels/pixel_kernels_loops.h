#pragma once
#include <cstdint>
#include "graphics/kernels/cpu_probe.h"
#include "graphics/kernels/pixel_kernels.h"

// The loops of pixel_kernels.h on each instruction set, for kernel_choice.cpp. The plain
// ones do all the pixels of their rows. The vector ones, built where the build has their
// set, do the whole groups of pixels (sixteen, eight for the doubling) at the start of
// their rows and give how many pixels of a row they did, for the plain loops to finish.

void RuleRowPlain(TPixelRule Rule, uint8_t* D, const uint8_t* S, int32_t Pixels, bool Keyed);
void ScaleRowsPlain(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, uint8_t Mul,
                    const uint8_t Add[3], bool KeepKey);
void FillRowsPlain(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, const uint8_t Colour[3],
                   bool KeepKey);
void LightenRowsPlain(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, uint8_t Amount,
                      bool KeepKey);
void DoubleRowsPlain(uint8_t* D0, uint8_t* D1, const uint8_t* S, int32_t Pixels);

int32_t RuleRowSse2(TPixelRule Rule, uint8_t* D, const uint8_t* S, int32_t Pixels, bool Keyed);
int32_t ScaleRowsSse2(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, uint8_t Mul,
                      const uint8_t Add[3], bool KeepKey);
int32_t FillRowsSse2(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, const uint8_t Colour[3],
                     bool KeepKey);
int32_t LightenRowsSse2(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, uint8_t Amount,
                        bool KeepKey);

int32_t DoubleRowsSsse3(uint8_t* D0, uint8_t* D1, const uint8_t* S, int32_t Pixels);
