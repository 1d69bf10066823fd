/*
 * Drives the game headlessly through GameFixture and checks how it flows: the title cycle, the
 * menu paths into play, stage select, the in-game menu, and command-line test play and replay.
 * Each test either polls a predicate through F.Run on every tick, or queues TStep pairs of
 * condition and action for RunSteps. The actions script input with F.Press or F.Backend, and the
 * checks read shared globals such as GameMode, GameStage, DemoPlaying and FirstTitle. Screens are
 * told apart by sampling pixels of the back buffer. The command-line tests write Map000 from the
 * archive into the temporary directory and remove their files at the end.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_routines.h"
#include "platform/core/keys.h"
#include "tests/game/game_fixture.h"

namespace {

// Packed as 0xRRGGBB, the same layout BackPixel returns and Shows builds.
constexpr uint32_t HiScoreGround = 0x1E0000;  // RGB (30, 0, 0)

// One pixel of the background is enough to tell the high-score screen from the others.
bool ShowsHiScores(GameFixture& F) { return F.BackPixel(4, 150) == HiScoreGround; }

// Used as a step condition, so the step's keys go in only once the title menu is up.
bool InMenu() { return GameMode == gmMenu; }

// Which screen the back buffer holds, told by points of the archive's pictures away
// from the menu, the version text and the staff text.
struct TScreens {
    std::unique_ptr<TBitmapX> Title = TBitmapX::CreateFromArchive(GameArchive.get(), "MVTEST");
    std::unique_ptr<TBitmapX> Staff = TBitmapX::CreateFromArchive(GameArchive.get(), "STAFF");
    // Each entry is a screen name and the fixture time when it appeared. A repeat of the last name
    // is not stored, so every entry marks a change of screen.
    std::vector<std::pair<std::string, uint64_t>> Seen;

    // A picture counts as shown only if all five sample points match, spread over the 640x480
    // area.
    static bool Shows(GameFixture& F, TBitmapX& P) {
        for (TPoint Q : {TPoint{300, 100}, TPoint{500, 300}, TPoint{250, 420}, TPoint{620, 20}, TPoint{100, 470}}) {
            // The bitmap holds each pixel as blue, green, red bytes, repacked here into 0xRRGGBB
            // to compare with BackPixel.
            const uint8_t* A = P.PixelAddress(Q.X, Q.Y);
            if (F.BackPixel(Q.X, Q.Y) != (uint32_t(A[2]) << 16 | uint32_t(A[1]) << 8 | A[0])) return false;
        }
        return true;
    }
    void Sample(GameFixture& F) {
        // The demo flag is checked before any picture. Frames that match nothing, such as those
        // during a fade, give nullptr and are not recorded.
        const char* Now = DemoPlaying             ? "demo"
                          : ShowsHiScores(F)      ? "hiscore"
                          : Shows(F, *Title)      ? "title"
                          : Shows(F, *Staff)      ? "staff"
                                                  : nullptr;
        if (Now && (Seen.empty() || Seen.back().first != Now)) Seen.push_back({Now, F.Now()});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> N;
        for (const auto& S : Seen) N.push_back(S.first);
        return N;
    }
    uint64_t Gap(size_t I) const { return Seen[I + 1].second - Seen[I].second; }
};

// A nonzero first high score brings the table into the cycle. The run stops once nine screens have
// been seen, or at 600000 ms.
TEST(TitleCycle, WithScoresHighScoresAndDemoOrStaffRollAlternate) {
    GameFixture F;
    GameStage->HighScores[0] = 4321;
    TScreens S;
    ASSERT_TRUE(F.Run(
        [&] {
            S.Sample(F);
            return S.Seen.size() >= 9;
        },
        600000))
        << ::testing::PrintToString(S.Names());
    // The title comes back between every two screens. The high scores take every second turn, and
    // the demo and the staff roll share the other turns.
    EXPECT_EQ(S.Names(), (std::vector<std::string>{"title", "hiscore", "title", "demo", "title", "hiscore", "title",
                                                   "staff", "title"}));
    // Left alone, the menu ends after 12 s; the demo follows a fade of 16 x 70 ms.
    EXPECT_NEAR(double(S.Gap(0)), 12000.0, 300.0);
    // Gap(2) runs from the second title to the demo, so it holds the 12 s wait plus the fade:
    // 12000 + 1120 = 13120 ms, allowed to be 500 ms off.
    EXPECT_NEAR(double(S.Gap(2)), 12000.0 + 1120.0, 500.0);
    EXPECT_FALSE(FirstTitle);
}

// With no high scores set, the table never appears. Six screens are enough to see the demo come
// round a second time.
TEST(TitleCycle, WithoutScoresDemoAndStaffRollAlternate) {
    GameFixture F;
    TScreens S;
    ASSERT_TRUE(F.Run(
        [&] {
            S.Sample(F);
            return S.Seen.size() >= 6;
        },
        600000))
        << ::testing::PrintToString(S.Names());
    EXPECT_EQ(S.Names(), (std::vector<std::string>{"title", "demo", "title", "staff", "title", "demo"}));
}

// Escape in the title menu must bring the table in under 10 s, well before the 12 s the menu waits
// when left alone.
TEST(TitleCycle, EscapeShowsTheHighScoresAtOnce) {
    GameFixture F;
    TScreens S;
    std::vector<TStep> Steps;
    Steps.push_back({InMenu, [&] {
                         F.Press(VK_DOWN, 50);
                         F.Press(VK_ESCAPE, 300);
                     }});
    Steps.push_back({[&] { return ShowsHiScores(F); }});
    const uint64_t Start = F.Now();
    ASSERT_TRUE(RunSteps(F, Steps, 100000));
    EXPECT_LT(F.Now() - Start, 10000u);
}

// Plays Map000's recorded solution from the title. It then expects stage 1 to be in play, a best
// score and step count recorded for stage 0, and a non-empty HIST.DAT.
TEST(GamePath, StartPlaysTheFirstStageThroughToTheNext) {
    GameFixture F;
    const std::vector<uint16_t> Keys = SolutionKeys("Map000");
    // An empty solution would add no key steps, so it is ruled out before anything runs.
    ASSERT_FALSE(Keys.empty());
    std::vector<TStep> Steps;
    // Title menu: an arrow shows the highlight on START, Return chooses it.
    Steps.push_back({InMenu, [&] {
                         F.Press(VK_DOWN, 50);
                         F.Press(VK_RETURN, 300);
                     }});
    Steps.push_back(ThroughScenes(F));
    for (size_t I = 0; I < Keys.size(); ++I)
        Steps.push_back({[&, I] {
                             return GameMode == gmPlaying && GameStage->StageNo == 0 &&
                                    GameStage->StepCount == int32_t(I) && F.Backend.ScriptedLeft() == 0;
                         },
                         [&, I] { F.Press(Keys[I], 10, 30); }});
    // Reaching stage 1 in play shows that clearing stage 0 led on to the next stage.
    Steps.push_back({[&] { return GameMode == gmPlaying && GameStage->StageNo == 1; }});
    ASSERT_TRUE(RunSteps(F, Steps, 600000)) << "stage " << GameStage->StageNo << " steps " << GameStage->StepCount;
    EXPECT_GT(GameStage->Records[0].BestScore, 0);
    // The best step count must equal the number of solution keys pressed.
    EXPECT_EQ(GameStage->Records[0].BestSteps, int32_t(Keys.size()));
    EXPECT_GT(FileSizeOf(F.Dir + "/HIST.DAT"), 0);
}

TEST(StageSelect, ChoosesTheNextStageAndRemembersIt) {
    GameFixture F;
    // The starting value is not 1, so a step that never fires cannot pass the check below.
    int32_t Selected = -2;
    std::vector<TStep> Steps;
    Steps.push_back({InMenu, [&] {
                         // Keyboard mode on START, down twice to SELECT, Return.
                         for (int N = 0; N < 3; ++N) F.Press(VK_DOWN, 50 + 300 * uint64_t(N));
                         F.Press(VK_RETURN, 1000);
                         // In the select: the first arrow lights "next" (previous is off at stage 0),
                         // Return goes to stage 1; then an arrow, down three times to OK, Return.
                         F.Press(VK_RIGHT, 3000);
                         F.Press(VK_RETURN, 3300);
                         F.Press(VK_DOWN, 5000);
                         for (int N = 0; N < 3; ++N) F.Press(VK_DOWN, 5300 + 300 * uint64_t(N));
                         F.Press(VK_RETURN, 6500);
                     }});
    Steps.push_back({[&] { return GameMode == gmPlaying; }, [&] { Selected = GameStage->StageNo; }});
    ASSERT_TRUE(RunSteps(F, Steps, 200000));
    EXPECT_EQ(Selected, 1);
    // LastSelectedStage still holds the choice after the stage has started.
    EXPECT_EQ(LastSelectedStage, 1);
}

// At 1024x768 the game runs in a screen larger than itself. The back buffer is compared before and
// after the menu to show the menu left nothing behind.
TEST(InGameMenu, MusicItemSwitchesTheMusicAndTheMenuLeavesNoTrace) {
    GameFixture F({}, {1024, 768});
    std::unique_ptr<TBitmapX> Before;
    std::vector<TStep> Steps;
    Steps.push_back({InMenu, [&] {
                         F.Press(VK_DOWN, 50);
                         F.Press(VK_RETURN, 300);
                     }});
    Steps.push_back(ThroughScenes(F));
    Steps.push_back({[&] { return GameMode == gmPlaying && F.Backend.ScriptedLeft() == 0; },
                     [&] {
                         // The reference picture is taken as play begins, before Shift opens the
                         // menu.
                         Before = F.Back().CopyToNew({0, 0, 640, 480});
                         // No step yet: back-one and undo are off, so from retry one
                         // step down is the music item.
                         F.Press(VK_SHIFT, 20, 20);
                         F.Press(VK_DOWN, 600);
                         F.Press(VK_DOWN, 900);
                         F.Press(VK_RETURN, 1500);
                     }});
    // These two steps wait for the menu to open, then to close with no scripted input left, so the
    // comparison sees the picture after the menu has gone.
    Steps.push_back({[&] { return F.Form->InMenu; }});
    Steps.push_back({[&] { return !F.Form->InMenu && F.Backend.ScriptedLeft() == 0; }});
    ASSERT_TRUE(RunSteps(F, Steps, 200000));
    // One choice of the music item leaves flMusicOff set.
    EXPECT_TRUE(FlagBoard->Get(flMusicOff));
    size_t Differ = 0;
    // Every pixel from x 490 to 639 and y 280 to 449 must match the reference in all three colour
    // bytes.
    for (int32_t Y = 280; Y < 450; ++Y)
        for (int32_t X = 490; X < 640; ++X)
            Differ += std::memcmp(F.Back().PixelAddress(X, Y), Before->PixelAddress(X, Y), 3) != 0;
    EXPECT_EQ(Differ, 0u);
}

// Probe serves only to reach the archive and a directory. Its form is dropped before the real
// fixture starts with the copied map as its only argument.
TEST(CommandLine, TestPlayStartsAtOnceAndCtrlFEndsTheProgram) {
    GameFixture Probe;
    uint32_t Size = 0;
    const auto Map = GameArchive->LoadEntry("Map000", Size);
    ASSERT_TRUE(Map);
    const std::string MapFile = Probe.Dir + "/TRY.NBP";
    std::ofstream(MapFile, std::ios::binary).write(reinterpret_cast<const char*>(Map->data()), std::streamsize(Map->size()));
    // The map is copied into the temporary directory as mirvo-try.NBP. The test later checks that
    // no mirvo-try.DID appears beside it.
    const std::string Copy = std::filesystem::temp_directory_path() / "mirvo-try.NBP";
    std::filesystem::copy_file(MapFile, Copy, std::filesystem::copy_options::overwrite_existing);
    Probe.Form.reset();
    {
        GameFixture F({Copy});
        bool Played = false;
        // The predicate returns false every time, so it never ends the run itself. Played limits
        // the checks and the Ctrl+F script to the first tick in play.
        F.Run(
            [&] {
                if (GameMode == gmPlaying && !Played) {
                    Played = true;
                    EXPECT_TRUE(FirstTitle) << "no title before a test play";
                    EXPECT_EQ(GameStage->StageNo, StageFromFile);
                    // Control goes down 20 ms from now and stays down while F is pressed at 40 ms,
                    // which makes Ctrl+F.
                    F.Backend.ScriptKey(F.Now() + 20, VK_CONTROL, true);
                    F.Backend.ScriptKeyPress(F.Now() + 40, 'F', 20);
                }
                return false;
            },
            100000);
        EXPECT_TRUE(Played);
        EXPECT_TRUE(F.Ended);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / "mirvo-try.DID"))
            << "the finish key drops the recording";
    }
    std::filesystem::remove(Copy);
}

// Alt+F4 at the trail, where the test play waits for a key after the exit: the clear is kept.
TEST(CommandLine, TestPlayClosedAtTheTrailKeepsItsRecording) {
    // A folder of its own, named with the process id, lets the test count every file left in it at
    // the end.
    const std::filesystem::path Folder = std::filesystem::temp_directory_path() / ("mirvo-trail-" + std::to_string(getpid()));
    std::filesystem::create_directories(Folder);
    const std::string Base = (Folder / "TRAIL").string();
    {
        TSAF Archive(MIRVO_SAF_PATH);
        uint32_t Size = 0;
        const auto Map = Archive.LoadEntry("Map000", Size);
        ASSERT_TRUE(Map);
        // The map is written as TRAIL.NBP; the replay file is then expected as TRAIL.DID next to
        // it.
        std::ofstream(Base + ".NBP", std::ios::binary).write(reinterpret_cast<const char*>(Map->data()), std::streamsize(Map->size()));
    }
    const std::vector<uint16_t> Keys = SolutionKeys("Map000");
    {
        GameFixture F({Base + ".NBP"});
        std::vector<TStep> Steps;
        for (size_t I = 0; I < Keys.size(); ++I)
            Steps.push_back({[&, I] { return GameMode == gmPlaying && GameStage->StepCount == int32_t(I) && F.Backend.ScriptedLeft() == 0; },
                             [&, I] { F.Press(Keys[I], 10, 30); }});
        // The trail is shown and the hand cursor waits for a key.
        Steps.push_back({[&] { return GameStage->Cleared && F.Window().AppliedCursor == 1; },
                         [&] {
                             F.Backend.ScriptKey(F.Now() + 10, VK_MENU, true);
                             F.Backend.ScriptKeyPress(F.Now() + 20, VK_F4, 20);
                         }});
        // This condition is never true, so RunSteps cannot finish every step and its result is
        // expected false. The checks that matter are F.Ended and the files left behind.
        Steps.push_back({[] { return false; }});
        EXPECT_FALSE(RunSteps(F, Steps, 600000));
        EXPECT_TRUE(F.Ended);
        EXPECT_TRUE(GameStage->Cleared) << "steps " << GameStage->StepCount;
    }
    // The replay file must hold one move per solution key, and a trailer whose step count equals
    // the number of keys.
    const TReplay Did = DecodeReplay(FileBytes(Base + ".DID"));
    ASSERT_TRUE(Did.HasTrailer) << "no replay file of the clear";
    EXPECT_EQ(Did.Moves.size(), Keys.size());
    EXPECT_EQ(Did.Trailer.Steps, int32_t(Keys.size()));
    size_t Files = 0;
    // Any file other than a .NBP or a .DID adds 100, so a stray file pushes the count far past 2.
    for (const auto& Entry : std::filesystem::directory_iterator(Folder)) Files += Entry.path().extension() == ".NBP" || Entry.path().extension() == ".DID" ? 1 : 100;
    EXPECT_EQ(Files, 2u) << "only the map and its replay file are left";
    std::filesystem::remove_all(Folder);
}

TEST(CommandLine, ReplayPlaysTheRecordedStepsToTheClearAndEnds) {
    // Builds the .DID by hand: one byte per move (0 right, 1 left, 2 up, 3 for any other key),
    // then three int32 values as the trailer.
    const std::string Base = (std::filesystem::temp_directory_path() / ("mirvo-replay-" + std::to_string(getpid()))).string();
    {
        TSAF Archive(MIRVO_SAF_PATH);
        uint32_t Size = 0;
        const auto Map = Archive.LoadEntry("Map000", Size);
        ASSERT_TRUE(Map);
        std::ofstream(Base + ".NBP", std::ios::binary).write(reinterpret_cast<const char*>(Map->data()), std::streamsize(Map->size()));
        std::ofstream Did(Base + ".DID", std::ios::binary);
        for (uint16_t K : SolutionKeys("Map000"))
            Did.put(char(K == VK_RIGHT ? 0 : K == VK_LEFT ? 1 : K == VK_UP ? 2 : 3));
        const int32_t Trailer[3] = {-1, 14, 0};
        // The trailer is written in the machine's own byte order.
        Did.write(reinterpret_cast<const char*>(Trailer), sizeof Trailer);
    }
    {
        // Two arguments, a map and its replay file, make the game play the recorded moves.
        GameFixture F({Base + ".NBP", Base + ".DID"});
        int32_t MostSteps = 0;
        F.Run(
            [&] {
                // Only the highest StepCount seen is kept, and it is checked against the number of
                // recorded moves.
                MostSteps = std::max(MostSteps, GameStage->StepCount);
                return false;
            },
            200000);
        EXPECT_TRUE(F.Ended);
        EXPECT_EQ(MostSteps, int32_t(SolutionKeys("Map000").size()));
        // As with the test play, FirstTitle is expected to be still set after the replay has ended
        // the program.
        EXPECT_TRUE(FirstTitle);
    }
    std::filesystem::remove(Base + ".NBP");
    std::filesystem::remove(Base + ".DID");
}

} // namespace
