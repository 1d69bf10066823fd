// Cursor reader on arbitrary bytes: a picture whose pixels fill its size, or a reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include "platform/core/cursor_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    std::string Error;
    const auto Image = DecodeCursor({Data, Size}, &Error);
    if (!Image) {
        if (Error.empty())
            __builtin_trap();
        return 0;
    }
    if (Image->Width <= 0 || Image->Height <= 0 ||
        Image->Pixels.size() != size_t(Image->Width) * size_t(Image->Height))
        __builtin_trap();
    return 0;
}
