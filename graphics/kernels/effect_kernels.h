#pragma once
#include <array>
#include <cstdint>

// Byte loops of the fades and the pattern dissolves, over one run of a pixel row.
// Fraction k scales a byte v to FractionTables[k][v] = floor(v * (k + 1) / 32); the loops
// compute that entry rather than look it up, so that they run on vectors (kernel_choice.h).

// Dst[i] := FractionTables[Fraction][Src[i]] (darkening or rising from black).
void FadeBytes(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction);

// Dst[i] := 255 - FractionTables[Fraction][255 - Src[i]] (fading toward white).
void FadeBytesToWhite(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction);

// Dst[i] := a + T[b - a] when b >= a, else a - T[a - b], with a = Old[i], b = New[i] and T
// the fraction table: the old byte moved toward the new one, never past it.
void CrossBytes(uint8_t* Dst, const uint8_t* Old, const uint8_t* New, int32_t Count, int32_t Fraction);

// Pixel c of the row (3 bytes) takes Src's pixel where Mask[(Phase + c) mod 4] is set.
void PatternPixels(uint8_t* Dst, const uint8_t* Src, int32_t Pixels, int32_t Phase, const std::array<uint8_t, 4>& Mask);
