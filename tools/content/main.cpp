// Builds the game's archive from the content sources.
//
//   mirvo_content DATA_DIR OUT.SAF [SHEET.PNG]
//
// Draws every picture, synthesises the sounds, turns the stage texts into maps,
// checks each entry against DATA_DIR/manifest.txt and writes the archive in the
// manifest's order; with SHEET.PNG also a contact sheet of every picture.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/cli/tool_cli.h"
#include "tools/content/content_build.h"
#include "tools/content/png_file.h"
#include "tools/content/palette.h"
#include "tools/safpack/saf_writer.h"

namespace {

void MakeFolderFor(const std::string& Path)
{
    MakeToolFolder(std::filesystem::path(Path).parent_path().string());
}

} // namespace

int main(int argc, char** argv)
{
    const TToolUsage Usage{"mirvo_content", "DATA_DIR OUT.SAF [SHEET.PNG]", 2, 3};
    return RunTool(Usage, argc, argv, [](const std::vector<std::string>& Args) {
        TContent Content = BuildContent(Args[0]);
        MakeFolderFor(Args[1]);
        WriteSafFile(Args[1], Content.Entries);
        if (Args.size() == 3) {
            MakeFolderFor(Args[2]);
            WritePng(Args[2], Content.Sheet, Pal::Key);
        }
        return 0;
    });
}
