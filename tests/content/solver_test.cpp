#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/content/solver.h"
#include "tools/content/stage_text.h"

namespace {

const std::string Header = "title T\ndifficulty 0\ncentre yes\nperfect yes\nauthor A\nsolution\n";

TStageMap Stage(const std::string& Map) { return ParseStageText(Header + "map\n" + Map, "t").Map; }

} // namespace

TEST(ContentSolver, FindsTheShortestClearThroughTheRules)
{
    // The pair must go before the key can be reached; the exit is back at the start.
    TSearch R = SearchStage(Stage(" #######\n #E@2.2#\n #.##k.#\n #######\n"), 10000);
    ASSERT_TRUE(R.Clear);
    ASSERT_TRUE(R.Perfect);
    EXPECT_FALSE(R.Exhausted);
    EXPECT_EQ(R.Clear->Moves, (std::vector<uint8_t>{dirRight, dirRight, dirDown, dirUp, dirLeft, dirLeft, dirLeft}));
    EXPECT_EQ(R.Perfect->Moves, R.Clear->Moves);
    EXPECT_GT(R.Clear->Positions, 0u);
    EXPECT_EQ(R.Positions, R.Perfect->Positions);
}

TEST(ContentSolver, ThePerfectClearIsSearchedOnPastAShorterClear)
{
    // Straight on to the exit leaves the piece; the perfect clear fetches it into the hole first.
    TSearch R = SearchStage(Stage(" #######\n #@k..E#\n #..1o.#\n #.....#\n #######\n"), 10000);
    ASSERT_TRUE(R.Clear);
    ASSERT_TRUE(R.Perfect);
    EXPECT_EQ(R.Clear->Moves, (std::vector<uint8_t>{dirRight, dirRight, dirRight, dirRight}));
    EXPECT_GT(R.Perfect->Moves.size(), R.Clear->Moves.size());
    EXPECT_GT(R.Perfect->Positions, R.Clear->Positions);
}

TEST(ContentSolver, AnUnsolvableStageIsSearchedToTheEndAndAHugeSearchStops)
{
    TSearch Shut = SearchStage(Stage(" #####\n #@#E#\n #k###\n #####\n"), 10000);
    EXPECT_FALSE(Shut.Clear);
    EXPECT_FALSE(Shut.Exhausted);
    EXPECT_EQ(Shut.Positions, 3u);  // the start and the key
    // A piece in a corner stays: a clear, and no perfect clear after every position.
    TSearch Stuck = SearchStage(Stage(" ######\n #1@kE#\n ######\n"), 10000);
    EXPECT_TRUE(Stuck.Clear);
    EXPECT_FALSE(Stuck.Perfect);
    EXPECT_FALSE(Stuck.Exhausted);
    TSearch Open = SearchStage(Stage(" ##########\n #@.1.2.3.#\n #.4.5.1.2#\n #........#\n"
                                     " #..3.4.5k#\n #E.......#\n ##########\n"),
                               50);
    EXPECT_FALSE(Open.Perfect);
    EXPECT_TRUE(Open.Exhausted);
    EXPECT_GT(Open.Positions, 50u);
}

