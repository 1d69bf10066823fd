// Packed image decoder on arbitrary bytes: a picture, an empty picture or EGraphicError.
#include <cstddef>
#include <cstdint>
#include "graphics/bitmap.h"
#include "graphics/picture_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TBitmapX Picture;
    try {
        Picture.DecodePacked({Data, Size});
    } catch (const EGraphicError&) {
        return 0;
    }
    // Touch every decoded row and the alpha plane so out-of-range geometry shows up.
    volatile uint8_t Sum = 0;
    for (int32_t y = 0; y < Picture.PixHeight; ++y) Sum = Sum + Picture.Row(y)[Picture.PixWidth * 3 - 1];
    if (Picture.HasAlpha) Sum = Sum + Picture.AlphaPlane.back();
    return 0;
}
