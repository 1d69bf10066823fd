// packimage: encodes a PNG picture in the packed image format.
//   packimage [--alpha] input.png output
// With --alpha the PNG's alpha channel is stored as the alpha block (kinds RKA, WJA).
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>
#include "base/file_routines.h"
#include "graphics/pictures/picture_readers.h"
#include "platform/core/safe_file.h"
#include "tools/packedimage/packed_encoder.h"

int main(int argc, char** argv) {
    bool Alpha = false;
    int Arg = 1;
    if (Arg < argc && std::strcmp(argv[Arg], "--alpha") == 0) {
        Alpha = true;
        ++Arg;
    }
    if (argc - Arg != 2) {
        std::fprintf(stderr, "usage: packimage [--alpha] input.png output\n");
        return 2;
    }
    const std::string Input = argv[Arg], Output = argv[Arg + 1];
    try {
        const int64_t Size = FileSizeOf(Input);
        if (Size < 0) throw std::runtime_error("cannot open " + Input);
        std::vector<uint8_t> Png(static_cast<size_t>(Size));
        if (Size > 0 && ReadFileAt(Input, Png.data(), Size, 0) != Size) throw std::runtime_error("cannot read " + Input);
        TBitmapX Picture;
        ReadPng(Png, Picture, Alpha);
        const std::vector<uint8_t> Packed = EncodePacked(Picture, Alpha);
        if (const TSaveResult Saved = ReplaceFileContents(Output, Packed); !Saved)
            throw std::runtime_error("cannot write " + Saved.Told());
    } catch (const std::exception& E) {
        std::fprintf(stderr, "packimage: %s: %s\n", Input.c_str(), E.what());
        return 1;
    }
    return 0;
}
