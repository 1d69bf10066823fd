/*
 * Runs the mirvotrace program as a separate process on a scratch copy of it and of the archive.
 * The first test plays a small map through GameFixture with scripted keys, which records a replay
 * file. It then traces that map and replay, and compares the BMP files left behind, and the pixels
 * of two of them, with screens captured while the game itself replays the same file. The second
 * test feeds missing or broken inputs and checks exit status 1, the message printed and how many
 * pictures are left.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <array>
#include <map>

#include "base/program_run.h"
#include "base/scratch_dir.h"
#include "stage/core/le_bytes.h"
#include "stage/core/stage_map.h"
#include "tests/stage/board_picture.h"
#include "tests/game/game_fixture.h"

namespace {

// A copy of the shipped trace program and the archive in a folder of their own, so
// that its pictures land in that folder's TraceBMP22.
class TraceTest : public ::testing::Test {
protected:
    // The archive must sit in ed/ beside the program, since the last check removes ed/MIRVO.SAF to
    // get the missing-archive message.
    void SetUp() override
    {
        std::filesystem::create_directories(Dir.Path / "ed");
        std::filesystem::copy_file(MIRVOTRACE, Dir.File("ed/mirvotrace"));
        std::filesystem::copy_file(MIRVO_SAF_PATH, Dir.File("ed/MIRVO.SAF"));
    }
    // The returned TProgramRun carries the exit Status and the printed Output that the tests
    // check.
    TProgramRun Trace(std::initializer_list<std::string> Args) { return RunProgram(Dir.File("ed/mirvotrace"), Args); }
    std::vector<std::string> Pictures() const
    {
        std::vector<std::string> Names;
        // The error_code form makes a missing TraceBMP22 folder give an empty list rather than
        // throw, which the failing cases rely on after remove_all.
        std::error_code Error;
        for (const auto& E : std::filesystem::directory_iterator(Dir.Path / "ed/TraceBMP22", Error))
            Names.push_back(E.path().filename().string());
        // Sorted, so the list compares equal to an equally sorted expectation whatever order the
        // directory gives.
        std::sort(Names.begin(), Names.end());
        return Names;
    }
    ScratchDir Dir;
};

// The player starts at (2, 6), takes the key at (4, 6), and the exit waits at (9, 6);
// two pieces lie at (5, 8) and (7, 8).
std::vector<uint8_t> SmallMap()
{
    return EncodeStageMap(picture::Map({"###########", "#.........#", "#.........#", "#.........#",
                                        "#.........#", "#.........#", "#.@.K....E#", "#.........#",
                                        "#....1.1..#", "###########"}));
}

// Right twice onto the key, down twice, a push that makes the pieces meet, up twice,
// and right onto the exit.
const std::vector<uint8_t> SmallMoves{dirRight, dirRight, dirDown, dirDown, dirRight, dirUp,
                                      dirUp,    dirRight, dirRight, dirRight, dirRight};

// The move bytes are followed by three little-endian int32 values: -1, the move count and 0. Two
// moves give 2 + 12 = 14 bytes.
std::vector<uint8_t> Replay(const std::vector<uint8_t>& Moves)
{
    std::vector<uint8_t> Bytes = Moves;
    PutInt32LE(Bytes, -1);
    PutInt32LE(Bytes, int32_t(Moves.size()));
    PutInt32LE(Bytes, 0);
    return Bytes;
}

// Step 7 with stem SMALL gives SMALL_0007.BMP. Numbers are zero-padded to four digits, and wider
// numbers are printed whole.
std::string PictureName(const std::string& Stem, size_t Step)
{
    char Number[24];
    std::snprintf(Number, sizeof Number, "_%04zu.BMP", Step);
    return Stem + Number;
}

// The pixels of a 24-bit bottom-up BMP file as rows top-down, blue, green, red.
std::vector<uint8_t> BmpPixels(const std::string& File, int32_t& W, int32_t& H)
{
    const std::vector<uint8_t> Bytes = FileBytes(File);
    W = H = 0;
    // Anything shorter than the 54 header bytes, or without the BM signature, gives no pixels and
    // W = H = 0.
    if (Bytes.size() < 54 || Bytes[0] != 'B' || Bytes[1] != 'M')
        return {};
    // The pixel data offset is at byte 10, the width at 18, the height at 22 and the bits per
    // pixel at 28, all little-endian.
    const int32_t Offset = GetInt32LE(&Bytes[10]);
    W = GetInt32LE(&Bytes[18]);
    H = GetInt32LE(&Bytes[22]);
    // Rows are padded to a multiple of 4 bytes. W = 637 gives 1911 bytes, rounded up to 1912,
    // while W = 640 gives exactly 1920.
    const int32_t Stride = (W * 3 + 3) & ~3;
    // A file that is not 24-bit, has a non-positive size or is too short for every row gives no
    // pixels, but W and H keep the values read.
    if (GetInt16LE(&Bytes[28]) != 24 || W <= 0 || H <= 0 || Bytes.size() < size_t(Offset + Stride * H))
        return {};
    std::vector<uint8_t> Pixels;
    // The file stores the bottom row first, so rows are taken from H - 1 down to 0 and the padding
    // is dropped, leaving W * 3 bytes per row.
    for (int32_t Y = H - 1; Y >= 0; --Y)
        Pixels.insert(Pixels.end(), Bytes.begin() + Offset + Y * Stride, Bytes.begin() + Offset + Y * Stride + W * 3);
    return Pixels;
}

// A test play of a small map, traced: the screens of the game's own replay once step 5
// (a push and its explosion) and step 8 are done, against the trace's pictures of them.
TEST_F(TraceTest, SavesTheGamesOwnReplayScreenAtEveryStep)
{
    const std::string Map = Dir.Write("SMALL.NBP", SmallMap());
    const std::string Did = Dir.File("SMALL.DID");
    {
        // With only the map given, the fixture makes a test play. Leaving the scope destroys it
        // before the recorded SMALL.DID is read.
        GameFixture F({Map});
        std::vector<TStep> Steps;
        for (size_t I = 0; I < SmallMoves.size(); ++I) {
            // Each value in SmallMoves is used as an index into this right, left, up, down key
            // table.
            const uint16_t Key = std::array<uint16_t, 4>{VK_RIGHT, VK_LEFT, VK_UP, VK_DOWN}[SmallMoves[I]];
            // A key is pressed only once the game is playing, StepCount equals this move's index
            // and all earlier scripted input is used up, so no key lands in the middle of a move.
            Steps.push_back({[&, I] { return GameMode == gmPlaying && GameStage->StepCount == int32_t(I) && F.Backend.ScriptedLeft() == 0; },
                             [&, Key] { F.Press(Key, 10, 30); }});
        }
        Steps.push_back({[&] { return GameStage->Cleared && F.Window().AppliedCursor == 1; }, [&] { F.Press(VK_RETURN); }});
        // This condition never holds, so the run ends only when the game ends or the time limit
        // passes. F.Ended tells which of the two happened.
        Steps.push_back({[] { return false; }});
        RunSteps(F, Steps, 600000);
        ASSERT_TRUE(F.Ended);
    }
    ASSERT_EQ(DecodeReplay(FileBytes(Did)).Moves, SmallMoves) << "the test play is recorded";
    std::filesystem::create_directories(Dir.Path / "ed/TraceBMP22");
    // These are stale files. The expected list requires SMALL_0099 to be gone after the run and
    // OTHER_0001 to be kept.
    Dir.Write("ed/TraceBMP22/SMALL_0099.BMP", {1});
    Dir.Write("ed/TraceBMP22/OTHER_0001.BMP", {1});
    const TProgramRun Run = Trace({Map, Did});
    EXPECT_EQ(Run.Status, 0) << Run.Output;
    std::vector<std::string> Expected{"OTHER_0001.BMP"};
    // Eleven moves give pictures 0 through 11: one before the first step and one after each step.
    for (size_t Step = 0; Step <= SmallMoves.size(); ++Step)
        Expected.push_back(PictureName("SMALL", Step));
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Pictures(), Expected) << "a picture before the first step and after each, the earlier trace's gone";

    std::map<int32_t, std::vector<uint8_t>> Screens;
    {
        // With the replay as the second argument the game plays it back. The callback never
        // returns true, so it only samples screens.
        GameFixture F({Map, Did});
        F.Run(
            [&] {
                // Only the first frame seen while playing at steps 5 and 8 is kept, and later
                // frames at the same step are ignored.
                const int32_t Step = GameStage->HistoryLen - 1;
                if (GameMode == gmPlaying && (Step == 5 || Step == 8) && !Screens.count(Step)) {
                    const TFrontBuffer& Screen = F.Window().Canvas();
                    // Stride * 480 bytes are taken. The size check below passes only if that
                    // equals 480 BMP rows of 640 * 3 bytes.
                    Screens[Step].assign(Screen.Pixels(), Screen.Pixels() + size_t(Screen.Stride()) * 480);
                }
                return false;
            },
            200000);
        EXPECT_TRUE(F.Ended);
    }
    ASSERT_EQ(Screens.size(), 2u);
    for (const auto& [Step, Screen] : Screens) {
        int32_t W = 0, H = 0;
        const std::vector<uint8_t> Picture =
            BmpPixels(Dir.File("ed/TraceBMP22/" + PictureName("SMALL", size_t(Step))), W, H);
        ASSERT_EQ(W, 640);
        ASSERT_EQ(H, 480);
        ASSERT_EQ(Screen.size(), Picture.size());
        EXPECT_TRUE(Screen == Picture) << "step " << Step;
    }
}

TEST_F(TraceTest, RefusesWhatItCannotReplayWithAMessage)
{
    const std::string Map = Dir.Write("SMALL.NBP", SmallMap());
    const std::string Did = Dir.Write("SMALL.DID", Replay(SmallMoves));
    std::vector<uint8_t> Short = SmallMap();
    // Cut to 200 bytes, the map cannot be read in full.
    Short.resize(200);
    struct TCase {
        const char* Name;
        std::string Map, Replay;
        const char* Says;
        size_t Pictures;
    };
    // Pictures is how many BMP files remain. Inputs refused up front leave none. Six ups refused
    // at step 6 leave 6, one before the first step and one after each of the 5 taken. Three moves
    // that end short of the exit leave 4.
    const std::vector<TCase> Cases{
        {"missing map", Dir.File("NONE.NBP"), Did, "NONE.NBP", 0},
        {"map cut short", Dir.Write("SHORT.NBP", Short), Did, "Version４以前", 0},
        {"missing replay", Map, Dir.File("NONE.DID"), "NONE.DID", 0},
        {"replay without its end mark", Map, Dir.Write("BAD.DID", {0, 0, 9}), "終わりの印がありません", 0},
        {"a refused step", Map, Dir.Write("WALL.DID", Replay({dirUp, dirUp, dirUp, dirUp, dirUp, dirUp})),
         "6 歩目", 6},
        {"steps that end short of the exit", Map, Dir.Write("HALF.DID", Replay({dirRight, dirPause, dirRight})),
         "出口に着く前に終わります", 4},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The folder is emptied so that each case counts only its own pictures.
        std::filesystem::remove_all(Dir.Path / "ed/TraceBMP22");
        const TProgramRun Run = Trace({C.Map, C.Replay});
        EXPECT_EQ(Run.Status, 1);
        EXPECT_NE(Run.Output.find("mirvotrace"), std::string::npos) << Run.Output;
        EXPECT_NE(Run.Output.find(C.Says), std::string::npos) << Run.Output;
        EXPECT_EQ(Pictures().size(), C.Pictures);
    }
    // Three arguments instead of two must give the usage text.
    const TProgramRun Usage = Trace({Map, Did, Did});
    EXPECT_EQ(Usage.Status, 1);
    EXPECT_NE(Usage.Output.find("使い方"), std::string::npos) << Usage.Output;
    // This comes last because every earlier run needs the archive.
    std::filesystem::remove(Dir.File("ed/MIRVO.SAF"));
    const TProgramRun NoArchive = Trace({Map, Did});
    EXPECT_EQ(NoArchive.Status, 1);
    EXPECT_NE(NoArchive.Output.find("MIRVO.SAF"), std::string::npos) << NoArchive.Output;
}

}  // namespace
