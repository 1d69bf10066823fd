// packimage: encodes a PNG picture in the packed image format.
//   packimage [--alpha] input.png output
// With --alpha the PNG's alpha channel is stored as the alpha block (kinds RKA, WJA).
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>
#include "graphics/pictures/picture_readers.h"
#include "tools/cli/tool_cli.h"
#include "tools/packedimage/packed_encoder.h"

int main(int argc, char** argv) {
    const TToolUsage Usage{"packimage", "[--alpha] input.png output", 2, 3, {"--alpha"}};
    return RunTool(Usage, argc, argv, [&](const std::vector<std::string>& Args) {
        const bool Alpha = Args[0] == "--alpha";
        if (Args.size() != (Alpha ? 3u : 2u))
            return ShowUsage(Usage);
        const std::string& Input = Args[Alpha ? 1 : 0];
        const std::string Text = ReadToolFile(Input);
        TBitmapX Picture;
        try {
            ReadPng({reinterpret_cast<const uint8_t*>(Text.data()), Text.size()}, Picture, Alpha);
        } catch (const std::exception& E) {
            throw std::runtime_error(Input + ": " + E.what());
        }
        WriteToolFile(Args.back(), EncodePacked(Picture, Alpha));
        return 0;
    });
}
