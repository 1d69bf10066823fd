/*
 * Checks the explosion rules of TStageRules through board pictures. Each table case starts a map,
 * plays the moves, and compares the final board, the stage score and the explosion's wave and
 * chain counts. Cells are scored by the wave that reaches them: WavePoints gives 100 for the first
 * wave, 200 for the second and 399 for the third. Each step first takes 5 points, never going
 * below 0. Further tests read the wave numbers in BlastGrid, check hard blocks that need two
 * explosions, and follow hidden exits and exit walls through the key and a blast.
 */
#include <gtest/gtest.h>
#include "board_picture.h"
#include "stage/core/blast.h"

using namespace picture;

namespace {

struct BlastCase {
    const char* Name;
    std::vector<std::string_view> Before;
    const char* Moves;
    std::vector<std::string> After;  // player drawn as '@'
    int32_t StageScore;              // the stage starts at 0; each step costs 5 first
    int32_t Waves, Chain;
};

// Two matching pieces side by side explode at wave 1 for 100 each, so one step from 0 ends at 200.
// A breakable wall or another piece between two matches explodes at wave 2 for a further 200. Hard
// blocks, plain blocks and bomb-only blocks cannot be that middle. In ThirdInLineSurvives only the
// touching pair goes and the third piece stays.
const BlastCase BlastCases[] = {
    {"AdjacentPair", {"#######", "#@1.1.#", "#######"}, "R", {"#######", "#.@...#", "#######"}, 200, 3, 0},
    {"AdjacentBelow", {"#####", "#@1.#", "#..1#", "#####"}, "R", {"#####", "#.@.#", "#...#", "#####"}, 200, 3, 0},
    {"DifferentPiecesStay", {"#######", "#@1.2.#", "#######"}, "R", {"#######", "#.@12.#", "#######"}, 0, 0, 0},
    {"SandwichBreakWall", {"#######", "#@1.w1#", "#######"}, "R", {"#######", "#.@...#", "#######"}, 400, 3, 0},
    {"SandwichOtherPiece", {"#######", "#@1.21#", "#######"}, "R", {"#######", "#.@...#", "#######"}, 400, 3, 0},
    {"HardBlockIsNoMiddle", {"#######", "#@1.H1#", "#######"}, "R", {"#######", "#.@1H1#", "#######"}, 0, 0, 0},
    {"BlockIsNoMiddle", {"#######", "#@1.b1#", "#######"}, "R", {"#######", "#.@1b1#", "#######"}, 0, 0, 0},
    {"ThirdInLineSurvives", {"########", "#@1.11.#", "########"}, "R", {"########", "#.@..1.#", "########"}, 200, 3, 0},
    // pieces 100 each, the bomb 200, its other neighbours 399 each
    {"BombCarriesOn", {"#######", "#...w.#", "#@1.B1#", "#...w.#", "#######"}, "R",
     {"#######", "#.....#", "#.@...#", "#.....#", "#######"}, 1198, 4, 1},
    // a second bomb among the third wave carries on into a fourth (576 a cell)
    {"BombChain", {"#######", "#..mBn#", "#@1.B1#", "#...w.#", "#######"}, "R",
     {"#######", "#.....#", "#.@...#", "#.....#", "#######"}, 100 + 100 + 200 + 2 * 399 + 2 * 576, 5, 2},
    {"BombOnlyBlocksNeedABomb", {"#######", "#@1.m1#", "#######"}, "R", {"#######", "#.@1m1#", "#######"}, 0, 0, 0},
    {"BlastTurnsBlocksIntoWhatTheyHold", {"#######", "#...k.#", "#@1.B1#", "#...h.#", "#######"}, "R",
     {"#######", "#...K.#", "#.@...#", "#...O.#", "#######"}, 1198, 4, 1},
    // two bombs of one explosion touch the hard block; it is marked once
    {"HardBlockTakesOneMarkPerExplosion",
     {"#######", "###@###", "###1###", "###.B1#", "###BH##", "###1###", "#######"}, "D",
     {"#######", "###.###", "###@###", "###...#", "###.b##", "###.###", "#######"}, 300 + 400 + 399, 4, 1},
    {"CodeWithoutRuleSurvives", {"#######", "#...?.#", "#@1.B1#", "#######"}, "R",
     {"#######", "#...?.#", "#.@...#", "#######"}, 100 + 100 + 200, 3, 0},
    {"PushedBombStartsNothing", {"#######", "#@B.1.#", "#..1..#", "#######"}, "R",
     {"#######", "#.@B1.#", "#..1..#", "#######"}, 0, 0, 0},
};

// Lets gtest name a failing case by its Name instead of printing its bytes.
void PrintTo(const BlastCase& C, std::ostream* Os) { *Os << C.Name; }

class BlastTable : public testing::TestWithParam<BlastCase> {};

TEST_P(BlastTable, EndsAsDrawn)
{
    const BlastCase& C = GetParam();
    TStageRules S;
    Start(S, Map(C.Before));
    const TMoveResult R = Play(S, C.Moves);
    // Show draws the board at the size of the expected picture, so After's first row sets the
    // width.
    EXPECT_EQ(Show(S, int(C.After[0].size()), int(C.After.size())), C.After);
    EXPECT_EQ(S.StageScore, C.StageScore);
    // A case with Waves 0 expects no explosion at all.
    EXPECT_EQ(R.Exploded, C.Waves != 0);
    if (R.Exploded) {
        EXPECT_EQ(R.Explosion.Waves, C.Waves);
        EXPECT_EQ(R.Explosion.Chain, C.Chain);
        // Total equals the whole stage score because each case starts at 0 and explodes on its
        // first step, where the step cost is clamped to 0 before the points are added.
        EXPECT_EQ(R.Explosion.Total, C.StageScore);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, BlastTable, testing::ValuesIn(BlastCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Explosion, WavePointsFollowTheFormula)
{
    // Waves 1 to 3 give the scores used in the table above, and wave 4 gives the 576 of BombChain.
    const std::pair<int32_t, int32_t> Points[] = {{1, 100}, {2, 200}, {3, 399}, {4, 576}, {5, 775}, {6, 996}, {7, 1239}};
    for (auto [Wave, Value] : Points)
        EXPECT_EQ(WavePoints(Wave), Value) << Wave;
}

TEST(Explosion, GridHoldsTheWaves)
{
    TStageRules S;
    Start(S, Map({"#######", "#...w.#", "#@1.B1#", "#...w.#", "#######"}));
    // The pushed 1 at (3,2) and the 1 at (5,2) are wave 1, the bomb between them is wave 2, and
    // the bomb's wall neighbours are wave 3; a cell the blast never reaches keeps 0.
    S.Move(dirRight);
    auto Wave = [&](int X, int Y) { return S.BlastGrid[CellIndex(X, Y)]; };
    EXPECT_EQ(Wave(3, 2), 1);
    EXPECT_EQ(Wave(5, 2), 1);
    EXPECT_EQ(Wave(4, 2), 2);
    EXPECT_EQ(Wave(4, 1), 3);
    EXPECT_EQ(Wave(4, 3), 3);
    EXPECT_EQ(Wave(3, 1), 0);
}

TEST(Explosion, StepCostComesBeforeThePoints)
{
    TStageRules S;
    Start(S, Map({"#######", "#@1.1.#", "#######"}));
    // With 3 points the step cost can take only 3, so StageScoreAfterStep is 0 before the
    // explosion's 200; the total, also 3, drops to 0 rather than below.
    S.StageScore = 3;
    S.TotalScore = 3;
    const TMoveResult R = S.Move(dirRight);
    EXPECT_EQ(R.StageScoreAfterStep, 0);
    EXPECT_EQ(S.StageScore, 200);
    EXPECT_EQ(S.TotalScore, 200);
}

TEST(Explosion, HardBlockFallsToTwoExplosions)
{
    TStageRules S;
    Start(S, Map({"#######", "#.....#", "#@1.B1#", "#...H.#", "#.2.B2#", "#######"}));
    S.Move(dirRight);
    // The first explosion reaches the hard block at wave 3 and only turns it into a plain block:
    // 100 + 100 + 200 + 399 = 799.
    EXPECT_EQ(S.Board[blLive][CellIndex(4, 3)], ccBlock);
    EXPECT_EQ(S.StageScore, 799);
    // L, D, D, R walks round and pushes the 2 beside the lower bomb; the four steps cost 20, and
    // the second explosion clears the block for another 799.
    Play(S, "LDDR");
    EXPECT_EQ(S.Board[blLive][CellIndex(4, 3)], ccFloor);
    EXPECT_EQ(S.StageScore, 799 - 20 + 799);
}

TEST(Explosion, HiddenExitShowsWhenBlastedBeforeTheKey)
{
    TStageRules S;
    Start(S, Map({"#######", "#.....#", "#@1.B1#", "#...X.#", "#K....#", "#######"}));
    EXPECT_EQ(S.Board[blLive][CellIndex(4, 3)], ccBreakWall);
    const TMoveResult R = S.Move(dirRight);
    ASSERT_TRUE(R.Exploded);
    // Blasting shows the exit wall hidden under the breakable wall, and Stepped still shows the
    // breakable wall. With no key taken, the live cell becomes a closed exit.
    EXPECT_EQ(R.Explosion.Blasting[CellIndex(4, 3)], ccExitWall);
    EXPECT_EQ(R.Stepped[CellIndex(4, 3)], ccBreakWall);
    EXPECT_EQ(S.Board[blLive][CellIndex(4, 3)], ccExit);
}

TEST(Explosion, ExitWallOpensIntoTheGoalAfterTheKey)
{
    TStageRules S;
    Start(S, Map({"#######", "#K....#", "#@1.B1#", "#...X.#", "#######"}));
    // U takes the key at (1,1) and D returns to the start; the hidden wall at (4,3) now shows as
    // an exit wall.
    Play(S, "UD");
    EXPECT_EQ(S.KeyTaken, 1);
    EXPECT_EQ(S.Board[blLive][CellIndex(4, 3)], ccExitWall);
    S.Move(dirRight);
    // Blasted after the key has been taken, the exit wall becomes the goal at once.
    EXPECT_EQ(S.Board[blLive][CellIndex(4, 3)], ccGoal);
}

TEST(Explosion, TinyMapShowsItsExitWallFromTheStart)
{
    TStageRules S;
    // Under dfTiny the exit wall shows from the start, and ExitX already holds its column.
    Start(S, Map({"#####", "#@.X#", "#####"}, dfTiny));
    EXPECT_EQ(S.Board[blLive][CellIndex(3, 1)], ccExitWall);
    EXPECT_EQ(S.ExitX, 3);
}

}  // namespace
