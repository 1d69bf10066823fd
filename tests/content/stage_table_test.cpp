/*
 * Checks the shipped stages against the figures a search makes of them. Shipped searches
 * data/stages once with SearchStageSet, capped at Limit. Each resulting TStageFigures holds the
 * shortest clear and perfect clear, the stage source with its lessons and forced reason, and
 * dead-end and trap figures. The tests take stages in the order the set gives them, and the last
 * test relies on that order to group difficulties.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "stage/core/stage_map.h"
#include "tools/content/solver.h"
#include "tools/content/stage_table.h"
#include "tools/content/stage_text.h"

namespace {

// Serves as the search limit of every search here, including the lesson searches, which must not
// come back Exhausted.
constexpr size_t Limit = 5000000;
// From this difficulty on the perfect bonus is to cost moves.
constexpr int32_t ChoiceFrom = 2;

std::string FileText(const std::string& Path)
{
    std::ifstream F(Path, std::ios::binary);
    std::ostringstream Text;
    // An unreadable file gives an empty string, which the Map020 check then refuses.
    Text << F.rdbuf();
    return Text.str();
}

// The searches of the shipped stages, made once.
const std::vector<TStageFigures>& Shipped()
{
    // A function-local static: the search runs on first use and is shared by every test of the
    // process.
    static const std::vector<TStageFigures> Stages = SearchStageSet(MIRVO_SOURCE_DIR "/data/stages", Limit);
    return Stages;
}

size_t Steps(const std::vector<uint8_t>& Moves)
{
    // Counts only entries whose value is at most dirDown.
    return size_t(std::count_if(Moves.begin(), Moves.end(), [](uint8_t M) { return M <= dirDown; }));
}

} // namespace

TEST(StageTable, TheTableInTheStagesIsTheOneTheBuildSearched)
{
    const std::string Built = FileText(MIRVO_STAGE_TABLE_PATH);
    ASSERT_NE(Built.find("| Map020 |"), std::string::npos) << Built;
    // The built table and the checked-in copy must match byte for byte.
    EXPECT_EQ(FileText(MIRVO_SOURCE_DIR "/data/stages/search-table.md"), Built)
        << "the stages changed: copy " MIRVO_STAGE_TABLE_PATH " to data/stages/search-table.md";
}

TEST(StageTable, EveryShippedSolutionIsTheShortestClear)
{
    ASSERT_GE(Shipped().size(), 21u);
    for (const TStageFigures& S : Shipped()) {
        // A negative Perfect means no perfect clear was found; then the plain clear is the length
        // to match.
        const int32_t Shortest = S.Perfect >= 0 ? S.Perfect : S.Clear;
        EXPECT_EQ(Steps(S.Source.Solution), size_t(Shortest))
            << S.Name << ": the solution is not the shortest " << (S.Perfect >= 0 ? "perfect " : "") << "clear";
    }
}

TEST(StageTable, EveryStageTeachesLessonsThatBindAndNoStageRepeatsAnEarlierOne)
{
    std::vector<std::set<std::string>> Earlier;
    for (const TStageFigures& S : Shipped()) {
        SCOPED_TRACE(S.Name);
        EXPECT_FALSE(S.Source.Lessons.empty()) << "a stage names its lessons";
        for (const std::string& L : S.Source.Lessons) {
            // Each lesson parses to a ban, and the stage must not clear under it. The message
            // reads R.Clear only when it is evaluated, which is on failure, when a clear exists.
            const TSearch R = SearchStage(S.Source.Map, Limit, ParseBan(L));
            EXPECT_FALSE(R.Clear) << "clears without " << L << " in " << R.Clear->Moves.size() << " moves";
            EXPECT_FALSE(R.Exhausted) << L;
        }
        // A set, so the same lessons in another order still count as a repeat.
        const std::set<std::string> Ideas(S.Source.Lessons.begin(), S.Source.Lessons.end());
        EXPECT_EQ(std::find(Earlier.begin(), Earlier.end(), Ideas), Earlier.end())
            << "the lessons of an earlier stage again";
        Earlier.push_back(Ideas);
    }
}

TEST(StageTable, ThePerfectBonusCostsMovesWhereNoReasonIsGiven)
{
    size_t Offered = 0, Forced = 0;
    for (const TStageFigures& S : Shipped()) {
        // Stages below ChoiceFrom, and stages with no perfect clear, are not counted.
        if (S.Source.Map.Header.Difficulty < ChoiceFrom || S.Perfect < 0)
            continue;
        ++Offered;
        if (!S.Source.ForcedBonus.empty()) {
            ++Forced;
            EXPECT_FALSE(S.BonusIsAChoice()) << S.Name << ": a shorter clear leaves a piece after all; drop \"forced\"";
            continue;
        }
        EXPECT_TRUE(S.BonusIsAChoice()) << S.Name << ": the shortest clear (" << S.Clear
                                        << " moves) is the perfect one; make leaving a piece quicker, or give the "
                                           "reason with \"forced\"";
    }
    // At most a quarter may be forced: 3 of 12 passes, while 4 of 12 fails.
    EXPECT_LE(Forced * 4, Offered) << "the bonus is forced in more than a few stages";
}

TEST(StageTable, EachDifficultyIsHarderThanTheOneBefore)
{
    const std::vector<TBandFigures> B = Bands(Shipped());
    ASSERT_GE(B.size(), 2u);
    // Every compared figure must rise strictly from one band to the next; for fatal, only the mean
    // is compared.
    for (size_t N = 1; N < B.size(); ++N) {
        const TBandFigures &Was = B[N - 1], &Is = B[N];
        SCOPED_TRACE("difficulty " + std::to_string(Is.Difficulty) + " over " + std::to_string(Was.Difficulty));
        EXPECT_GT(Is.MedianClear, Was.MedianClear);
        EXPECT_GT(Is.MeanClear, Was.MeanClear);
        EXPECT_GT(Is.MedianDead, Was.MedianDead);
        EXPECT_GT(Is.MeanDead, Was.MeanDead);
        EXPECT_GT(Is.MedianTraps, Was.MedianTraps);
        EXPECT_GT(Is.MeanTraps, Was.MeanTraps);
        EXPECT_GT(Is.MeanFatal, Was.MeanFatal);
    }
}

TEST(StageTable, NoDifficultyOpensWithItsHardestStage)
{
    const std::vector<TStageFigures>& S = Shipped();
    // Walks runs of neighbouring stages with one difficulty, and End becomes the next run's First.
    for (size_t First = 0, End = 0; First < S.size(); First = End) {
        const int32_t Difficulty = S[First].Source.Map.Header.Difficulty;
        bool Eased = false;
        for (End = First + 1; End < S.size() && S[End].Source.Map.Header.Difficulty == Difficulty; ++End)
            Eased = Eased || S[End].DeadShare() > S[First].DeadShare() || S[End].Traps > S[First].Traps;
        if (End - First > 1) {
            EXPECT_TRUE(Eased) << S[First].Name << " opens difficulty " << Difficulty
                               << " with the most dead ends and trap steps; put a gentler stage of it first";
        }
    }
}
