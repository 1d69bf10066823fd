#pragma once
#include <array>
#include <cstdint>
#include "graphics/effect_tables.h"

// Byte loops of the fades and the pattern dissolves, over one run of a pixel row.

// Dst[i] := T[Src[i]] (darkening or rising from black).
void FadeBytes(uint8_t* Dst, const uint8_t* Src, int32_t Count, const TFractionTable& T);

// Dst[i] := 255 - T[255 - Src[i]] (fading toward white).
void FadeBytesToWhite(uint8_t* Dst, const uint8_t* Src, int32_t Count, const TFractionTable& T);

// Dst[i] moves from Old[i] toward New[i] by T of their distance, never past New[i].
void CrossBytes(uint8_t* Dst, const uint8_t* Old, const uint8_t* New, int32_t Count, const TFractionTable& T);

// Pixel c of the row (3 bytes) takes Src's pixel where Mask[(Phase + c) mod 4] is set.
void PatternPixels(uint8_t* Dst, const uint8_t* Src, int32_t Pixels, int32_t Phase, const std::array<uint8_t, 4>& Mask);
