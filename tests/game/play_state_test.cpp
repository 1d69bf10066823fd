#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/keys.h"
#include "tests/game/game_fixture.h"

namespace {

bool InTitleMenu() { return GameMode == gmMenu; }

// Ctrl+F, starting After ms from now.
void PressFinishKey(GameFixture& F, uint64_t After) {
    F.Backend.ScriptKey(F.Now() + After, VK_CONTROL, true);
    F.Backend.ScriptKeyPress(F.Now() + After + 20, 'F', 20);
    F.Backend.ScriptKey(F.Now() + After + 60, VK_CONTROL, false);
}

// In-game menu items, as the menu numbers them.
enum : int32_t { miRetry, miBackOne, miUndo, miMusic, miTitle };

// Opens the in-game menu with Shift and clicks Item.
void ChooseGameMenuItem(GameFixture& F, int32_t Item) {
    F.Press(VK_SHIFT, 20, 20);
    const int32_t X = 560, Y = 286 + 58 + 18 * Item;
    F.Backend.ScriptMouseMove(F.Now() + 600, X, Y);
    F.Backend.ScriptMouseDown(F.Now() + 650, TMouseButton::mbLeft, X, Y);
    F.Backend.ScriptMouseUp(F.Now() + 680, TMouseButton::mbLeft, X, Y);
}

// Steps that press Keys[From..To) one at a time on stage Stage; Also runs with the last.
void PlayKeys(GameFixture& F, std::vector<TStep>& Steps, const std::vector<uint16_t>& Keys, size_t From, size_t To,
              int32_t Stage, std::function<void()> Also = [] {}) {
    for (size_t I = From; I < To; ++I)
        Steps.push_back({[&F, I, Stage] {
                             return Playing(F) && GameStage->StageNo == Stage && GameStage->StepCount == int32_t(I);
                         },
                         [&F, &Keys, I, To, Also] {
                             F.Press(Keys[I], 10, 30);
                             if (I + 1 == To) Also();
                         }});
}

const std::vector<uint16_t>& FirstStageKeys() {
    static const std::vector<uint16_t> Keys = SolutionKeys("Map000");
    return Keys;
}

// The step of the first stage's solution that takes the key.
constexpr size_t KeyStep = 7;

// The finish key acts only while the board takes input: during a move, the clear
// and the result screen it does nothing, so the stage ends once, as played.
TEST(FinishKey, DoesNothingWhileAStageIsBusy) {
    const std::vector<uint16_t>& Keys = FirstStageKeys();
    ASSERT_EQ(Keys.size(), 14u);
    struct {
        const char* Name;
        size_t PressedWith;  // the key of this step brings Ctrl+F
        int64_t After;       // ms after it; -1: no finish key
    } const Cases[] = {
        {"no finish key", Keys.size(), -1},
        {"a move's animation", KeyStep + 1, 40},
        {"the clear", Keys.size(), 40},
        {"the result screen", Keys.size(), 4500},
    };
    int32_t CleanScore = -1;
    for (const auto& C : Cases) {
        GameFixture F;
        std::vector<uint8_t> Hist;
        uint64_t PressedAt = 0;
        std::vector<TStep> Steps{StartFirstStage(F), ThroughScenes(F)};
        Steps.push_back({[&] { return Playing(F); }, [&] { Hist = FileBytes(F.Dir + "/HIST.DAT"); }});
        PlayKeys(F, Steps, Keys, 0, C.PressedWith, 0, [&] {
            PressedAt = F.Now();
            if (C.After >= 0) PressFinishKey(F, uint64_t(C.After));
        });
        if (C.PressedWith < Keys.size()) {
            Steps.push_back({[&] { return Playing(F) && F.Now() > PressedAt + 3000; }});
            ASSERT_TRUE(RunSteps(F, Steps, 300000)) << C.Name;
            EXPECT_EQ(GameStage->StageNo, 0) << C.Name;
            EXPECT_EQ(GameStage->KeyTaken, 1) << C.Name;
            EXPECT_EQ(GameStage->Records[0].BestScore, 0) << C.Name;
            EXPECT_EQ(FileBytes(F.Dir + "/HIST.DAT"), Hist) << C.Name;
            continue;
        }
        Steps.push_back({[&] { return GameMode == gmPlaying && GameStage->StageNo >= 1; }});
        ASSERT_TRUE(RunSteps(F, Steps, 300000)) << C.Name;
        EXPECT_EQ(GameStage->StageNo, 1) << C.Name << ": no stage skipped";
        const TStageRecord& R = GameStage->Records[0];
        EXPECT_EQ(R.BestSteps, 14) << C.Name;
        EXPECT_EQ(GameStage->TotalScore, R.BestScore) << C.Name;
        if (CleanScore < 0)
            CleanScore = R.BestScore;
        else
            EXPECT_EQ(R.BestScore, CleanScore) << C.Name << ": the perfect bonus once";
    }
}

// Left for the title, the stage is gone: Ctrl+F there neither plays a clear nor
// stores a record, and the title menu goes on.
TEST(FinishKey, DoesNothingAtTheTitleAfterLeavingAStage) {
    GameFixture F;
    std::vector<uint8_t> Hist;
    uint64_t PressedAt = 0;
    bool Started = false;
    std::vector<TStep> Steps{StartFirstStage(F), ThroughScenes(F)};
    PlayKeys(F, Steps, FirstStageKeys(), 0, 1, 0);
    Steps.push_back({[&] { return Playing(F) && GameStage->StepCount == 1; }, [&] { ChooseGameMenuItem(F, miTitle); }});
    Steps.push_back({[&] { return InTitleMenu() && F.Backend.ScriptedLeft() == 0; },
                     [&] {
                         Hist = FileBytes(F.Dir + "/HIST.DAT");
                         PressedAt = F.Now();
                         PressFinishKey(F, 20);
                     }});
    Steps.push_back({[&] {
        Started = Started || GameMode == gmPlaying || GameMode == gmBusy;
        return F.Now() > PressedAt + 5000;
    }});
    ASSERT_TRUE(RunSteps(F, Steps, 200000));
    EXPECT_FALSE(Started);
    EXPECT_EQ(GameMode, gmMenu);
    EXPECT_EQ(GameStage->Records[0].BestScore, 0);
    EXPECT_EQ(FileBytes(F.Dir + "/HIST.DAT"), Hist);
}

TEST(FinishKey, DoesNothingInTheInGameMenu) {
    GameFixture F;
    std::vector<uint8_t> Hist;
    std::vector<TStep> Steps{StartFirstStage(F), ThroughScenes(F)};
    PlayKeys(F, Steps, FirstStageKeys(), 0, 1, 0);
    Steps.push_back({[&] { return Playing(F) && GameStage->StepCount == 1; },
                     [&] {
                         Hist = FileBytes(F.Dir + "/HIST.DAT");
                         F.Press(VK_SHIFT, 20, 20);
                     }});
    Steps.push_back({[&] { return F.Form->InMenu; }, [&] {
                         PressFinishKey(F, 300);
                         // The F made the menu a keyboard menu: Escape cancels it.
                         F.Press(VK_ESCAPE, 1500);
                     }});
    Steps.push_back({[&] { return !F.Form->InMenu && Playing(F); }});
    ASSERT_TRUE(RunSteps(F, Steps, 100000));
    EXPECT_EQ(GameStage->StageNo, 0);
    EXPECT_EQ(GameStage->StepCount, 1);
    EXPECT_EQ(GameStage->Records[0].BestScore, 0);
    EXPECT_EQ(FileBytes(F.Dir + "/HIST.DAT"), Hist);
}

// A test play keeps its recording when Ctrl+F comes during the clear.
TEST(FinishKey, DuringTheClearOfATestPlayTheReplayIsStillWritten) {
    const std::string Base =
        (std::filesystem::temp_directory_path() / ("mirvo-finish-" + std::to_string(getpid()))).string();
    {
        TSAF Archive(MIRVO_SAF_PATH);
        uint32_t Size = 0;
        const auto Map = Archive.LoadEntry("Map000", Size);
        ASSERT_TRUE(Map);
        std::ofstream(Base + ".NBP", std::ios::binary)
            .write(reinterpret_cast<const char*>(Map->data()), std::streamsize(Map->size()));
    }
    const std::vector<uint16_t>& Keys = FirstStageKeys();
    {
        GameFixture F({Base + ".NBP"});
        std::vector<TStep> Steps;
        PlayKeys(F, Steps, Keys, 0, Keys.size(), StageFromFile, [&] { PressFinishKey(F, 40); });
        // The trail of the test play waits for a key.
        Steps.push_back({[&] {
            if (F.Backend.ScriptedLeft() == 0) F.Press(VK_RETURN, 800);
            return false;
        }});
        RunSteps(F, Steps, 100000);
        EXPECT_TRUE(F.Ended);
    }
    const std::vector<uint8_t> Did = FileBytes(Base + ".DID");
    ASSERT_EQ(Did.size(), Keys.size() + 12);
    for (size_t I = 0; I < Keys.size(); ++I) {
        const uint16_t K = Keys[I];
        EXPECT_EQ(Did[I], K == VK_RIGHT ? 0 : K == VK_LEFT ? 1 : K == VK_UP ? 2 : 3) << "step " << I;
    }
    std::filesystem::remove(Base + ".NBP");
    std::filesystem::remove(Base + ".DID");
}

// Retry, back one, undo and title from the in-game menu of the first stage.
TEST(InGameMenu, RetryBackOneUndoAndTitle) {
    struct {
        const char* Name;
        int32_t Item;
        size_t Steps;
        int32_t StepsAfter;  // the player stands where it stood after this many steps
    } const Cases[] = {
        {"back one", miBackOne, 2, 1},
        {"undo", miUndo, 2, 0},
        {"retry", miRetry, 2, 0},
        {"title", miTitle, 1, -1},
    };
    for (const auto& C : Cases) {
        GameFixture F;
        std::unique_ptr<TBitmapX> AtStart;
        std::vector<TPoint> Cells;
        bool Chosen = false;
        std::vector<TStep> Steps{StartFirstStage(F), ThroughScenes(F)};
        for (size_t I = 0; I <= C.Steps; ++I)
            Steps.push_back({[&, I] { return Playing(F) && GameStage->StepCount == int32_t(I); },
                             [&, I] {
                                 if (I == 0) AtStart = F.Back().CopyToNew({0, 0, 640, 480});
                                 Cells.push_back({GameStage->PlayerX, GameStage->PlayerY});
                                 if (I < C.Steps)
                                     F.Press(FirstStageKeys()[I], 10, 30);
                                 else
                                     ChooseGameMenuItem(F, C.Item);
                             }});
        Steps.push_back({[&] { return F.Form->InMenu; }, [&] { Chosen = true; }});
        Steps.push_back({[&] {
            return C.Item == miTitle ? InTitleMenu() : !F.Form->InMenu && Playing(F);
        }});
        ASSERT_TRUE(RunSteps(F, Steps, 200000)) << C.Name;
        EXPECT_TRUE(Chosen);
        if (C.Item == miTitle) {
            EXPECT_EQ(GameStage->TotalScore, 0);
            EXPECT_EQ(GameStage->ClearKeyArmed, 0);
            continue;
        }
        EXPECT_EQ(GameStage->StepCount, C.StepsAfter) << C.Name;
        EXPECT_EQ((TPoint{GameStage->PlayerX, GameStage->PlayerY}), Cells[size_t(C.StepsAfter)]) << C.Name;
        if (C.Item == miRetry) {
            EXPECT_EQ(GameStage->TotalScore, 0);
            EXPECT_EQ(GameStage->HistoryLen, 1);
            size_t Differ = 0;
            for (int32_t Y = 0; Y < 480; ++Y) Differ += std::memcmp(F.Back().Row(Y), AtStart->Row(Y), 640 * 3) != 0;
            EXPECT_EQ(Differ, 0u) << "the stage starts again on a clean picture";
        }
    }
}

// Past the last stage the finished game's score goes into the table, which keeps
// the ten best, sorted as unsigned values.
TEST(GameEnd, TheScoreIsSortedIntoTheTable) {
    using T = std::array<int32_t, 10>;
    const T Table{1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
    struct {
        int32_t Total;
        T Want;
    } const Cases[] = {
        {950, {1000, 950, 900, 800, 700, 600, 500, 400, 300, 200}},
        {50, Table},
        {5000, {5000, 1000, 900, 800, 700, 600, 500, 400, 300, 200}},
        {100, {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}},
        {-1, {-1, 1000, 900, 800, 700, 600, 500, 400, 300, 200}},
    };
    for (const auto& C : Cases) {
        GameFixture F;
        TStage& S = *GameStage;
        std::copy(Table.begin(), Table.end(), S.HighScores.begin());
        S.TotalScore = C.Total;
        TitleCycle = true;
        GameMode = gmBusy;
        F.Form->WMStartStage(S.StageCount + 1, 0);
        T Got;
        std::copy(S.HighScores.begin(), S.HighScores.begin() + 10, Got.begin());
        EXPECT_EQ(Got, C.Want) << C.Total;
        EXPECT_EQ(GameMode, gmTitle);
        EXPECT_FALSE(TitleCycle);
    }
}

// CONTINUE starts the saved stage, or stage 0 when the saved one is not a stage.
TEST(Continue, StartsTheSavedStageOrStageZero) {
    struct {
        int32_t Saved, Started;
    } const Cases[] = {{3, 3}, {9999, 0}, {10000, 0}, {-1, 0}, {21, 0}};
    for (const auto& C : Cases) {
        GameFixture F;
        GameStage->LastStage = C.Saved;
        GameStage->SaveHistory();
        GameStage->LastStage = 0;
        ASSERT_TRUE(GameStage->LoadHistory());
        ASSERT_EQ(GameStage->LastStage, C.Saved);
        int32_t Started = -2;
        std::vector<TStep> Steps;
        Steps.push_back({InTitleMenu, [&] {
                             F.Press(VK_DOWN, 50);
                             F.Press(VK_DOWN, 350);
                             F.Press(VK_RETURN, 700);
                         }});
        Steps.push_back({[&] { return GameMode == gmPlaying; }, [&] { Started = GameStage->StageNo; }});
        ASSERT_TRUE(RunSteps(F, Steps, 100000)) << C.Saved;
        EXPECT_EQ(Started, C.Started) << C.Saved;
        EXPECT_EQ(GameStage->LastStage, C.Started) << C.Saved;
    }
}

// The high scores: ten rows in their panels, each with its place and its score,
// shown for 12 s or until a key.
TEST(HiScore, ShowsTheTableUntilAKeyOrTwelveSeconds) {
    GameFixture F;
    TStage& S = *GameStage;
    for (int32_t I = 0; I < 10; ++I) S.HighScores[size_t(I)] = 90000 - 7777 * I;
    uint64_t Start = F.Now();
    F.Form->ShowHiScore();
    const uint64_t Alone = F.Now() - Start;
    EXPECT_GE(Alone, 12000u + 100u + 10u * 34u * 5u);
    EXPECT_LT(Alone, 12000u + 100u + 10u * 34u * 5u + 500u);
    EXPECT_EQ(F.BackPixel(4, 150), 0x1E0000u);
    const auto First = F.Back().CopyToNew({0, 0, 640, 480});

    // One score changed: only the score column of its row changes.
    S.HighScores[3] = 12345678;
    Start = F.Now();
    F.Press(VK_RETURN, 3000);
    F.Form->ShowHiScore();
    EXPECT_LT(F.Now() - Start, 3200u) << "a key ends it";
    TRect Changed{480, 480, 0, 0};
    for (int32_t Y = 0; Y < 480; ++Y)
        for (int32_t X = 0; X < 640; ++X)
            if (std::memcmp(F.Back().PixelAddress(X, Y), First->PixelAddress(X, Y), 3) != 0)
                Changed = {std::min(Changed.Left, X), std::min(Changed.Top, Y), std::max(Changed.Right, X + 1),
                           std::max(Changed.Bottom, Y + 1)};
    const int32_t RowTop = 119 + 35 * 3;
    EXPECT_GE(Changed.Left, 170 + 130);
    EXPECT_LE(Changed.Right, 170 + 350);
    EXPECT_GE(Changed.Top, RowTop);
    EXPECT_LE(Changed.Bottom, RowTop + 34);
    EXPECT_LT(Changed.Left, Changed.Right) << "the new score is drawn";
}

// A demo whose moves run out, or that has none, ends and the title comes back.
TEST(Demo, EndsWhenItsMovesRunOut) {
    for (uint32_t Size : {3u, 0u}) {
        GameFixture F;
        DemoStepSize = Size;
        int32_t Played = -1;
        ASSERT_TRUE(F.Run(
            [&] {
                if (GameStage->StageNo == StageDemo && !DemoPlaying && Played < 0) Played = GameStage->HistoryLen - 1;
                return Played >= 0 && GameMode == gmMenu;
            },
            100000))
            << Size;
        EXPECT_EQ(Played, int32_t(Size));
    }
}

} // namespace
