// Builds the game's archive from the content sources.
//
//   mirvo_content DATA_DIR OUT.SAF [SHEET.PNG]
//
// Draws every picture, synthesises the sounds, turns the stage texts into maps,
// checks each entry against DATA_DIR/manifest.txt and writes the archive in the
// manifest's order; with SHEET.PNG also a contact sheet of every picture.
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tools/content/content_build.h"
#include "tools/content/png_file.h"
#include "tools/content/palette.h"
#include "tools/safpack/saf_writer.h"

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: mirvo_content DATA_DIR OUT.SAF [SHEET.PNG]\n");
        return 2;
    }
    try {
        TContent Content = BuildContent(argv[1]);
        std::filesystem::create_directories(std::filesystem::path(argv[2]).parent_path());
        WriteSafFile(argv[2], Content.Entries);
        if (argc == 4) {
            std::filesystem::create_directories(std::filesystem::path(argv[3]).parent_path());
            WritePng(argv[3], Content.Sheet, Pal::Key);
        }
    } catch (const std::exception& E) {
        std::fprintf(stderr, "mirvo_content: %s\n", E.what());
        return 1;
    }
    return 0;
}
