/*
 * Tests the slot timers and waits against the headless backend's scripted clock, where Sleep and
 * every wait move virtual time forward. It covers running out of slots, the shortest length tied
 * to TimerPeriod, behaviour across 32-bit tick wrap, and whether a wait handles pending messages
 * and events.
 */
#include <gtest/gtest.h>
#include <vector>
#include "base/timers.h"
#include "base/waits.h"
#include "platform/core/keys.h"
#include "platform/core/window_timer.h"
#include "base/headless_base.h"

namespace {

struct TimersTest : ::testing::Test, HeadlessBase {};

TEST_F(TimersTest, NineSlotsAreHandedOutThenNone) {
    // Slots 0 to 8 are handed out and a tenth request gets -1. Timers[9] exists but is never busy.
    for (int32_t I = 0; I < 9; ++I) EXPECT_EQ(StartTimer(1000), I);
    EXPECT_EQ(StartTimer(1000), -1);
    EXPECT_FALSE(Timers[9].Busy);
    // Slot -1 and slot 9 are rejected. Delay fails when no slot is free, and no time passes.
    EXPECT_FALSE(WaitTimer(-1, true));
    EXPECT_FALSE(TimerRunning(-1));
    EXPECT_FALSE(StopTimer(-1));
    EXPECT_FALSE(StopTimer(9));
    EXPECT_FALSE(Delay(1000, true));
    EXPECT_EQ(Now(), 0u);
    // A freed slot is handed out again at once.
    EXPECT_TRUE(StopTimer(4));
    // Stopping a slot that is already free reports false.
    EXPECT_FALSE(StopTimer(4));
    EXPECT_EQ(StartTimer(1000), 4);
}

TEST_F(TimersTest, ZeroLengthTimerEndsAtOnceButWaitSeesTheTickMove) {
    const int32_t Slot = StartTimer(0);
    // Once TimerRunning has seen a zero-length timer end, its slot is no longer busy.
    EXPECT_FALSE(TimerRunning(Slot));
    EXPECT_FALSE(Timers[size_t(Slot)].Busy);
    const int32_t Again = StartTimer(0);
    // WaitTimer still sleeps until the tick is past the finish, so the clock moves from 0 to 1,
    // and then it frees the slot.
    EXPECT_TRUE(WaitTimer(Again, false));
    EXPECT_EQ(Now(), 1u);
    EXPECT_FALSE(WaitTimer(Again, false));  // already freed
}

TEST_F(TimersTest, ShortRequestsAreTimedOnlyWithAFineTimer) {
    struct Case {
        int32_t Period, Ms, Length;
    } Cases[] = {{-1, 29, 0}, {-1, 30, 30}, {1, 1, 1}, {1, 29, 29}, {1, -5, 0}, {16, 15, 0}, {16, 16, 16}};
    for (const Case& C : Cases) {
        TimerPeriod = C.Period;
        Backend.SetTime(1000);
        const int32_t Slot = StartTimer(C.Ms);
        EXPECT_EQ(Timers[size_t(Slot)].Start, 1000);
        EXPECT_EQ(Timers[size_t(Slot)].Finish, 1000 + C.Length) << C.Period << " " << C.Ms;
        StopTimer(Slot);
    }
}

// What the timers and waits do from a start tick: results, and the milliseconds each took.
std::vector<int64_t> WaitsFrom(HeadlessBase& B, uint64_t Start) {
    for (int32_t I = 0; I < FlagBoardSize; ++I) FlagBoard->Put(I, false);
    B.Backend.SetTime(Start);
    std::vector<int64_t> Seen;
    uint64_t From = Start;
    auto Took = [&] {
        Seen.push_back(int64_t(B.Now() - From));
        From = B.Now();
    };
    const int32_t Slot = StartTimer(1000);
    Seen.push_back(TimerRunning(Slot));
    Application().Sleep(999);
    Seen.push_back(TimerRunning(Slot));
    Application().Sleep(1);
    Seen.push_back(TimerRunning(Slot));
    Took();
    Seen.push_back(Delay(250, true));
    Took();
    Seen.push_back(DelayOrInput(300));
    Took();
    B.Backend.ScriptKeyPress(B.Now() + 120, VK_RETURN, 5);
    Seen.push_back(DelayOrInput(300));
    Took();
    for (const uint64_t Hold : {300, 7000}) {
        B.Backend.ScriptMouseDown(B.Now(), TMouseButton::mbLeft, 1, 1);
        B.Backend.ScriptMouseUp(B.Now() + Hold, TMouseButton::mbLeft, 1, 1);
        HandleMessages();
        // From is reset after handling the press, so the duration measures only WaitRelease.
        From = B.Now();
        Seen.push_back(WaitRelease(true, false, false));
        Seen.push_back(FlagBoard->Get(flMouseLeft));
        Took();
        // Sleeping out the hold and handling the release makes the next round start with the
        // button up.
        Application().Sleep(uint32_t(Hold));
        HandleMessages();
    }
    return Seen;
}

TEST_F(TimersTest, TimersAndWaitsBehaveTheSameAtAnyUptime) {
    const std::vector<int64_t> AtStart = WaitsFrom(*this, 0);
    EXPECT_EQ(AtStart, (std::vector<int64_t>{1, 1, 0, 1000, 1, 251, 0, 300, 1, 120, 300, 0, 300, 5002, 0, 5002}));
    // Starts just below 2^31 and 2^32 and just past 2^32 must give exactly the same list as a
    // start at 0.
    for (const uint64_t Start : {0x7FFFFFFFull - 400, 0x80000000ull, 0xFFFFFFFFull - 400, 0x100000000ull + 7}) {
        SCOPED_TRACE(Start);
        EXPECT_EQ(WaitsFrom(*this, Start), AtStart);
    }
    // The stored ticks keep 32 bits and wrap.
    Backend.SetTime(0x7FFFFF00);
    const int32_t Slot = StartTimer(1000);
    EXPECT_EQ(Timers[size_t(Slot)].Start, 0x7FFFFF00);
    // 0x7FFFFF00 + 1000 = 0x800002E8, which is negative as int32, yet the timer still counts as
    // running.
    EXPECT_EQ(Timers[size_t(Slot)].Finish, int32_t(0x800002E8));
    EXPECT_TRUE(TimerRunning(Slot));
}

TEST_F(TimersTest, WaitTimerSleepsUntilPastTheFinishAndPumpsOnlyWhenAsked) {
    int Messages = 0;
    Window->OnMessage = [&](uint32_t, intptr_t, intptr_t) { ++Messages; };
    const int32_t Slot = StartTimer(100);
    Window->PostMessage(1);
    // A wait that does not pump leaves the posted message unhandled and ends at tick 101, one past
    // the finish at 100.
    EXPECT_TRUE(WaitTimer(Slot, false));
    EXPECT_EQ(Now(), 101u);
    EXPECT_EQ(Messages, 0);
    EXPECT_FALSE(Timers[size_t(Slot)].Busy);
    // A pumping Delay handles the message. It takes 51 ticks, so the clock ends at 101 + 51 = 152.
    EXPECT_TRUE(Delay(50, true));
    EXPECT_EQ(Now(), 152u);
    EXPECT_EQ(Messages, 1);
}

TEST_F(TimersTest, PumpingWaitHandlesEachEventWhenItArrives) {
    std::vector<uint64_t> Keys, Ticks;
    Window->OnKeyDown = [&](uint16_t, TShiftState) { Keys.push_back(Now()); };
    TWindowTimer Anim(25);
    Anim.OnTimer = [&] { Ticks.push_back(Now()); };
    Anim.SetEnabled(true);
    Backend.ScriptKey(40, 'A', true);
    Backend.ScriptKey(70, 'B', true);
    EXPECT_TRUE(Delay(100, true));
    EXPECT_EQ(Now(), 101u);
    EXPECT_EQ(Keys, (std::vector<uint64_t>{40, 70}));
    // The 25 ms animation timer fires at 25, 50, 75 and 100, and the keys are handled at their
    // scripted ticks, 40 and 70.
    EXPECT_EQ(Ticks, (std::vector<uint64_t>{25, 50, 75, 100}));
    // Without pumping nothing is handled, and the wait ends all the same.
    Backend.ScriptKey(120, 'C', true);
    EXPECT_TRUE(Delay(100, false));
    EXPECT_EQ(Now(), 202u);
    EXPECT_EQ(Keys.size(), 2u);
    EXPECT_EQ(Ticks.size(), 4u);
}

// The key at tick 10 posts a message. Its handler starts a 30 ms timer inside the outer wait and
// gets slot 1, while the outer wait keeps slot 0 and still ends at 101.
TEST_F(TimersTest, NestedWaitsUseSlotsOfTheirOwn) {
    int32_t Inner = -2;
    Window->OnMessage = [&](uint32_t, intptr_t, intptr_t) {
        Inner = StartTimer(30);
        WaitTimer(Inner, true);
    };
    const int32_t Outer = StartTimer(100);
    Backend.ScriptKey(10, 'A', true);
    Window->OnKeyDown = [&](uint16_t, TShiftState) { Window->PostMessage(1); };
    EXPECT_TRUE(WaitTimer(Outer, true));
    EXPECT_EQ(Outer, 0);
    EXPECT_EQ(Inner, 1);
    EXPECT_EQ(Now(), 101u);
}

}  // namespace
