// JPEG reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include "graphics/pictures/picture_error.h"
#include "graphics/pictures/picture_readers.h"
#include "tests/fuzz/picture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TBitmapX Picture;
    try {
        // Rejected input must surface as EGraphicError; any other exception escapes and fails the
        // run.
        ReadJpeg({Data, Size}, Picture);
    } catch (const EGraphicError&) {
        return 0;
    }
    // Only pictures the reader accepted are touched.
    TouchPicture(Picture);
    return 0;
}
