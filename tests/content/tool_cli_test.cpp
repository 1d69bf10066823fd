/*
 * Runs each built command-line tool as a shell command inside a scratch folder. Each run is
 * checked for its exit status, its combined output and the files it left. RunToolIn builds the
 * command, and Tools pairs each tool's path under build/tools with the name its usage line prints.
 * The scratch folder's file list shows whether a run wrote anything.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/scratch_dir.h"
#include "base/program_run.h"

namespace {

// Runs a tool from the build in Dir with the arguments (shell-quoted), stdout and stderr together.
TProgramRun RunToolIn(const std::string& Tool, const std::string& Dir, const std::string& Args)
{
    // The folder goes in single quotes, so it must not contain one; Args go in unquoted and are
    // split by the shell.
    return RunCommand("cd '" + Dir + "' && " + MIRVO_BINARY_DIR "/tools/" + Tool + " " + Args + " 2>&1");
}

struct TTool {
    const char* Path;  // under build/tools
    // The name a usage line must start with.
    const char* Name;
};

const TTool Tools[] = {
    {"content/mirvo_content", "mirvo_content"},
    {"content/mirvo_solve", "mirvo_solve"},
    {"editorpictures/mirvo_editor_pictures", "mirvo_editor_pictures"},
    {"gameres/mirvo_gameres", "mirvo_gameres"},
    {"music/mirvo_music", "mirvo_music"},
    {"packedimage/packimage", "packimage"},
    {"playmoves/playmoves", "playmoves"},
    {"safpack/safpack", "safpack"},
};

} // namespace

TEST(Tools, HelpAndWrongArgumentsShowTheUsageAndWriteNothing)
{
    ScratchDir Dir;
    for (const TTool& T : Tools)
        for (const char* Args : {"--help", "-h", "", "--nope out", "a b c d e f"}) {
            const TProgramRun R = RunToolIn(T.Path, Dir.Path.string(), Args);
            EXPECT_EQ(R.Status, 2) << T.Name << " " << Args << ": " << R.Output;
            // rfind at position 0 tests that the output begins with usage:, the name and a space.
            EXPECT_EQ(R.Output.rfind(std::string("usage: ") + T.Name + " ", 0), 0u) << T.Name << " " << Args << ": " << R.Output;
            // No call may leave a file, not even a partial output.
            EXPECT_EQ(Dir.Files(), std::vector<std::string>{}) << T.Name << " " << Args;
        }
}

// A path that cannot be read or written is named with the system's reason. The
// search tools give 2, as their 1 says the stage was not cleared.
TEST(Tools, ABadPathIsNamedWithTheSystemsReason)
{
    ScratchDir Dir;
    // A plain file, for the case where a folder is expected and a file is found.
    std::ofstream(Dir.File("afile")) << "x";
    const struct {
        const char* Path;
        const char* Args;
        int Status;
        const char* Says;
    } Cases[] = {
        {"content/mirvo_content", "missing out.saf", 1, "cannot read missing/manifest.txt: No such file or directory"},
        {"content/mirvo_solve", "missing.txt", 2, "cannot read missing.txt: No such file or directory"},
        {"content/mirvo_solve", "--table missing out.md", 2, "cannot read missing/Map000.txt: No such file or directory"},
        {"editorpictures/mirvo_editor_pictures", "missing/x.cpp", 1, "cannot write missing/x.cpp: No such file or directory"},
        {"gameres/mirvo_gameres", "missing/x.cpp", 1, "cannot write missing/x.cpp: No such file or directory"},
        {"music/mirvo_music", "afile", 1, "cannot make the folder afile: Not a directory"},
        {"packedimage/packimage", "missing.png out", 1, "cannot read missing.png: No such file or directory"},
        {"playmoves/playmoves", "missing.NBP R", 2, "missing.NBP: No such file or directory"},
        {"playmoves/playmoves", "missing.txt R", 2, "cannot read missing.txt: No such file or directory"},
        {"safpack/safpack", "out.saf missing.lst", 1, "cannot read missing.lst: No such file or directory"},
    };
    for (const auto& C : Cases) {
        const TProgramRun R = RunToolIn(C.Path, Dir.Path.string(), C.Args);
        EXPECT_EQ(R.Status, C.Status) << C.Path << " " << C.Args << ": " << R.Output;
        EXPECT_NE(R.Output.find(C.Says), std::string::npos) << C.Path << " " << C.Args << ": " << R.Output;
        // Only afile may remain after each call, so a failing tool leaves no output behind.
        EXPECT_EQ(Dir.Files(), std::vector<std::string>{"afile"}) << C.Path << " " << C.Args;
    }
}

TEST(Tools, TheContentBuilderWritesAnArchiveNamedWithoutAFolder)
{
    ScratchDir Dir;
    // The source path is quoted inside Args because it passes through the shell.
    const TProgramRun R = RunToolIn("content/mirvo_content", Dir.Path.string(), "'" MIRVO_SOURCE_DIR "/data' out.saf");
    EXPECT_EQ(R.Status, 0) << R.Output;
    // A bare output name lands in the current folder, which here is the scratch folder.
    EXPECT_EQ(Dir.Files(), std::vector<std::string>{"out.saf"});
}
