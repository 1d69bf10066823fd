#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "stage/core/stage_map.h"
#include "tools/content/solver.h"
#include "tools/content/stage_text.h"

namespace {

constexpr int32_t LastTeachingStage = 11;
constexpr size_t Limit = 5000000;

std::string FileText(const std::string& Path)
{
    std::ifstream F(Path, std::ios::binary);
    std::ostringstream Text;
    Text << F.rdbuf();
    return Text.str();
}

TStageSource Stage(int32_t N)
{
    return LoadStageText(MIRVO_SOURCE_DIR "/data/stages/" + StageMapEntryName(N) + ".txt");
}

} // namespace

TEST(StageTable, TheTableInTheStagesIsTheOneTheBuildSearched)
{
    const std::string Built = FileText(MIRVO_STAGE_TABLE_PATH);
    ASSERT_NE(Built.find("| Map020 |"), std::string::npos) << Built;
    EXPECT_EQ(FileText(MIRVO_SOURCE_DIR "/data/stages/search-table.md"), Built)
        << "the stages changed: copy " MIRVO_STAGE_TABLE_PATH " to data/stages/search-table.md";
}

TEST(StageTable, NoStageClearsWithoutTheElementsItTeaches)
{
    for (int32_t N = 0; N <= 20; ++N) {
        const TStageSource S = Stage(N);
        SCOPED_TRACE(StageMapEntryName(N));
        if (N <= LastTeachingStage) {
            EXPECT_FALSE(S.Lessons.empty()) << "a teaching stage names its lesson";
        }
        for (const std::string& L : S.Lessons) {
            const TSearch R = SearchStage(S.Map, Limit, ParseBan(L));
            EXPECT_FALSE(R.Clear) << "clears without " << L << " in " << R.Clear->Moves.size() << " moves";
            EXPECT_FALSE(R.Exhausted) << L;
        }
    }
}
