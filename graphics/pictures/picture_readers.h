#pragma once
#include <cstdint>
#include <span>
#include "graphics/core/bitmap.h"

// Readers of the picture formats the loaders dispatch to. Each sizes Into to the
// picture and fills its pixels, or throws EGraphicError for damaged data.

// PNG through libpng: palette and grey expanded, 16-bit samples stripped, no gamma.
// The alpha channel is dropped without compositing, or kept as Into's alpha plane.
void ReadPng(std::span<const uint8_t> Data, TBitmapX& Into, bool KeepAlpha);
// Baseline or progressive JPEG through libjpeg, grey or colour.
void ReadJpeg(std::span<const uint8_t> Data, TBitmapX& Into);
// A device-independent bitmap of 1, 4, 8, 24 or 32 bits, bottom-up or top-down;
// with FileHeader it starts with the 14-byte "BM" file header.
void ReadBmp(std::span<const uint8_t> Data, TBitmapX& Into, bool FileHeader);
