/*
 * Tests the order of a stage's screens, animations, scoring and file handling, driven through the
 * StageTest fixture. Each test queues mouse input on the backend's clock with Click, then makes
 * one blocking call (StartStage, a move, EndStage, Undo). It then checks how long the clock ran,
 * what Host recorded, and how many times WritesOf says a screen rectangle was drawn. Because input
 * is queued before the call, a wait inside the stage ends exactly when a queued click comes due.
 */
#include <algorithm>
#include <filesystem>
#include "board_picture.h"
#include "stage/core/replay_file.h"
#include "stage_fixture.h"

namespace {

class StageSequence : public StageTest {
protected:
    // Queues a left press at At and its release 10 ms later, both at (10,10), so a wait that ends
    // on a click finishes at about At.
    void Click(uint64_t At)
    {
        Base.Backend.ScriptMouseDown(At, TMouseButton::mbLeft, 10, 10);
        Base.Backend.ScriptMouseUp(At + 10, TMouseButton::mbLeft, 10, 10);
    }
};

TEST_F(StageSequence, RulesScreensWaitForTheirClicksBeforeStageZero)
{
    // VisualMap[0] = 1 is what makes Host record the pair (0, 1) checked below.
    TStage& S = MakeStage();
    S.VisualMap[0] = 1;
    const uint64_t Start = Base.Now();
    Click(Start + 10000);
    Click(Start + 20000);
    Click(Start + 30000);
    // StartStage returns only after all three queued clicks are used, so the clock has passed the
    // last one at Start + 30000.
    S.StartStage(0, pmNormal, false);
    EXPECT_GE(Base.Now() - Start, 30000u);
    ASSERT_EQ(Host->Visuals.size(), 1u);
    EXPECT_EQ(Host->Visuals[0], std::make_pair(0, 1));
    EXPECT_EQ(std::count(Host->Cursors.begin(), Host->Cursors.end(), 1), 3);
    EXPECT_EQ(GameMode, gmPlaying);
}

TEST_F(StageSequence, ThePlayerFallsTwelvePixelsAFrameOntoItsStart)
{
    struct {
        int32_t Row, Frames;
    } const Cases[] = {{1, 6}, {3, 12}, {12, 39}};
    for (const auto& C : Cases) {
        TStageMap M = picture::Map({"####"});
        // Builds a box four cells wide whose floor row is C.Row + 1, so the start cell at (2,
        // C.Row) has floor beneath it.
        for (int32_t y = 0; y <= C.Row + 1; ++y)
            for (int32_t x = 0; x < 4; ++x)
                M.Cells[CellIndex(x, y)] = (x == 0 || x == 3 || y == 0 || y == C.Row + 1) ? ccWall : ccFloor;
        M.Cells[CellIndex(2, C.Row)] = ccStart;
        MakeStage();
        MapFile(M);
        // Clears earlier writes so only those made while the stage starts are counted.
        Host->Surface.Writes.clear();
        GameStage->StartStage(StageFromFile, pmTestPlay, false);
        // Column 2 spans 2*36-40 = 32 to 68; the bottom is the start row's lower edge, Row*36+12.
        EXPECT_EQ(WritesOf({32, 0, 68, std::min(C.Row * 36 + 12, 480)}), C.Frames) << "row " << C.Row;
    }
}

TEST_F(StageSequence, AChainOfTwoBombWavesShowsTheBanner)
{
    TStage& S = TestPlay(picture::Map({"#########", "#@1.B1..#", "#...B...#", "#...w...#", "#########"}));
    const uint64_t Start = Base.Now();
    // The single step right sets off the whole chain; MoveRight returns only after the waves and
    // the banner have played.
    S.MoveRight();
    // Waves 1..4 hold cells: 5 wave frames and 9 tails; 100+100+200+399+576 points.
    EXPECT_EQ(WritesOf({0, 0, 640, 460}), 14);
    EXPECT_EQ(S.StageScore, 1375);
    EXPECT_EQ(WritesOf({290, 210, 370, 270}), 1) << "RENSA after one digit";
    EXPECT_EQ(WritesOf({240, 180, 400, 240}), 1) << "the box put back";
    EXPECT_GE(Base.Now() - Start, 2000u);
    // Row 3 held a w under the lower B; after the chain that cell reads as floor.
    EXPECT_EQ(picture::Show(S, 9, 5)[3], "#.......#");
}

TEST_F(StageSequence, PerfectClearAddsTheBonusWithItsPopup)
{
    TStage& S = TestPlay(picture::Map({"#######", "#@1.1G#", "#######"}));
    // This click ends the wait after the clear; without it the four moves would block.
    Click(Base.Now() + 20000);
    S.MoveRight();
    S.MoveRight();
    S.MoveRight();
    S.MoveRight();
    ASSERT_TRUE(S.Cleared);
    EXPECT_TRUE(S.Perfect);
    EXPECT_EQ(S.StageScore, 200 - 15 + 1000);
    // The box at the player's part left - 22 = 118, 30 high from 12; the "1000" centred on 158.
    EXPECT_EQ(WritesOf({118, 12, 138, 42}), 14);
    EXPECT_EQ(WritesOf({178, 12, 198, 42}), 14);
    EXPECT_EQ(Host->EndGameClicks, 1);
}

TEST_F(StageSequence, AfterTheLastStageTheResultWaitsForAClick)
{
    TStage& S = MakeStage();
    S.PlayMode = pmNormal;
    S.StageNo = S.StageCount;
    S.StageScore = 100;
    S.StepCount = 10;
    const uint64_t Start = Base.Now();
    Click(Start + 60000);
    // EndStage waits for the click at Start + 60000, then posts StageCount + 1 and stores the
    // score as the last stage's best.
    S.EndStage(false);
    EXPECT_GE(Base.Now() - Start, 60000u);
    EXPECT_EQ(WritesOf({440, 120, 512, 216}), 51) << "the waiting player of a clear that was not perfect";
    EXPECT_EQ(Host->Posted, std::vector<int32_t>{S.StageCount + 1});
    EXPECT_EQ(S.Records[S.StageCount].BestScore, 100);
}

TEST_F(StageSequence, DiscardedOrUnfinishedTestPlaysLeaveNoReplay)
{
    {
        TStage& S = TestPlay(picture::Map({"######", "#@..G#", "######"}));
        // The temp name is read while the replay stream exists, so it can be checked after the
        // play ends.
        const std::string Temp = S.ReplayStream->ReplayTempName();
        S.MoveRight();
        // EndStage(true) discards the play; neither the temp file nor the map's replay file may
        // remain.
        S.EndStage(true);
        EXPECT_EQ(Host->EndGameClicks, 1);
        EXPECT_FALSE(std::filesystem::exists(Temp));
        EXPECT_FALSE(std::filesystem::exists(ReplayFileName(S.MapFileName)));
    }
    {
        TStage& S = TestPlay(picture::Map({"######", "#@..G#", "######"}));
        const std::string Temp = S.ReplayStream->ReplayTempName();
        // S is destroyed by the reset below, so the map name is copied first.
        const std::string Map = S.MapFileName;
        S.MoveRight();
        // Destroying the stage mid-play must also remove the temp replay and write no replay file.
        GameStage.reset();
        EXPECT_FALSE(std::filesystem::exists(Temp));
        EXPECT_FALSE(std::filesystem::exists(ReplayFileName(Map)));
    }
}

TEST_F(StageSequence, UndoTakesTheKeyIconAwayWhenTheKeyCameAfterThePush)
{
    TStage& S = TestPlay(picture::Map({"#######", "#@1...#", "#K...E#", "#######"}));
    // The undo snapshot is taken at this push, before the key is picked up.
    S.MoveRight();  // push: the snapshot holds no key
    S.MoveLeft();
    S.MoveDown();   // onto the key
    ASSERT_EQ(S.KeyTaken, 1);
    TBitmapX& B = *Host->Back;
    EXPECT_TRUE(SameBlock(B, 487, 446, *S.Key, 0, 0, 32, 32, false));
    S.Undo();
    EXPECT_EQ(S.KeyTaken, 0);
    // After Undo the icon area matches the play-stage picture at (486,2), not the key image.
    EXPECT_TRUE(SameBlock(B, 486, 446, *S.PlayStage, 486, 2, 33, 32, false));
}

}  // namespace
