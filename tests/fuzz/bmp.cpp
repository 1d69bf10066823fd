// BMP reader on arbitrary bytes, with and without the file header.
#include <cstddef>
#include <cstdint>
#include "graphics/core/bitmap.h"
#include "graphics/pictures/picture_error.h"
#include "graphics/pictures/picture_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) return 0;
    // The first byte picks the form; the rest is the picture.
    const bool FileHeader = Data[0] & 1;
    TBitmapX Picture;
    try {
        ReadBmp({Data + 1, Size - 1}, Picture, FileHeader);
    } catch (const EGraphicError&) {
        return 0;
    }
    volatile uint8_t Sum = 0;
    for (int32_t y = 0; y < Picture.PixHeight; ++y) Sum = Sum + Picture.Row(y)[Picture.PixWidth * 3 - 1];
    return 0;
}
