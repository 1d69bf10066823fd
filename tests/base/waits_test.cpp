/*
 * Tests the waits and the effect skip window against scripted headless input: which clicks and
 * keys end WaitTimerOrInput, DelayOrInput, WaitForInput, WaitRelease and SkipRequested, and when
 * each one ends. The flag board carries latched input from one call to the next.
 */
#include <gtest/gtest.h>
#include "base/effect_skip.h"
#include "base/timers.h"
#include "base/waits.h"
#include "platform/core/keys.h"
#include "base/headless_base.h"

namespace {

struct WaitsTest : ::testing::Test, HeadlessBase {};

TEST_F(WaitsTest, WaitTimerOrInputEndsOnTimerClickOrKey) {
    struct Case {
        bool AnyKey;
        int Input;  // 0 none, 1 left click, 2 Space, 3 Z
        bool Result;
        uint64_t End;
    } Cases[] = {
        {true, 0, false, 100}, {true, 1, true, 40},  {true, 2, true, 40},
        {false, 2, false, 100}, {false, 1, true, 40}, {false, 3, true, 100},  // Z latches, ends only on the timer
        {true, 3, true, 100},
    };
    for (const Case& C : Cases) {
        Backend.SetTime(0);
        FlagBoard->Put(flConfirm, true);  // stale latch from earlier input is cleared
        const int32_t Slot = StartTimer(100);
        if (C.Input == 1) {
            Backend.ScriptMouseDown(40, TMouseButton::mbLeft, 5, 5);
            Backend.ScriptMouseUp(45, TMouseButton::mbLeft, 5, 5);
        }
        if (C.Input == 2) Backend.ScriptKeyPress(40, VK_SPACE, 5);
        if (C.Input == 3) Backend.ScriptKeyPress(40, 'Z', 5);
        EXPECT_EQ(WaitTimerOrInput(Slot, C.AnyKey), C.Result) << C.AnyKey << " " << C.Input;
        EXPECT_EQ(Now(), C.End) << C.AnyKey << " " << C.Input;
        EXPECT_FALSE(Timers[size_t(Slot)].Busy);
        // Sleeping and handling messages delivers the pending mouse-up or key-up. Clearing the
        // board then starts the next case clean.
        Application().Sleep(10);
        Application().ProcessMessages();
        for (int32_t I = 0; I < FlagBoardSize; ++I) FlagBoard->Put(I, false);
    }
}

TEST_F(WaitsTest, WaitTimerOrInputOnIdleOrBadSlot) {
    int Messages = 0;
    Window->OnMessage = [&](uint32_t, intptr_t, intptr_t) { ++Messages; };
    Window->PostMessage(1);
    // A slot out of range gives false without handling messages. An idle slot gives false but
    // handles the posted message once, and neither moves the clock.
    EXPECT_FALSE(WaitTimerOrInput(10, true));
    EXPECT_EQ(Messages, 0);
    EXPECT_FALSE(WaitTimerOrInput(3, true));
    EXPECT_EQ(Messages, 1);
    EXPECT_EQ(Now(), 0u);
}

TEST_F(WaitsTest, DelayOrInput) {
    Backend.ScriptKeyPress(70, VK_RETURN, 5);
    // Return at 70 ends the wait early with true. With no input the full 200 ms passes, from 1000
    // to 1200, and every slot is freed afterwards.
    EXPECT_TRUE(DelayOrInput(200));
    EXPECT_EQ(Now(), 70u);
    Backend.SetTime(1000);
    EXPECT_FALSE(DelayOrInput(200));
    EXPECT_EQ(Now(), 1200u);
    for (const TTimerSlot& T : Timers) EXPECT_FALSE(T.Busy);
}

TEST_F(WaitsTest, DelayOrInputOfZeroWaitsForInputWithoutLimit) {
    Backend.ScriptKeyPress(100000, VK_ESCAPE, 5);
    EXPECT_TRUE(DelayOrInput(0));
    EXPECT_EQ(Now(), 100000u);
}

TEST_F(WaitsTest, WaitForInput) {
    Backend.ScriptMouseDown(30, TMouseButton::mbRight, 1, 1);
    Backend.ScriptMouseDown(60, TMouseButton::mbLeft, 1, 1);
    // With true, the right button at 30 ends the wait with true. With false, the right button is
    // skipped and the left button at 60 ends it with false.
    EXPECT_TRUE(WaitForInput(true));
    EXPECT_EQ(Now(), 30u);
    EXPECT_FALSE(WaitForInput(false));  // the right button does not end it
    EXPECT_EQ(Now(), 60u);
}

TEST_F(WaitsTest, WaitingForInputThatTheScriptNeverGivesStopsTheTest) {
    // The headless backend stops the process with this message, so waiting for input that was
    // never scripted cannot hang the test.
    EXPECT_DEATH(WaitForInput(false), "can never arrive");
}

TEST_F(WaitsTest, WaitForInputReturnsAtOnceWhileAKeyFlagIsSet) {
    FlagBoard->SetOn(flAnyKey);
    FlagBoard->SetOn(flConfirm);
    // When the flags are already set, the wait returns at once without moving the clock, and
    // flConfirm is cleared.
    EXPECT_FALSE(WaitForInput(true));
    EXPECT_FALSE(FlagBoard->Get(flConfirm));
    EXPECT_EQ(Now(), 0u);
}

TEST_F(WaitsTest, WaitReleaseGivesUpAfterFiveSecondsOnTheFlagItWaitsFor) {
    Backend.ScriptMouseDown(0, TMouseButton::mbLeft, 1, 1);
    Backend.ScriptMouseDown(0, TMouseButton::mbRight, 1, 1);
    Backend.ScriptMouseUp(7000, TMouseButton::mbLeft, 1, 1);
    Application().ProcessMessages();
    // The left button is released only at 7000, but the wait gives up after 5000 to 5003 ms and
    // clears flMouseLeft anyway.
    const int32_t Spent = WaitRelease(true, true, false);
    EXPECT_GE(Spent, 5000);
    EXPECT_LE(Spent, 5003);
    EXPECT_FALSE(FlagBoard->Get(flMouseLeft));
    EXPECT_TRUE(FlagBoard->Get(flMouseRight));  // never looked at
}

TEST_F(WaitsTest, WaitReleaseReturnsWhenReleased) {
    Backend.ScriptKey(0, VK_UP, true);
    Backend.ScriptKey(300, VK_UP, false);
    Application().ProcessMessages();
    ASSERT_TRUE(FlagBoard->Get(flAnyKey));
    const int32_t Spent = WaitRelease(true, true, true);
    // The key goes up at 300, so exactly 300 ms pass and flAnyKey is cleared.
    EXPECT_EQ(Spent, 300);
    EXPECT_FALSE(FlagBoard->Get(flAnyKey));
}

TEST_F(WaitsTest, SkipRequested) {
    // Only the true form sees Escape or flMouseRight. Return arriving as a scripted key event
    // makes even the false form report a skip.
    EXPECT_FALSE(SkipRequested(true));
    KeyTable().SetKey(VK_ESCAPE, true);
    EXPECT_FALSE(SkipRequested(false));
    EXPECT_TRUE(SkipRequested(true));
    KeyTable().Clear();
    Backend.ScriptKey(0, VK_RETURN, true);
    EXPECT_TRUE(SkipRequested(false));
    FlagBoard->SetOn(flMouseRight);
    KeyTable().Clear();
    EXPECT_FALSE(SkipRequested(false));
    EXPECT_TRUE(SkipRequested(true));
}

TEST_F(WaitsTest, EffectSkipWindowIsOneShot) {
    FlagBoard->SetOn(flSkipped);
    // EnableEffectSkip succeeds only while the window is closed, and only that grant clears
    // flSkipped. EndEffectSkip succeeds once per window.
    EXPECT_FALSE(EffectSkipEnabled());
    EXPECT_TRUE(EnableEffectSkip());
    EXPECT_FALSE(FlagBoard->Get(flSkipped));
    EXPECT_TRUE(EffectSkipEnabled());
    FlagBoard->SetOn(flSkipped);
    EXPECT_FALSE(EnableEffectSkip());
    EXPECT_TRUE(FlagBoard->Get(flSkipped));  // only a grant clears it
    EXPECT_TRUE(EndEffectSkip());
    EXPECT_FALSE(EndEffectSkip());
    EXPECT_FALSE(EffectSkipEnabled());
}

}  // namespace
