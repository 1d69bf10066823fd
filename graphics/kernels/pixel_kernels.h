#pragma once
#include <cstdint>

// Row loops of the blits and the colour fills over Pixels 24-bit pixels. Each runs sixteen
// pixels at a time on vectors (kernel_choice.h), and gives the same bytes as its rule
// applied to one byte at a time, as the plain loop does.

// How a blit combines a source byte s with the destination byte d.
enum class TPixelRule : uint8_t {
    Copy,      // s
    Average,   // (s shr 1) + (d shr 1)
    Add,       // min(s + d, 255)
    Multiply,  // (s * d) shr 8
    Xor,       // d xor s
    Invert,    // 255 - s
};

// D := Rule(S, D) for every pixel; where Keyed, pixels whose source is the colour key
// leave D as it was. D and S may be the same row, not overlapping rows.
void RuleRow(TPixelRule Rule, uint8_t* D, const uint8_t* S, int32_t Pixels, bool Keyed);

// The colour fills work on Pixels pixels from byte Offset of each of Count rows.

// Channel c (0 blue, 1 green, 2 red) of each pixel becomes ((v * Mul) shr 8) + Add[c];
// where KeepKey, key pixels stay.
void ScaleRows(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, uint8_t Mul, const uint8_t Add[3],
               bool KeepKey);

// Each pixel becomes Colour (blue, green, red); where KeepKey, key pixels stay.
void FillRows(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, const uint8_t Colour[3], bool KeepKey);

// Each byte becomes min(v + Amount, 255); where KeepKey, key pixels stay.
void LightenRows(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, uint8_t Amount, bool KeepKey);

// Each of the Pixels pixels of S that is not the colour key becomes two pixels side by side
// in D0 and in D1 (D1 may be null). S lies in neither row.
void DoubleRows(uint8_t* D0, uint8_t* D1, const uint8_t* S, int32_t Pixels);
