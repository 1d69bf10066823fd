#pragma once
#include <cstdint>
#include <string_view>
#include "graphics/core/bitmap.h"

// Prints Text (bytes) from a strip of the 95 glyphs of characters 32..126; character i
// lands at (X + i * (glyph width + DX), Y + i * DY). Other bytes leave a gap.
void DrawBitmapText(TBitmapX& Dest, const TBitmapX& Strip, int32_t X, int32_t Y, std::string_view Text,
                    TDrawMode Mode, int32_t DX, int32_t DY, TControl* Control);

// Prints Value in Digits places from a strip of GlyphCount glyphs (0-9 . - blank % A-F).
// False when nothing was drawn: Digits outside 1..10, a value too large for them, or
// glyphs narrower than 3 pixels. Glyphs past a short strip draw nothing.
bool DrawBitmapNumber(TBitmapX& Dest, const TBitmapX& Strip, int32_t X, int32_t Y, int32_t Digits, int32_t Value,
                      bool ZeroPad, bool Percent, TDrawMode Mode, bool Dash, int32_t DX, int32_t DY,
                      int32_t GlyphCount, TControl* Control);
