#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"

namespace {

// Scenes wait for the player once each (the archive holds no scene pictures, so each
// shows nothing and has no text page); clicks 2 s apart tell how many were shown.
TEST(Scenes, OnlyTheScenesUpToTheFirstClearBitAreShown) {
    struct {
        int32_t Stage, Flags, Shown;
    } Cases[] = {{5, 0x05, 1}, {5, 0x03, 2}, {5, 0x00, 0}, {5, 0x10, 0}, {-5, 0x10, 1}, {-5, 0x70, 3}, {-5, 0x01, 0}};
    for (const auto& C : Cases) {
        GameFixture F;
        for (uint64_t N = 0; N < 4; ++N) {
            F.Backend.ScriptMouseDown(F.Now() + 1000 + 2000 * N, TMouseButton::mbLeft, 10, 10);
            F.Backend.ScriptMouseUp(F.Now() + 1030 + 2000 * N, TMouseButton::mbLeft, 10, 10);
        }
        F.Form->ShowVisual(C.Stage, C.Flags);
        EXPECT_EQ(F.Backend.ScriptedLeft(), size_t(2 * (4 - C.Shown))) << C.Stage << " " << C.Flags;
    }
}

} // namespace
