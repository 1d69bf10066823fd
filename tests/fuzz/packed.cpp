// Packed image decoder on arbitrary bytes: a picture or an empty picture, never an exception.
#include <cstddef>
#include <cstdint>
#include "graphics/core/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TBitmapX Picture;
    Picture.DecodePacked({Data, Size});
    // Touch every decoded row and the alpha plane so out-of-range geometry shows up.
    volatile uint8_t Sum = 0;
    for (int32_t y = 0; y < Picture.PixHeight; ++y) Sum = Sum + Picture.Row(y)[Picture.PixWidth * 3 - 1];
    if (Picture.HasAlpha) Sum = Sum + Picture.AlphaPlane.back();
    return 0;
}
