#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/core/keys.h"
#include "tests/game/game_fixture.h"

namespace {

struct TSelectCase {
    std::string Name;
    int32_t Start;                 // LastSelectedStage before; StageCount - N when negative
    std::vector<uint16_t> Keys;    // 300 ms apart, the first after 100 ms
    int32_t Result;                // StageCount - N when below -1
    int32_t LastAfter;
};

class StageSelectKeys : public ::testing::TestWithParam<TSelectCase> {};

// Items: 0 previous, 1 next, 2 minus five, 3 plus five, 4 OK, 5 cancel, 6 the thumbnail.
// Each run of the menu starts in mouse mode: its first arrow only shows the highlight.
TEST_P(StageSelectKeys, MovesClampAndOnlyAChoiceIsRemembered) {
    GameFixture F;
    const TSelectCase& C = GetParam();
    const int32_t Count = GameStage->StageCount;
    auto Stage = [&](int32_t N) { return N < -1 ? Count + 2 + N : N; };
    LastSelectedStage = C.Start < 0 ? Count + 1 + C.Start : C.Start;
    for (size_t N = 0; N < C.Keys.size(); ++N)
        if (C.Keys[N]) F.Press(C.Keys[N], 100 + 300 * N);
    EXPECT_EQ(F.Form->SelectStage(200, 200), Stage(C.Result));
    EXPECT_EQ(LastSelectedStage, C.LastAfter < 0 ? Count + 1 + C.LastAfter : C.LastAfter);
}

constexpr uint16_t D = VK_DOWN, R = VK_RETURN, E = VK_ESCAPE, None = 0;

INSTANTIATE_TEST_SUITE_P(
    Cases, StageSelectKeys,
    ::testing::Values(
        // From StageCount - 2, plus five stops at StageCount; there next and plus five are off.
        TSelectCase{"PlusFiveStopsAtTheLastStage", -3, {D, D, D, D, R, None, None, D, D, D, R}, -2, -1},
        // From 3, minus five stops at 0; there previous and minus five are off.
        TSelectCase{"MinusFiveStopsAtZero", 3, {D, D, D, R, None, None, D, D, D, R}, 0, 0},
        TSelectCase{"PreviousFromOneShowsZero", 1, {D, R, None, None, D, D, D, R}, 0, 0},
        // Stage 5, next to 6, then Escape: cancelled, the last choice stays.
        TSelectCase{"CancelKeepsTheLastChoice", 5, {D, D, R, None, None, D, E}, -1, 5}),
    [](const auto& Info) { return Info.param.Name; });

} // namespace
