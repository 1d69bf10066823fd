#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "graphics/core/bitmap.h"

// A picture as a 24-bit Windows bitmap file: the 14-byte file header, the
// 40-byte info header and the rows bottom-up, each padded to 4 bytes.
std::vector<uint8_t> EncodeBmpFile(const TBitmapX& Picture);
// Writes it through a temp file and a rename; throws EEditorError when it cannot.
void SaveBmpFile(const TBitmapX& Picture, const std::string& FileName);
