/*
 * Runs the built playmoves tool as a shell command on a small map and checks its exit status and
 * printed text. Moves can be given as letters, as numeric codes, as an @-prefixed text file or as
 * a replay file. PlayMoves builds the command line, and each case pairs an argument with the
 * status it expects and a fragment that must appear in the output. In the cases shown, 0 means the
 * moves clear the stage, 1 that they do not or were refused, 2 that the input could not be read,
 * and 3 that a replay's trailer disagrees with the play.
 */
#include <gtest/gtest.h>
#include "base/scratch_dir.h"
#include "board_picture.h"
#include "stage/core/replay_file.h"
#include "tool_run.h"

using namespace picture;

namespace {

using ToolRun = TToolRun;

ToolRun PlayMoves(const std::string& Map, const std::string& Moves)
{
    // Both arguments are wrapped in single quotes, and stderr is merged into stdout so that error
    // messages reach R.Output.
    return RunCommand(std::string(MIRVO_BINARY_DIR) + "/tools/playmoves/playmoves '" + Map + "' '" + Moves + "' 2>&1");
}

struct ToolCase {
    const char* Name;
    std::string Moves;
    int Status;
    const char* Says;
};

TEST(PlayMoves, TellsWhetherTheMovesClearTheStage)
{
    ScratchDir Dir;
    const std::string MapFile = Dir.Write("room.NBP", EncodeStageMap(Map({"#######", "#@1.1G#", "#######"})));
    Dir.Write("moves.txt", {'r', ' ', 'R', '\n', '0', '0'});
    // Good holds four step bytes, four 0xFF marker bytes, then the step count 4 and the score
    // 0x04A1 = 1185, each stored as four little-endian bytes, matching the letters play.
    const std::vector<uint8_t> Good = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0, 0xA1, 0x04, 0, 0};
    Dir.Write("good.DID", Good);
    std::vector<uint8_t> Wrong = Good;
    // Byte 8 is the low byte of the trailer's step count, so wrong.DID claims 5 steps where the
    // play takes 4.
    Wrong[8] = 5;
    Dir.Write("wrong.DID", Wrong);
    // RRRR scores 1185: the first push joins the two 1s for 200, the three further steps cost 5
    // each to leave 185, and the perfect clear adds 1000.
    const ToolCase Cases[] = {
        {"letters", "RRRR", 0, "result: cleared\nsteps: 4\nscore: 1185\nperfect: yes\n"},
        {"codes with a pause", "04000", 0, "result: cleared\nsteps: 4\n"},
        {"short", "R", 1, "result: not cleared\nsteps: 1\nscore: 200\n"},
        {"refused move stops", "RURR", 1, "blocked: move 2 (U)"},
        {"moves after the clear", "RRRRL", 0, "unplayed: 1 moves"},
        {"text file", std::string("@").append(Dir.File("moves.txt")), 0, "result: cleared"},
        {"replay file", Dir.File("good.DID"), 0, "steps: 4\nscore: 1185"},
        {"replay file disagreeing", Dir.File("wrong.DID"), 3, "trailer: steps 5"},
        {"not a move", "RX", 2, "not a move"},
        {"missing replay", Dir.File("none.DID"), 2, "none.DID"},
    };
    for (const ToolCase& C : Cases) {
        const ToolRun R = PlayMoves(MapFile, C.Moves);
        EXPECT_EQ(R.Status, C.Status) << C.Name << "\n" << R.Output;
        EXPECT_NE(R.Output.find(C.Says), std::string::npos) << C.Name << "\n" << R.Output;
    }
}

TEST(PlayMoves, RefusesABadMap)
{
    ScratchDir Dir;
    // An all-floor file of 280 bytes, which the tool must reject with status 2 and the message
    // checked below.
    const std::string Map = Dir.Write("old.NBP", std::vector<uint8_t>(280, ccFloor));
    const ToolRun R = PlayMoves(Map, "R");
    EXPECT_EQ(R.Status, 2);
    EXPECT_NE(R.Output.find("Version４以前"), std::string::npos) << R.Output;
}

}  // namespace
