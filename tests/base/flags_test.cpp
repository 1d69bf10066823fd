/*
 * Checks TFlag, a board of numbered on/off flags. A new board is all off and writable, indexes
 * outside it are ignored, and Configure can pin a flag so that writes fail until it is configured
 * again.
 */
#include <gtest/gtest.h>
#include "base/flags.h"

namespace {

TEST(Flags, NewBoardIsFalseAndWritable) {
    TFlag F(60);
    EXPECT_EQ(F.Count(), 60);
    for (int32_t I = 0; I < 60; ++I) {
        EXPECT_FALSE(F.Get(I));
        EXPECT_TRUE(F.SetOn(I));
        EXPECT_TRUE(F.Get(I));
        EXPECT_TRUE(F.SetOff(I));
        EXPECT_FALSE(F.Get(I));
    }
}

TEST(Flags, IndexesOutsideTheBoardChangeNothing) {
    TFlag F(60);
    // The extreme values check that no out-of-range index wraps into the board, and the loop after
    // them confirms that none of the 60 flags changed.
    for (int32_t I : {-1, 60, INT32_MIN, INT32_MAX}) {
        EXPECT_FALSE(F.Get(I));
        EXPECT_FALSE(F.SetOn(I));
        EXPECT_FALSE(F.SetOff(I));
        F.Put(I, true);
        F.Configure(I, true, false);
        EXPECT_FALSE(F.Get(I));
    }
    for (int32_t I = 0; I < 60; ++I) EXPECT_FALSE(F.Get(I));
}

TEST(Flags, PinnedFlagKeepsItsValueUntilConfiguredAgain) {
    TFlag F(60);
    // This turns the flag on and makes it refuse writes, so Put is ignored and both setters fail,
    // SetOn included, even though it would change nothing.
    F.Configure(flNoModeChange, true, false);
    F.Put(flNoModeChange, false);
    EXPECT_TRUE(F.Get(flNoModeChange));
    EXPECT_FALSE(F.SetOff(flNoModeChange));
    EXPECT_FALSE(F.SetOn(flNoModeChange));
    EXPECT_TRUE(F.Get(flNoModeChange));
    F.Configure(flNoModeChange, false, true);
    EXPECT_FALSE(F.Get(flNoModeChange));
    EXPECT_TRUE(F.SetOn(flNoModeChange));
}

}  // namespace
