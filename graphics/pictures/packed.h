#pragma once
#include <cstdint>

// The packed image format: a 32-byte header, the pixel rows bottom row first, and for
// the alpha kinds an alpha block. All numbers little-endian.
inline constexpr int32_t PackedHeaderSize = 32;

struct TPackedImageHeader {
    uint8_t Magic[4];
    uint32_t AlphaOffset;
    uint32_t AlphaPackedSize;  // bytes after the block's 4-byte count
    uint32_t PixelOffset;
    uint32_t Reserved;
    int32_t Width;
    int32_t Height;
    int32_t MaskLength;  // mask bytes at the start of every masked-delta row
};

// Row methods; any other method byte repeats the previous row.
enum : uint8_t { pkRaw = 1, pkMaskedDelta = 2, pkChannelRuns = 3, pkRepeat = 0 };

// The magic numbers that announce an alpha block.
bool PackedHasAlphaMagic(const uint8_t Magic[4]);

// Decodes one run list of Count values into Dest, stepping Stride bytes a value.
// P is the read position and moves past the list's end word. False when the list
// reads past End or gives more or fewer than Count values.
bool DecodeRuns(const uint8_t*& P, const uint8_t* End, uint8_t* Dest, int32_t Count, int32_t Stride);
