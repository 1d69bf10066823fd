/*
 * Tests single moves of TStageRules: walking, pushing, dropping into holes, taking the key and
 * reaching the goal. Each is drawn as a before and after picture, together with the last move's
 * outcome and the step count. Further tests cover facing, the History array of directions, the
 * boards carried in TMoveResult, a play longer than History stores, the lock after a clear, and
 * the scoring of steps and perfect clears. A blocked move counts no step and only turns the
 * player.
 */
#include <gtest/gtest.h>
#include "board_picture.h"

using namespace picture;

namespace {

struct MoveCase {
    const char* Name;
    std::vector<std::string_view> Before;
    const char* Moves;
    std::vector<std::string> After;  // player drawn as '@'
    // The outcome of the last move in Moves only.
    TMoveOutcome LastOutcome;
    int32_t Steps;
};

// A pushed piece stops at anything but floor or a hole. A piece pushed into a hole fills it and
// both vanish, and a bomb in a hole leaves floor that can be walked over. In GoalClears the second
// R comes after the clear, so it reports moEnded and counts no step.
const MoveCase MoveCases[] = {
    {"WalkRightAndDown", {"#####", "#@..#", "#...#", "#####"}, "RD", {"#####", "#...#", "#.@.#", "#####"}, moWalk, 2},
    {"BlockedByWall", {"####", "#@.#", "####"}, "U", {"####", "#@.#", "####"}, moBlocked, 0},
    {"BlockedByVoidAndHole", {"#####", "#@O #", "#####"}, "R", {"#####", "#@O #", "#####"}, moBlocked, 0},
    {"CodeWithoutRuleBlocks", {"####", "#@?#", "####"}, "R", {"####", "#@?#", "####"}, moBlocked, 0},
    {"ClosedExitIsWalkable", {"#####", "#@E.#", "#####"}, "RR", {"#####", "#.E@#", "#####"}, moWalk, 2},
    {"PushPieceOntoFloor", {"######", "#@1..#", "######"}, "R", {"######", "#.@1.#", "######"}, moPush, 1},
    {"PushBombOntoFloor", {"######", "#@B..#", "######"}, "RR", {"######", "#..@B#", "######"}, moPush, 2},
    {"PieceBlockedByPiece", {"######", "#@12.#", "######"}, "R", {"######", "#@12.#", "######"}, moBlocked, 0},
    {"PieceBlockedByExit", {"#####", "#@1E#", "#####"}, "R", {"#####", "#@1E#", "#####"}, moBlocked, 0},
    {"PieceBlockedByGoal", {"#####", "#@1G#", "#####"}, "R", {"#####", "#@1G#", "#####"}, moBlocked, 0},
    {"PieceBlockedByKey", {"#####", "#@1K#", "#####"}, "R", {"#####", "#@1K#", "#####"}, moBlocked, 0},
    {"PieceBlockedByWall", {"####", "#@1#", "####"}, "R", {"####", "#@1#", "####"}, moBlocked, 0},
    {"PieceIntoHole", {"######", "#@1O.#", "######"}, "R", {"######", "#.@..#", "######"}, moDrop, 1},
    {"BombIntoHoleThenWalkOver", {"######", "#@BO.#", "######"}, "RRR", {"######", "#...@#", "######"}, moWalk, 3},
    {"PushUpAndLeft", {"######", "#....#", "#..1.#", "#.2@.#", "######"}, "UDL", {"######", "#..1.#", "#....#", "#2@..#", "######"}, moPush, 3},
    {"PushDown", {"###", "#@#", "#1#", "#.#", "###"}, "D", {"###", "#.#", "#@#", "#1#", "###"}, moPush, 1},
    {"KeyOpensClosedExit", {"######", "#@K.E#", "######"}, "R", {"######", "#.@.G#", "######"}, moKey, 1},
    {"KeyShowsHiddenExitWall", {"######", "#@K.X#", "######"}, "R", {"######", "#.@.X#", "######"}, moKey, 1},
    {"GoalClears", {"#####", "#@G.#", "#####"}, "RR", {"#####", "#.@.#", "#####"}, moEnded, 1},
    {"KeyThenGoal", {"######", "#@KE.#", "######"}, "RR", {"######", "#..@.#", "######"}, moGoal, 2},
};

void PrintTo(const MoveCase& C, std::ostream* Os) { *Os << C.Name; }

class MoveTable : public testing::TestWithParam<MoveCase> {};

TEST_P(MoveTable, EndsAsDrawn)
{
    const MoveCase& C = GetParam();
    TStageRules S;
    Start(S, Map(C.Before));
    const TMoveResult R = Play(S, C.Moves);
    EXPECT_EQ(Show(S, int(C.After[0].size()), int(C.After.size())), C.After);
    EXPECT_EQ(R.Outcome, C.LastOutcome);
    EXPECT_EQ(S.StepCount, C.Steps);
    // History[0] holds no move, so HistoryLen is always one more than the step count.
    EXPECT_EQ(S.HistoryLen, C.Steps + 1);
}

INSTANTIATE_TEST_SUITE_P(Rules, MoveTable, testing::ValuesIn(MoveCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Moves, BlockedMoveOnlyTurnsThePlayer)
{
    TStageRules S;
    Start(S, Map({"####", "#@.#", "####"}));
    S.Move(dirRight);
    // The wall above refuses this move.
    const TMoveResult R = S.Move(dirUp);
    EXPECT_EQ(R.Outcome, moBlocked);
    // Facing follows the refused direction while PrevFacing keeps the one before. The step count
    // and history stay as the first move left them, and so does the undo offer that move made.
    EXPECT_EQ(S.Facing, fcUp);
    EXPECT_EQ(S.PrevFacing, fcRight);
    EXPECT_EQ(S.StepCount, 1);
    EXPECT_EQ(S.HistoryLen, 2);
    EXPECT_TRUE(S.UndoOffered);
}

TEST(Moves, FacingFollowsEachDirection)
{
    TStageRules S;
    Start(S, Map({"#####", "#...#", "#.@.#", "#...#", "#####"}));
    const std::pair<char, int32_t> Turns[] = {{'R', fcRight}, {'L', fcLeft}, {'U', fcUp}, {'D', fcDown}};
    for (auto [Move, Facing] : Turns) {
        Play(S, std::string(1, Move));
        EXPECT_EQ(S.Facing, Facing) << Move;
    }
}

TEST(Moves, HistoryHoldsDirectionsFromIndexOne)
{
    TStageRules S;
    Start(S, Map({"#####", "#...#", "#.@.#", "#...#", "#####"}));
    Play(S, "RLUDU");
    // Index 0 holds a placeholder 0, and the step directions start at index 1.
    EXPECT_EQ(S.History[0], 0);
    const uint8_t Expected[] = {dirRight, dirLeft, dirUp, dirDown, dirUp};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(S.History[i + 1], Expected[i]) << i;
    EXPECT_EQ(S.HistoryLen, 6);
}

TEST(Moves, ResultCarriesTheBoardsOfEachStage)
{
    TStageRules S;
    Start(S, Map({"#######", "#@1.1.#", "#######"}));
    const TMoveResult R = S.Move(dirRight);
    EXPECT_EQ(R.Outcome, moPush);
    // Object is the pushed piece, and ObjectX is where it lands, next to the other 1.
    EXPECT_EQ(R.Object, ccPiece1);
    EXPECT_EQ(R.ObjectX, 3);
    EXPECT_EQ(R.FromX, 1);
    EXPECT_EQ(R.ToX, 2);
    // The boards do not hold the player. Before is the board before the move, Stepped is after the
    // push but before the explosion, and After is once the explosion has removed both pieces.
    EXPECT_EQ(Show(R.Before, 7, 3)[1], "#.1.1.#");
    EXPECT_EQ(Show(R.Stepped, 7, 3)[1], "#..11.#");
    EXPECT_EQ(Show(R.After, 7, 3)[1], "#.....#");
    EXPECT_TRUE(R.Exploded);
}

TEST(Moves, LongPlayStopsStoringHistoryButKeepsCounting)
{
    TStageRules S;
    Start(S, Map({"####", "#@.#", "####"}));
    // 2500 RL pairs make 5000 steps, with odd steps going right and even ones left.
    for (int i = 0; i < 2500; ++i)
        Play(S, "RL");
    EXPECT_EQ(S.StepCount, 5000);
    EXPECT_EQ(S.HistoryLen, 5001);
    // HistoryLen counts all 5001 entries, while index 4093 still holds step 4093 (right) and index
    // 4094 holds step 4094 (left).
    EXPECT_EQ(S.History[4094], dirLeft);
    EXPECT_EQ(S.History[4093], dirRight);
}

TEST(Moves, NothingMovesAfterTheClear)
{
    TStageRules S;
    Start(S, Map({"#####", "#@G.#", "#####"}));
    EXPECT_EQ(S.Move(dirRight).Outcome, moGoal);
    EXPECT_TRUE(S.Cleared);
    // After the clear every move reports moEnded and leaves the player on the goal, and undo is
    // refused.
    EXPECT_EQ(S.Move(dirRight).Outcome, moEnded);
    EXPECT_EQ(S.PlayerX, 2);
    EXPECT_FALSE(S.Undo());
}

struct CostCase {
    int32_t Before, After;
};

TEST(Scores, StepCostNeverGoesBelowZero)
{
    // Each pair is the stage score before and after one step: the 5-point cost is clamped at 0, so
    // 3, 4 and 5 give 0 and 7 gives 2.
    for (CostCase C : {CostCase{3, 0}, {4, 0}, {0, 0}, {7, 2}, {5, 0}, {1000, 995}}) {
        TStageRules S;
        Start(S, Map({"####", "#@.#", "####"}));
        S.StageScore = C.Before;
        // The total starts 10 above the stage score so it can pay the full 5 without reaching 0,
        // and must end at Before + 5.
        S.TotalScore = C.Before + 10;
        S.Move(dirRight);
        EXPECT_EQ(S.StageScore, C.After) << C.Before;
        EXPECT_EQ(S.TotalScore, C.Before + 5) << C.Before;
        // PrevStageScore keeps the score from before the step.
        EXPECT_EQ(S.PrevStageScore, C.Before);
    }
}

TEST(Scores, PerfectClearEarnsTheBonus)
{
    TStageRules S;
    Start(S, Map({"######", "#@1OG#", "######"}));
    S.StageScore = 50;
    S.TotalScore = 70;
    // The first R drops the 1 into the hole, the second walks over the filled hole, and the third
    // reaches the goal.
    const TMoveResult R = Play(S, "RRR");
    EXPECT_EQ(R.Outcome, moGoal);
    EXPECT_TRUE(R.Perfect);
    EXPECT_EQ(S.Perfect, 1);
    // Three steps take 50 down to 35 before the bonus. The perfect clear adds 1000 to give 1035,
    // and the total goes 70 - 15 + 1000 = 1055.
    EXPECT_EQ(R.StageScoreAfterStep, 35);
    EXPECT_EQ(S.StageScore, 1035);
    EXPECT_EQ(S.TotalScore, 1055);
}

TEST(Scores, PieceOrBombLeftMeansNoBonus)
{
    // A piece or a bomb left anywhere on the board withholds the bonus; one step from 0 leaves 0.
    for (std::string_view Row : {"#@G.2#", "#@G.B#"}) {
        TStageRules S;
        Start(S, Map({"######", Row, "######"}));
        const TMoveResult R = S.Move(dirRight);
        EXPECT_EQ(R.Outcome, moGoal);
        EXPECT_FALSE(R.Perfect) << Row;
        EXPECT_EQ(S.StageScore, 0);
    }
}

}  // namespace
