#pragma once
#include <cstdint>
#include "graphics/core/bitmap.h"

// Reads the last byte of every row and of the alpha plane, so that a picture whose
// geometry does not match its pixels shows up under the sanitizers.
inline void TouchPicture(TBitmapX& Picture)
{
    volatile uint8_t Sum = 0;
    for (int32_t y = 0; y < Picture.PixHeight; ++y)
        Sum = Sum + Picture.Row(y)[Picture.PixWidth * 3 - 1];
    if (Picture.HasAlpha)
        Sum = Sum + Picture.AlphaPlane.back();
}
