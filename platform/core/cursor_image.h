#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A cursor picture as 32-bit ARGB pixels, rows from the top, with its hot spot.
struct TCursorImage {
    int32_t Width = 0, Height = 0;
    int32_t HotX = 0, HotY = 0;
    std::vector<uint32_t> Pixels;
};

// Reads the first image of a .CUR file (uncompressed bitmaps of 1, 4, 8, 24 or 32 bits
// with their AND mask). Refuses anything that does not fit the bytes, with a reason.
std::optional<TCursorImage> DecodeCursor(std::span<const uint8_t> Bytes, std::string* Error = nullptr);
