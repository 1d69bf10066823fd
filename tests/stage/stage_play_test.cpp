/*
 * Drives whole plays through TStage: starting, moving, clearing, retrying, undoing, and the test
 * plays that write a replay. It checks the resulting records, the save file, the replay file and
 * the host calls recorded by FakeHost. The animation tests count form writes to the rectangles
 * each effect must touch. Stage 0 is played from its solution in the data folder, while the other
 * tests use small picture maps started with TestPlay.
 */
#include <algorithm>
#include <filesystem>
#include "base/flags.h"
#include "board_picture.h"
#include <fstream>
#include <iterator>
#include "stage/core/hist_file.h"
#include "stage/core/replay_file.h"
#include "stage_fixture.h"
#include "tools/content/stage_text.h"

namespace {

class StagePlay : public StageTest {
protected:
    // Solution codes above dirDown are skipped, so only direction codes become moves.
    void Play(TStage& S, const std::vector<uint8_t>& Moves)
    {
        for (uint8_t M : Moves)
            if (M <= dirDown)
                S.Move(TDirection(M));
    }
};

TEST_F(StagePlay, AWholeStageFromStartToClear)
{
    TStage& S = MakeStage();
    // The final true skips the scenes before the stage, so no visuals are shown.
    S.StartStage(0, pmNormal, true);
    EXPECT_EQ(GameMode, gmPlaying);
    EXPECT_TRUE(Host->AnimCtrl);
    EXPECT_EQ(S.ClearKeyArmed, 1);
    EXPECT_EQ(S.LastStage, 0);
    EXPECT_EQ(Host->Visuals.size(), 0u);
    EXPECT_FALSE(Host->MenuItems[GameMenuUndo]);

    const TStageSource Source = LoadStageText(MIRVO_DATA_DIR "/stages/Map000.txt");
    Play(S, Source.Solution);
    ASSERT_TRUE(S.Cleared);
    EXPECT_EQ(GameMode, gmBusy);
    EXPECT_FALSE(Host->AnimCtrl);
    // The clear posts the next stage, 1, and advances StageNo to it.
    EXPECT_EQ(Host->Posted, std::vector<int32_t>{1});
    EXPECT_EQ(S.StageNo, 1);

    const TStageRecord& R = S.Records[0];
    EXPECT_EQ(R.BestScore, S.StageScore);
    EXPECT_EQ(R.BestSteps, S.StepCount);
    // The stored moves are the start mark, each walked direction in order, then the end mark.
    ASSERT_EQ(R.Moves[0], MovesStartMark);
    std::vector<uint8_t> Walked;
    for (uint8_t M : Source.Solution)
        if (M <= dirDown)
            Walked.push_back(M);
    ASSERT_EQ(S.StepCount, int32_t(Walked.size()));
    EXPECT_TRUE(std::equal(Walked.begin(), Walked.end(), R.Moves.begin() + 1));
    EXPECT_EQ(R.Moves[Walked.size() + 1], MovesEndMark);

    THistFile Hist;
    Hist.DataVersion = S.DataVersion;
    Hist.StageCount = S.StageCount;
    std::string Message;
    // The record, the moves and LastStage were written to the save file by the clear itself.
    ASSERT_TRUE(LoadHistory(Dir.File("HIST.DAT"), Hist, Message)) << Message;
    EXPECT_EQ(Hist.Records[0].BestScore, R.BestScore);
    EXPECT_EQ(Hist.Records[0].Moves, R.Moves);
    EXPECT_EQ(Hist.LastStage, 0);
}

TEST_F(StagePlay, BestRecordKeepsTheHigherScoreThenTheFewerSteps)
{
    // A higher score always wins; on an equal score the fewer steps win; a clear scoring nothing
    // keeps zero steps.
    struct {
        int32_t BestScore, BestSteps, Score, Steps, WantScore, WantSteps;
    } const Cases[] = {
        {500, 50, 500, 40, 500, 40},  // same score, fewer steps
        {500, 50, 600, 70, 600, 70},  // higher score, more steps
        {500, 50, 400, 10, 500, 50},  // lower score
        {500, 50, 500, 60, 500, 50},  // same score, more steps
        {0, 0, 0, 12, 0, 0},          // a clear that scored nothing keeps zero steps
    };
    TStage& S = MakeStage();
    for (const auto& C : Cases) {
        S.PlayMode = pmNormal;
        S.StageNo = 2;
        S.Records[2].BestScore = C.BestScore;
        S.Records[2].BestSteps = C.BestSteps;
        S.StageScore = C.Score;
        S.StepCount = C.Steps;
        S.TotalScore = 0;
        S.EndStage(false);
        EXPECT_EQ(S.Records[2].BestScore, C.WantScore) << C.Score << "/" << C.Steps;
        EXPECT_EQ(S.Records[2].BestSteps, C.WantSteps) << C.Score << "/" << C.Steps;
    }
}

TEST_F(StagePlay, LongPlaysStore4093MovesAndTheEndMark)
{
    TStage& S = MakeStage();
    S.PlayMode = pmNormal;
    S.StageNo = 1;
    // The history holds more moves than a record can keep.
    S.History.fill(dirUp);
    S.StepCount = 5000;
    S.EndStage(false);
    EXPECT_EQ(S.Records[1].Moves[4093], dirUp);
    // Moves holds the start mark at 0 and moves 1 to 4093, with the end mark at 4094.
    EXPECT_EQ(S.Records[1].Moves[4094], MovesEndMark);
}

TEST_F(StagePlay, TotalScoreCountsUpFrom3000)
{
    // The rectangle the total score is redrawn in while it counts up.
    const TRect CountUp{224, 410, 416, 450};
    struct {
        int32_t Total, Frames;
    } const Cases[] = {{2999, 0}, {3000, 4}, {125000, 13}, {2500000, 26}};
    TStage& S = MakeStage();
    for (const auto& C : Cases) {
        S.PlayMode = pmNormal;
        S.StageNo = 1;
        S.TotalScore = C.Total;
        Host->Surface.Writes.clear();
        S.EndStage(false);
        EXPECT_EQ(WritesOf(CountUp), C.Frames) << C.Total;
    }
}

TEST_F(StagePlay, DemoStartShowsItsBannerAndEndsAtTheTitle)
{
    TStage& S = MakeStage();
    S.StartStage(StageDemo, pmDemo, false);
    ASSERT_GE(Host->Shots.size(), 1u);
    TBitmapX& Start = *Host->Shots[0];
    auto Font = TBitmapX::CreateFromArchive(GameArchive.get(), "AN915");
    auto Picture = TBitmapX::CreateFromArchive(GameArchive.get(), "START");
    // The START picture lies at (230, 170) in the first repaint.
    EXPECT_TRUE(SameBlock(Start, 230, 170, *Picture, 0, 0, Picture->PixWidth, Picture->PixHeight, true));
    // "-DEMO*PLAY-" centred: (640 - 9*11) div 2 = 270; its first glyph is '-'.
    EXPECT_TRUE(SameBlock(Start, 270, 360, *Font, ('-' - 32) * 9, 0, 9, 15, true));
    EXPECT_TRUE(SameBlock(Start, 270 + 9, 360, *Font, ('D' - 32) * 9, 0, 9, 15, true));
    EXPECT_EQ(S.ClearKeyArmed, 0);
    // The last cursor call shows cursor 1.
    EXPECT_EQ(Host->Cursors.back(), 1);
    EXPECT_TRUE(Host->Visuals.empty());

    // Ending a demo goes back to the title and posts no next stage.
    S.EndStage(false);
    EXPECT_EQ(Host->TitleClicks, 1);
    EXPECT_EQ(GameMode, gmBusy);
    EXPECT_TRUE(Host->Posted.empty());
}

TEST_F(StagePlay, ScenesComeBeforeAStageUnlessSkipped)
{
    TStage& S = MakeStage();
    // Stage 3 has low nibble 2, and stage 4 has a low nibble of 0, so it shows no scene before it.
    S.VisualMap[3] = 0x12;
    S.VisualMap[4] = 0x10;
    S.StartStage(3, pmNormal, true);
    EXPECT_TRUE(Host->Visuals.empty());
    S.StartStage(4, pmNormal, false);
    EXPECT_TRUE(Host->Visuals.empty());
    S.StartStage(3, pmNormal, false);
    ASSERT_EQ(Host->Visuals.size(), 1u);
    // The scene before stage 3 is called with the stage number and the low nibble, 2.
    EXPECT_EQ(Host->Visuals[0], std::make_pair(3, 2));
    // After the stage, the scenes of its high bits with the negated stage number.
    S.EndStage(false);
    ASSERT_EQ(Host->Visuals.size(), 2u);
    EXPECT_EQ(Host->Visuals[1], std::make_pair(-3, 0x12));
}

TEST_F(StagePlay, RetryRestoresTheTotalScoreAndKeepsTheStage)
{
    TStage& S = MakeStage();
    S.TotalScore = 1000;
    S.StartStage(5, pmNormal, true);
    EXPECT_EQ(S.StartScore, 1000);
    const int32_t X = S.PlayerX, Y = S.PlayerY;
    for (uint8_t D : {dirRight, dirLeft, dirUp, dirDown})
        S.Move(TDirection(D));
    ASSERT_GT(S.StepCount, 0);
    EXPECT_LT(S.TotalScore, 1000);
    // -1 retries the current stage: the total score returns to its value at the start, and the
    // board and counters are reset.
    S.StartStage(-1, pmNormal, true);
    EXPECT_EQ(S.TotalScore, 1000);
    EXPECT_EQ(S.StageNo, 5);
    EXPECT_EQ(S.PlayMode, pmNormal);
    EXPECT_EQ(S.StepCount, 0);
    EXPECT_EQ(S.PlayerX, X);
    EXPECT_EQ(S.PlayerY, Y);
}

TEST_F(StagePlay, TestPlayWritesItsReplayAndEndsTheGame)
{
    TStage& S = TestPlay(picture::Map({"######", "#@..G#", "######"}));
    EXPECT_EQ(S.StageNo, StageFromFile);
    // A test play keeps a replay open in a temporary file while it runs.
    ASSERT_TRUE(S.ReplayOpen());
    const std::string Temp = S.ReplayStream->ReplayTempName();
    Base.Backend.ScriptMouseDown(Base.Now() + 5000, TMouseButton::mbLeft, 10, 10);
    Base.Backend.ScriptMouseUp(Base.Now() + 5010, TMouseButton::mbLeft, 10, 10);
    S.MoveRight();
    S.MoveRight();
    S.MoveRight();
    EXPECT_EQ(Host->EndGameClicks, 1);
    // At the end the temporary file is gone and the replay sits under the name ReplayFileName
    // gives for the map.
    EXPECT_FALSE(std::filesystem::exists(Temp));
    std::ifstream In(ReplayFileName(S.MapFileName), std::ios::binary);
    ASSERT_TRUE(In.good());
    const std::vector<uint8_t> Did{std::istreambuf_iterator<char>(In), {}};
    const TReplay R = DecodeReplay(Did);
    // The decoded replay holds the three moves and a trailer with the steps and score.
    EXPECT_EQ(R.Moves, (std::vector<uint8_t>{dirRight, dirRight, dirRight}));
    ASSERT_TRUE(R.HasTrailer);
    EXPECT_EQ(R.Trailer.Steps, 3);
    EXPECT_EQ(R.Trailer.Score, S.StageScore);
}

TEST_F(StagePlay, AbandonedTestPlayLeavesNoReplay)
{
    TStage& S = TestPlay(picture::Map({"######", "#@..G#", "######"}));
    const std::string Temp = S.ReplayStream->ReplayTempName();
    S.MoveRight();
    S.Abandon();
    // Abandoning sets the total to 0 and leaves neither a temporary replay nor a final one.
    EXPECT_EQ(S.TotalScore, 0);
    EXPECT_FALSE(std::filesystem::exists(Temp));
    EXPECT_FALSE(std::filesystem::exists(ReplayFileName(S.MapFileName)));
}

TEST_F(StagePlay, WalkAndPushFramesTouchTheirRectangles)
{
    TStage& S = TestPlay(picture::Map({"#######", "#.....#", "#.@1..#", "#.....#", "#######"}));
    // Player at (2, 2): L = 32, y*36 - 36 = 36.
    S.MoveUp();
    // Walking up from (2, 2) touches x 32 to 68 and y from 2 * 36 - 84 = -12, clipped to 0, down
    // to 84, once for each of 18 frames.
    EXPECT_EQ(WritesOf({32, 0, 68, 84}), 18) << "walk up: (L, y*36-84) 36x96, clipped";
    Host->Surface.Writes.clear();
    S.MoveDown();
    EXPECT_EQ(WritesOf({32, 0, 68, 96}), 18) << "walk down from (2, 1)";
    Host->Surface.Writes.clear();
    S.MoveRight();
    // A push covers the player's cell and the piece's path: from x 32, 108 wide and 48 high.
    EXPECT_EQ(WritesOf({32, 36, 140, 84}), 18) << "push right: 108x48";
    EXPECT_EQ(S.StepPose, 1);
    Host->Surface.Writes.clear();
    S.MoveLeft();
    EXPECT_EQ(WritesOf({32, 36, 104, 84}), 18) << "walk left from (3, 2): L - 36, 72x48";
    EXPECT_EQ(S.StepPose, 0);
}

TEST_F(StagePlay, CtrlMakesEveryWalkFrameOneMillisecond)
{
    TStage& S = TestPlay(picture::Map({"#######", "#@....#", "#######"}));
    uint64_t Start = Base.Now();
    S.MoveRight();
    const uint64_t Normal = Base.Now() - Start;
    EXPECT_GE(Normal, 17u * 8u + 33u + 40u);
    // Holding Ctrl makes the same walk far shorter. The flag is cleared again afterwards so later
    // tests walk at normal speed.
    FlagBoard->Configure(flKeyCtrl, true, false);
    Start = Base.Now();
    S.MoveRight();
    const uint64_t Fast = Base.Now() - Start;
    FlagBoard->Configure(flKeyCtrl, false, true);
    EXPECT_LE(Fast, 18u * 2u + 41u + 5u);
}

TEST_F(StagePlay, ExplosionRunsItsWavesThenTheTails)
{
    TStage& S = TestPlay(picture::Map({"########", "#@1.B1.#", "########"}));
    S.ClearKeyArmed = 1;
    S.MoveRight();
    // Pieces in wave 1, the bomb in wave 2: 3 wave frames, then 9 tail frames.
    EXPECT_EQ(WritesOf({0, 0, 640, 460}), 12);
    // Each wave frame also redraws the counter strip at the bottom.
    EXPECT_EQ(WritesOf({0, 448, 640, 480}), 3) << "the counters flush as each cell blows";
    EXPECT_EQ(S.StageScore, 400);
    // The clear key stays armed after the explosion.
    EXPECT_EQ(S.ClearKeyArmed, 1);
    // The player has moved to (2, 1) and every piece and the bomb are gone.
    EXPECT_EQ(picture::Show(S, 8, 3)[1], "#.@....#");
    EXPECT_TRUE(Host->MenuItems[GameMenuUndo]);
    EXPECT_FALSE(Host->MenuItems[GameMenuBackOne]);
}

TEST_F(StagePlay, KeyOpensTheExitInFiveFrames)
{
    TStage& S = TestPlay(picture::Map({"######", "#@K.E#", "######"}));
    S.MoveRight();
    // The key icon is drawn once in the status area.
    EXPECT_EQ(WritesOf({487, 446, 519, 478}), 1) << "the key icon";
    // The exit at (4, 1) has its part from x 104 and y -36, clipped to 0, and is written five
    // times.
    EXPECT_EQ(WritesOf({104, 0, 140, 48}), 5) << "exit opening at (4, 1), clipped";
    EXPECT_EQ(S.Board[blLive][CellIndex(4, 1)], ccGoal);
    EXPECT_FALSE(Host->MenuItems[GameMenuBackOne]);
}

TEST_F(StagePlay, DropSinksInEightFramesAndFadesInEight)
{
    TStage& S = TestPlay(picture::Map({"######", "#@1O.#", "######"}));
    S.MoveRight();
    // The drop at (3, 1) is written 16 times, 8 sinking and 8 fading, in x 68 to 104.
    EXPECT_EQ(WritesOf({68, 0, 104, 48}), 16);
    // After the drop the hole is floor.
    EXPECT_EQ(S.Board[blLive][CellIndex(3, 1)], ccFloor);
}

TEST_F(StagePlay, UndoAfterAnExplosionBringsBackBoardAndScores)
{
    TStage& S = TestPlay(picture::Map({"########", "#@1.B1.#", "########"}));
    S.MoveRight();
    ASSERT_EQ(S.StageScore, 400);
    S.Undo();
    EXPECT_EQ(S.StageScore, 0);
    // One undo brings back the whole row and the score from before the explosion.
    EXPECT_EQ(picture::Show(S, 8, 3)[1], "#@1.B1.#");
    // With nothing left to undo, the Undo menu item is disabled.
    EXPECT_FALSE(Host->MenuItems[GameMenuUndo]);
    const int32_t Before = Host->Repaints;
    S.Undo();
    EXPECT_EQ(Host->Repaints, Before) << "a second undo does nothing";
}

}  // namespace
