#include <gtest/gtest.h>

#include <filesystem>

#include "tools/content/solver.h"
#include "tools/content/stage_text.h"

namespace {

const std::string Header = "title T\ndifficulty 0\ncentre yes\nperfect yes\nauthor A\nsolution\n";

} // namespace

TEST(ContentSolver, FindsTheShortestClearThroughTheRules)
{
    // The pair must go before the key can be reached; the exit is back at the start.
    TStageSource S = ParseStageText(Header + "map\n #######\n #E@2.2#\n #.##k.#\n #######\n", "t");
    bool Exhausted = true;
    auto Moves = SolveStage(S.Map, true, 10000, Exhausted);
    ASSERT_TRUE(Moves);
    EXPECT_FALSE(Exhausted);
    EXPECT_EQ(*Moves, (std::vector<uint8_t>{dirRight, dirRight, dirDown, dirUp, dirLeft, dirLeft, dirLeft}));
}

TEST(ContentSolver, AnUnsolvableStageHasNoSolutionAndAHugeSearchStops)
{
    TStageSource Shut = ParseStageText(Header + "map\n #####\n #@#E#\n #k###\n #####\n", "t");
    bool Exhausted = true;
    EXPECT_FALSE(SolveStage(Shut.Map, false, 10000, Exhausted));
    EXPECT_FALSE(Exhausted);
    TStageSource Open = ParseStageText(Header + "map\n ##########\n #@.1.2.3.#\n #.4.5.1.2#\n #........#\n"
                                                " #..3.4.5k#\n #E.......#\n ##########\n", "t");
    EXPECT_FALSE(SolveStage(Open.Map, true, 50, Exhausted));
    EXPECT_TRUE(Exhausted);
}

TEST(ContentSolver, StagesMarkedWithoutAPerfectClearHaveNone)
{
    int Marked = 0;
    for (const auto& F : std::filesystem::directory_iterator(MIRVO_SOURCE_DIR "/data/stages")) {
        TStageSource S = LoadStageText(F.path().string());
        if (S.Perfect)
            continue;
        SCOPED_TRACE(F.path().filename().string());
        ++Marked;
        bool Exhausted = true;
        EXPECT_FALSE(SolveStage(S.Map, true, 1000000, Exhausted)) << "the map allows a perfect clear after all";
        EXPECT_FALSE(Exhausted);
    }
    EXPECT_GT(Marked, 0);
}
