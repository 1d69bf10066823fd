/*
 * Checks the application's message pump, idle loop, window timers, key table, key and mouse
 * dispatch, painting and message boxes against a headless backend. The backend's clock is virtual:
 * it moves only through Sleep, WaitInput, Run's blocking or SetTime. Its input is scripted with a
 * millisecond time and becomes deliverable once the clock reaches that time, so many tests Sleep
 * before they pump. ProcessMessages drains what is due. Run adds the idle handler and loops until
 * Terminate, or until nothing more can arrive. Each test gets a fresh fixture with its own
 * session, backend and window.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "platform/core/application.h"
#include "platform/core/keys.h"
#include "platform/core/message_box.h"
#include "platform/core/window.h"
#include "platform/core/window_timer.h"
#include "platform/headless/headless_session.h"
#include "platform/headless/headless_window.h"

namespace {

struct ApplicationTest : ::testing::Test {
    // Session is declared first so it is built before Backend binds to it and Window is created
    // from it, since members initialise in declaration order.
    THeadlessSession Session;
    THeadlessPlatform& Backend = Session.Backend;
    // Every test starts with this 640 by 480 window, so x 700 in the mouse test lies outside its
    // client area.
    std::unique_ptr<TWindow> Window = Backend.CreateWindow("test", 640, 480);
    std::vector<std::string> Log;

    // Makes each message, key press, key release and paint append a line to Log, so a test can
    // compare the dispatch order as one vector; keys show as numbers, e.g. 'A' as "down 65".
    void LogEverything() {
        Window->OnMessage = [this](uint32_t Msg, intptr_t, intptr_t) { Log.push_back("msg " + std::to_string(Msg)); };
        Window->OnKeyDown = [this](uint16_t Key, TShiftState) { Log.push_back("down " + std::to_string(Key)); };
        Window->OnKeyUp = [this](uint16_t Key, TShiftState) { Log.push_back("up " + std::to_string(Key)); };
        Window->OnPaint = [this] { Log.push_back("paint"); };
    }

    // Runs with an idle handler that always says done, until a space key pressed at Ms ends
    // the run; gives back how often the handler ran.
    int RunIdleDoneUntilSpaceAt(uint64_t Ms) {
        int IdleCalls = 0;
        Application().OnIdle = [&](bool& Done) {
            ++IdleCalls;
            Done = true;
        };
        // Any key press ends Run, so the space scripted at Ms is the one event that stops the
        // loop.
        Window->OnKeyDown = [](uint16_t, TShiftState) { Application().Terminate(); };
        Backend.ScriptKey(Ms, VK_SPACE, true);
        Application().Run();
        return IdleCalls;
    }
};

TEST_F(ApplicationTest, PumpTakesPostedThenInputThenPaintThenTimer) {
    LogEverything();
    // Interval 10, with the clock set to 10 below, makes the timer due in this same pump.
    TWindowTimer Timer(10);
    Timer.OnTimer = [this] { Log.push_back("timer"); };
    Timer.SetEnabled(true);
    Backend.ScriptKey(0, 'A', true);
    Backend.ScriptKey(0, 'B', true);
    Backend.SetTime(10);
    Window->Invalidate();
    // Posted after the keys were scripted yet logged first: posted messages are taken before
    // input.
    Window->PostMessage(3024);
    // A message posted by an input handler goes before the next input event.
    Window->OnKeyDown = [this](uint16_t Key, TShiftState) {
        Log.push_back("down " + std::to_string(Key));
        if (Key == 'A') Window->PostMessage(3025);
    };
    // One pump yields, in order, posted messages, input events, the paint from Invalidate, then
    // the timer tick.
    Application().ProcessMessages();
    EXPECT_EQ(Log, (std::vector<std::string>{"msg 3024", "down 65", "msg 3025", "down 66", "paint", "timer"}));
}

TEST_F(ApplicationTest, TimerTicksOnlyWhenPumpedAndNeverTwice) {
    TWindowTimer Timer(110);
    int Ticks = 0;
    Timer.OnTimer = [&] { ++Ticks; };
    Timer.SetEnabled(true);
    Application().Sleep(1000);  // sleeping delivers nothing
    EXPECT_EQ(Ticks, 0);
    Application().ProcessMessages();
    EXPECT_EQ(Ticks, 1);  // nine intervals passed, one tick
    // The tick delivered at 1000 restarts the interval there, not on a 110 grid: at 1109 nothing
    // is due, at 1110 the second tick comes.
    Application().Sleep(109);
    Application().ProcessMessages();
    EXPECT_EQ(Ticks, 1);
    Application().Sleep(1);
    Application().ProcessMessages();
    EXPECT_EQ(Ticks, 2);

    // Switching it off drops a pending tick; switching it on restarts the interval.
    Application().Sleep(200);
    // At 1310 a tick is overdue; off then on discards it, and the next one is due at 1420, which
    // the Sleep(110) below reaches.
    Timer.SetEnabled(false);
    Timer.SetEnabled(true);
    Application().ProcessMessages();
    EXPECT_EQ(Ticks, 2);
    Application().Sleep(110);
    Application().ProcessMessages();
    EXPECT_EQ(Ticks, 3);
}

TEST_F(ApplicationTest, TimerHandlerMayFreeItsOwnTimer) {
    auto Timer = std::make_unique<TWindowTimer>(10);
    int Ticks = 0;
    Timer->OnTimer = [&] {
        ++Ticks;
        // Destroys the timer from inside its own OnTimer; the second pump then has no timer to
        // tick, so Ticks stays 1.
        Timer.reset();
    };
    Timer->SetEnabled(true);
    Application().Sleep(10);
    Application().ProcessMessages();
    Application().Sleep(10);
    Application().ProcessMessages();
    EXPECT_EQ(Ticks, 1);
    EXPECT_EQ(Timer, nullptr);
}

TEST_F(ApplicationTest, ProcessMessagesNeverRunsTheIdleHandler) {
    int IdleCalls = 0;
    int NestedIdleCalls = -1;
    Application().OnIdle = [&](bool& Done) {
        ++IdleCalls;
        Done = true;
    };
    Window->OnMessage = [&](uint32_t, intptr_t, intptr_t) {
        const int Before = IdleCalls;
        // A key at the current clock time gives the nested pump input to dispatch.
        Backend.ScriptKey(Backend.Milliseconds(), 'X', true);
        Application().ProcessMessages();
        NestedIdleCalls = IdleCalls - Before;
        Application().Terminate();
    };
    Window->PostMessage(3024);
    // Run dispatches the posted message before any idle call, and Terminate in that handler ends
    // Run before one happens, so both counts stay 0.
    Application().Run();
    EXPECT_EQ(NestedIdleCalls, 0);
    EXPECT_EQ(IdleCalls, 0);
}

TEST_F(ApplicationTest, DoneBlocksUntilTheNextEvent) {
    const int IdleCalls = RunIdleDoneUntilSpaceAt(500);
    EXPECT_EQ(IdleCalls, 1);
    // With Done true Run blocks until the space: the clock jumps straight to 500 after a single
    // idle call, with no Sleep calls on the backend.
    EXPECT_EQ(Backend.Milliseconds(), 500u);
    EXPECT_EQ(Backend.SleepCalls, 0u);
}

TEST_F(ApplicationTest, DoneWakesForWindowTimerTicks) {
    TWindowTimer Timer(110);
    std::vector<uint64_t> TickTimes;
    Timer.OnTimer = [&] { TickTimes.push_back(Backend.Milliseconds()); };
    Timer.SetEnabled(true);
    const int IdleCalls = RunIdleDoneUntilSpaceAt(500);
    EXPECT_EQ(TickTimes, (std::vector<uint64_t>{110, 220, 330, 440}));
    // Each 110 ms tick wakes the blocked loop: one idle call at the start plus one after each of
    // the four ticks before the space at 500 gives 5.
    EXPECT_EQ(IdleCalls, 5);
}

TEST_F(ApplicationTest, WaitInputSleepsItsTimeThenUntilInputATimerOrItsLimit) {
    const uint64_t T0 = Backend.Milliseconds();
    // WaitInput sleeps its first argument, then waits for input, a due timer or the limit. The
    // limit counts from the call, so the clock moves 500, not 501.
    Application().WaitInput(1, 500);
    EXPECT_EQ(Backend.Milliseconds(), T0 + 500) << "nothing comes: the limit";
    Application().WaitInput(1, 0);
    EXPECT_EQ(Backend.Milliseconds(), T0 + 501) << "no waiting beyond the sleep";
    Backend.ScriptKey(T0 + 700, VK_SPACE, true);
    // A limit of -1 waits with no limit until the space scripted at T0 + 700.
    Application().WaitInput(1, -1);
    EXPECT_EQ(Backend.Milliseconds(), T0 + 700) << "until the input";
    Application().WaitInput(1, -1);
    EXPECT_EQ(Backend.Milliseconds(), T0 + 701) << "input already there: only the sleep";
    // Consumes the space, so the next wait has no pending input.
    Application().ProcessMessages();
    TWindowTimer Anim(110);
    Anim.SetEnabled(true);
    // The timer enabled at T0 + 701 is due at T0 + 811, before the limit at T0 + 1701, so the wait
    // ends at the tick.
    Application().WaitInput(5, 1000);
    EXPECT_EQ(Backend.Milliseconds(), T0 + 811) << "until the timer's tick";
}

TEST_F(ApplicationTest, DoneFalseCallsTheIdleHandlerAgainAtOnce) {
    int IdleCalls = 0;
    Application().OnIdle = [&](bool& Done) {
        Done = false;
        if (++IdleCalls == 5) Application().Terminate();
    };
    Backend.ScriptKey(500, VK_SPACE, true);
    Application().Run();
    EXPECT_EQ(IdleCalls, 5);
    // Done false makes Run call the handler again without waiting, so all five calls happen at
    // clock 0 and the space at 500 is never reached.
    EXPECT_EQ(Backend.Milliseconds(), 0u);
}

TEST_F(ApplicationTest, IdleLoopEndsWhenNothingCanArrive) {
    Application().OnIdle = [](bool& Done) { Done = true; };
    // Nothing is scripted, no timer runs and Done is true, so instead of blocking forever Run sets
    // Terminated and returns.
    Application().Run();
    EXPECT_TRUE(Application().Terminated());
}

TEST_F(ApplicationTest, KeyReleasedInsideItsKeyDownHandlerStillReadsDown) {
    Backend.ScriptKey(0, 'Z', true);
    Backend.ScriptKey(0, 'Z', false);
    bool DownInHandler = false, DownAfterSleep = false;
    Window->OnKeyDown = [&](uint16_t, TShiftState) {
        DownInHandler = KeyTable().IsDown('Z');
        Application().Sleep(5);  // the release is queued, not yet dispatched
        DownAfterSleep = KeyTable().IsDown('Z');
    };
    Application().ProcessMessages();
    EXPECT_TRUE(DownInHandler);
    EXPECT_TRUE(DownAfterSleep);
    // Once the pump returns, the queued release has been dispatched, and only then does 'Z' read
    // up.
    EXPECT_FALSE(KeyTable().IsDown('Z'));
}

TEST_F(ApplicationTest, KeyTableFollowsShiftSidesAndCapsLock) {
    TKeyTable T;
    T.SetKey(VK_LSHIFT, true);
    T.SetKey(VK_RSHIFT, true);
    T.SetKey(VK_LSHIFT, false);
    // VK_SHIFT reads down while either side is held, and up only after both are released.
    EXPECT_TRUE(T.IsDown(VK_SHIFT));
    T.SetKey(VK_RSHIFT, false);
    EXPECT_FALSE(T.IsDown(VK_SHIFT));
    // A code outside the table reads as not down.
    EXPECT_FALSE(T.IsDown(0xFFFF));

    // A scripted press of VK_CAPITAL toggles CapsLock once the pump handles it.
    Backend.ScriptKeyPress(0, VK_CAPITAL);
    Application().ProcessMessages();
    EXPECT_TRUE(KeyTable().CapsLock());
    // This press is scripted at 1 ms, so Sleep(5) moves the clock past it before the pump.
    Backend.ScriptKeyPress(1, VK_CAPITAL);
    Application().Sleep(5);
    Application().ProcessMessages();
    EXPECT_FALSE(KeyTable().CapsLock());
}

// The focus goes to another window with keys held: they are let go there, unheard, so the
// table lets go of them as the focus goes; the lock state stays.
TEST_F(ApplicationTest, LosingTheFocusReleasesEveryKey) {
    // RightDownThen starts true, so the check below shows the handler really saw the key released.
    bool Deactivated = false, RightDownThen = true;
    Application().OnDeactivate = [&] {
        Deactivated = true;
        RightDownThen = KeyTable().IsDown(VK_RIGHT);
    };
    Backend.ScriptKeyPress(0, VK_CAPITAL);
    Backend.ScriptKey(1, VK_RIGHT, true);
    Backend.ScriptKey(1, VK_LSHIFT, true);
    TInputEvent Deactivate;
    Deactivate.Kind = TInputEvent::ieDeactivate;
    Backend.ScriptEvent(2, Deactivate);
    // Moves the clock past the events scripted at 1 and 2 ms.
    Application().Sleep(5);
    Application().ProcessMessages();
    Application().OnDeactivate = nullptr;
    EXPECT_TRUE(Deactivated);
    EXPECT_FALSE(RightDownThen);
    EXPECT_FALSE(KeyTable().IsDown(VK_RIGHT));
    EXPECT_FALSE(KeyTable().IsDown(VK_SHIFT));
    EXPECT_TRUE(KeyTable().CapsLock());
}

TEST_F(ApplicationTest, MouseEventsCarryTheStateAfterTheEventAndClickComesBeforeUp) {
    std::vector<std::string> Seen;
    Window->OnMouseDown = [&](TMouseButton, TShiftState S, int32_t X, int32_t Y) {
        Seen.push_back("down " + std::to_string(S) + " " + std::to_string(X) + "," + std::to_string(Y));
    };
    Window->OnMouseUp = [&](TMouseButton, TShiftState S, int32_t, int32_t) { Seen.push_back("up " + std::to_string(S)); };
    Window->OnClick = [&] { Seen.push_back("click"); };
    Backend.ScriptMouseDown(0, TMouseButton::mbLeft, 10, 20);
    Backend.ScriptMouseDown(0, TMouseButton::mbRight, 10, 20);
    Backend.ScriptMouseUp(0, TMouseButton::mbRight, 10, 20);
    Backend.ScriptMouseUp(0, TMouseButton::mbLeft, 10, 20);
    // A press released outside the client area is no click.
    Backend.ScriptMouseDown(0, TMouseButton::mbLeft, 10, 20);
    Backend.ScriptMouseUp(0, TMouseButton::mbLeft, 700, 20);
    Application().ProcessMessages();
    // Each handler gets the button state after its event: left down gives 8, adding right gives
    // 24, right up leaves 8, left up leaves 0. OnClick fires before the left button's OnMouseUp.
    EXPECT_EQ(Seen, (std::vector<std::string>{"down 8 10,20", "down 24 10,20", "up 8", "click", "up 0", "down 8 10,20",
                                              "up 0"}));
}

TEST_F(ApplicationTest, SystemKeysGoFirstToTheirHandler) {
    std::vector<std::string> Seen;
    Window->OnSysKeyDown = [&](uint16_t Key, TShiftState S) {
        Seen.push_back("sys " + std::to_string(Key) + " " + std::to_string(S));
        return Key != VK_F4;
    };
    Window->OnKeyDown = [&](uint16_t Key, TShiftState) { Seen.push_back("key " + std::to_string(Key)); };
    Backend.ScriptKey(0, 'A', true);
    Backend.ScriptKey(0, VK_MENU, true);
    Backend.ScriptKey(0, VK_RETURN, true);
    Backend.ScriptKey(0, VK_F4, true);
    Backend.ScriptKey(0, VK_MENU, false);
    Backend.ScriptKey(0, VK_F10, true);
    Application().ProcessMessages();
    // While VK_MENU (18) is held, each key down goes first to OnSysKeyDown with state 2, and on to
    // OnKeyDown only if that returns true, so F4 (115) stops there. F10 (121) goes there even
    // without the menu key. 'A', pressed before, goes straight to OnKeyDown.
    EXPECT_EQ(Seen, (std::vector<std::string>{"key 65", "sys 18 2", "key 18", "sys 13 2", "key 13", "sys 115 2",
                                              "sys 121 0", "key 121"}));
}

TEST_F(ApplicationTest, SecondPressOfADoubleClickIsNoClick) {
    int Clicks = 0;
    TShiftState Second = 0;
    Window->OnClick = [&] { ++Clicks; };
    Window->OnMouseDown = [&](TMouseButton, TShiftState S, int32_t, int32_t) { Second = S; };
    Backend.ScriptMouseDown(0, TMouseButton::mbLeft, 5, 5);
    Backend.ScriptMouseUp(0, TMouseButton::mbLeft, 5, 5);
    TInputEvent Double;
    Double.Kind = TInputEvent::ieMouseDown;
    Double.Shift = ssDouble;
    Double.X = Double.Y = 5;
    Backend.ScriptEvent(0, Double);
    Backend.ScriptMouseUp(0, TMouseButton::mbLeft, 5, 5);
    Application().ProcessMessages();
    EXPECT_EQ(Clicks, 1);
    // The scripted press carries only ssDouble, yet the handler also sees ssLeft. Only the first
    // press and release count as a click.
    EXPECT_EQ(Second, ssLeft | ssDouble);
}

TEST_F(ApplicationTest, PaintKeepsOnlyTheInvalidRectangle) {
    TFrontBuffer& C = Window->Canvas();
    Window->OnPaint = [&] {
        for (int32_t Y = 0; Y < C.SurfaceHeight(); ++Y)
            for (int32_t X = 0; X < C.SurfaceWidth() * 3; ++X) C.SurfaceRow(Y)[X] = 0x55;
        // Fills the whole surface, 3 bytes per pixel, and reports all of it changed.
        C.SurfaceChanged({0, 0, 640, 480});
    };
    Window->InvalidateRect({100, 50, 110, 60});
    Application().ProcessMessages();
    EXPECT_EQ(C.PixelAt(100, 50), 0x555555u);
    EXPECT_EQ(C.PixelAt(109, 59), 0x555555u);
    // Only the invalid rectangle keeps the fill; its right and bottom edges, 110 and 60, are
    // exclusive.
    EXPECT_EQ(C.PixelAt(110, 59), 0u);
    EXPECT_EQ(C.PixelAt(109, 60), 0u);
    EXPECT_EQ(C.PixelAt(99, 50), 0u);
    // Repaint paints the whole window at once, with no pump.
    Window->Repaint();
    EXPECT_EQ(C.PixelAt(0, 0), 0x555555u);
}

TEST_F(ApplicationTest, CanvasWritesArePresentedAtSleepWithTheirRectangles) {
    auto& W = static_cast<THeadlessWindow&>(*Window);
    TFrontBuffer& C = Window->Canvas();
    C.SurfaceRow(5)[30] = 0xFF;
    C.SurfaceChanged({10, 5, 11, 6});
    // The repeated rectangle appears once in the presentation.
    C.SurfaceChanged({10, 5, 11, 6});
    C.SurfaceChanged({200, 300, 240, 310});
    // Sleep presents the pending changes as one presentation, listing their rectangles in order.
    Application().Sleep(1);
    ASSERT_EQ(W.Presentations.size(), 1u);
    EXPECT_EQ(W.Presentations[0], (std::vector<TRect>{{10, 5, 11, 6}, {200, 300, 240, 310}}));
    // Nothing changed since the last Sleep, so nothing is presented.
    Application().Sleep(1);
    EXPECT_EQ(W.Presentations.size(), 1u);  // nothing new to show
}

TEST_F(ApplicationTest, AClosedWindowLeavesNoQueuedMessages) {
    Window->PostMessage(3024);
    Backend.ScriptKey(0, 'A', true);
    // Moves the scripted key into the queue beside the posted message, so both are queued when the
    // window goes.
    Backend.PollEvents();
    Window.reset();
    Application().ProcessMessages();  // must not touch the gone window
    // The new window must get none of the messages queued for the old one.
    auto Other = Backend.CreateWindow("other", 640, 480);
    int Messages = 0;
    Other->OnMessage = [&](uint32_t, intptr_t, intptr_t) { ++Messages; };
    Application().ProcessMessages();
    EXPECT_EQ(Messages, 0);
}

TEST_F(ApplicationTest, MessageBoxesAreRecordedWithTheApplicationTitle) {
    Application().Title = "Mirvo! 8";
    // ShowMessage records the box in the backend, with Application().Title as its title and the
    // text unchanged.
    ShowMessage("実行できません。");
    ASSERT_EQ(Backend.MessageBoxes.size(), 1u);
    EXPECT_EQ(Backend.MessageBoxes[0].Title, "Mirvo! 8");
    EXPECT_EQ(Backend.MessageBoxes[0].Text, "実行できません。");
}

TEST_F(ApplicationTest, CloseWithoutHandlerTerminates) {
    TInputEvent E;
    E.Kind = TInputEvent::ieClose;
    Backend.ScriptEvent(0, E);
    // With no close handler installed, an ieClose event terminates the application.
    Application().ProcessMessages();
    EXPECT_TRUE(Application().Terminated());
}

}  // namespace