TEST(ContentSolver, ASurveyCountsThePositionsWithNoClearLeftAndTheTrapsOnTheWay)
{
    // The piece must drop into the hole before the exit; pushed left or right it
    // sticks for good: 4 positions before the key, 5 after it on each side, though
    // the left side needs the key first (the 4 without it cannot be reached).
    const TStageMap Hole = Stage(" #####\n #@.k#\n #.1.#\n ##o##\n  #E#\n  ###\n");
    const std::vector<uint8_t> Shortest = {dirRight, dirRight, dirLeft, dirDown, dirDown, dirDown};
    TSurvey Direct = SurveyStage(Hole, Shortest, 1000);
    EXPECT_EQ(Direct.Positions, 36u);
    EXPECT_EQ(Direct.Dead, 14u);
    EXPECT_FALSE(Direct.ImperfectClear);
    EXPECT_FALSE(Direct.Exhausted);
    EXPECT_TRUE(Direct.Traps.empty());
    EXPECT_EQ(Direct.FatalMoves, 0);
    // Down first stands beside the piece, where a push to the right loses; a pause is no step.
    const std::vector<uint8_t> Detour = {dirDown, dirPause, dirUp,   dirRight, dirRight,
                                         dirLeft, dirDown,  dirDown, dirDown};
    TSurvey Round = SurveyStage(Hole, Detour, 1000);
    EXPECT_EQ(Round.Traps, std::vector<int32_t>{2});
    EXPECT_EQ(Round.FatalMoves, 1);
    EXPECT_EQ(Round.PerfectTraps, std::vector<int32_t>{2});
    // Straight to the exit leaves the piece; pushing it down from beside the key
    // loses only the perfect clear.
    const TStageMap Spare = Stage(" #######\n #@k..E#\n #..1o.#\n #.....#\n #######\n");
    TSurvey Walk = SurveyStage(Spare, {dirRight, dirRight, dirRight, dirRight}, 1000);
    EXPECT_TRUE(Walk.ImperfectClear);
    EXPECT_EQ(Walk.Dead, 0u);
    EXPECT_TRUE(Walk.Traps.empty());
    EXPECT_EQ(Walk.PerfectTraps, std::vector<int32_t>{3});
    EXPECT_TRUE(SurveyStage(Spare, {}, 20).Exhausted);
}

TEST(ContentSolver, ABanTakesAwayTheMovesOfOneElement)
{
    struct TCase {
        const char* Map;
        const char* Needed;  // bans that leave no clear
        const char* Spare;   // a ban that leaves one
    };
    const TCase Cases[] = {
        {" #######\n #@k.E.#\n #######\n", "key", "drop"},
        {" ######\n #@1o.#\n ##.#.#\n #k..E#\n ######\n", "drop", "match"},
        {" #########\n #@.2.2.k#\n ###.#####\n   #E#\n   ###\n", "match", "middle"},
        {" ########\n #@3.%3k#\n ######E#\n ########\n", "middle", "bomb"},
        {" #######\n #@3.*3#\n ####B##\n    #k#\n    #E#\n    ###\n", "bomb", "chain"},
        {" #######\n #@3.*3#\n ####*##\n    #B#\n    #k#\n    #E#\n    ###\n", "chain", "drop"},
        {" #######\n #@3.*3#\n ####B##\n    #k#\n    #E#\n    ###\n", "blast:B", "blast:H"},
        {" #######\n #@3.*3#\n ####y##\n    #k#\n    #E#\n    ###\n", "blast:xy", "blast:%"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Map);
        const TStageMap M = Stage(C.Map);
        TSearch Free = SearchStage(M, 100000);
        EXPECT_TRUE(Free.Clear);
        TSearch Without = SearchStage(M, 100000, ParseBan(C.Needed));
        EXPECT_FALSE(Without.Clear) << C.Needed;
        EXPECT_FALSE(Without.Exhausted);
        EXPECT_TRUE(SearchStage(M, 100000, ParseBan(C.Spare)).Clear) << C.Spare;
    }
}

TEST(ContentSolver, BanWordsAreCheckedAsTheyAreRead)
{
    TBan B = ParseBan("drop blast:HK chain");
    EXPECT_TRUE(B.Drop);
    EXPECT_FALSE(B.Key);
    EXPECT_EQ(B.Chain, 2);
    EXPECT_EQ(B.Blast, (std::vector<uint8_t>{ccHardBlock, ccKeyBlock}));
    EXPECT_THROW(ParseBan("jump"), std::runtime_error);
    EXPECT_THROW(ParseBan("blast:#"), std::runtime_error);
    EXPECT_THROW(ParseBan("blast:"), std::runtime_error);
}
