// PNG reader on arbitrary bytes, keeping the alpha plane for inputs of odd length.
#include <cstddef>
#include <cstdint>
#include "graphics/pictures/picture_error.h"
#include "graphics/pictures/picture_readers.h"
#include "tests/fuzz/picture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TBitmapX Picture;
    try {
        ReadPng({Data, Size}, Picture, Size % 2 == 1);
    } catch (const EGraphicError&) {
        return 0;
    }
    TouchPicture(Picture);
    return 0;
}
