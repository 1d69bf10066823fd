#pragma once
#include <cstdint>
#include <vector>
#include "graphics/core/bitmap.h"

// Encodes Picture in the packed image format, each row with its cheapest method.
// With WithAlpha the picture's alpha plane (opaque where it has none) follows as the
// alpha block under the magic "RKA1"; otherwise the magic is "RKC1" and there is none.
std::vector<uint8_t> EncodePacked(const TBitmapX& Picture, bool WithAlpha);

// Appends one run list of Count values read Stride bytes apart, with its end word.
void EncodeRuns(const uint8_t* Source, int32_t Count, int32_t Stride, std::vector<uint8_t>& Out);
