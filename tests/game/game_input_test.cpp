#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/display_mode.h"
#include "platform/core/keys.h"
#include "platform/core/single_instance.h"
#include "sound/music.h"
#include "tests/game/game_fixture.h"

namespace {

TEST(GameInput, LeftDragMovesTheWindowOnlyOnAScreenLargerThanTheGame) {
    struct {
        TPoint Screen;
        int32_t ToX;
        int32_t Drags;
    } Cases[] = {{{1024, 768}, 125, 1}, {{1024, 768}, 115, 0}, {{640, 480}, 200, 0}, {{800, 480}, 200, 0}};
    for (const auto& C : Cases) {
        GameFixture F({}, C.Screen);
        F.Form->FormMouseTreat(ssLeft, 100, 100);
        F.Form->FormMouseMove(ssLeft, C.ToX, 100);
        EXPECT_EQ(F.Window().MoveDrags, C.Drags) << C.Screen.X << "x" << C.Screen.Y << " to " << C.ToX;
        // A drag takes the press back: it is no click and no confirmation.
        EXPECT_EQ(FlagBoard->Get(flMouseLeft), C.Drags == 0);
        EXPECT_EQ(FlagBoard->Get(flConfirm), C.Drags == 0);
        EXPECT_EQ(MousePos, (C.Drags ? TPoint{100, 100} : TPoint{C.ToX, 100}));
    }
}

TEST(GameInput, ScreenModeItemIsOffWhenTheModeCannotChange) {
    GameFixture Small({}, {640, 480});
    EXPECT_FALSE(TitleBtnMenu.ItemEnabled[3]);
    for (int I : {0, 1, 2, 4}) EXPECT_TRUE(TitleBtnMenu.ItemEnabled[size_t(I)]);
}

// Alt+Enter and the title's screen item both toggle the mode; the window is centred on
// the new screen each time, so at 640x480 it covers the screen.
TEST(GameInput, TheScreenModeSwitchCentresTheWindowOnTheNewScreen) {
    struct {
        const char* What;
        std::function<void(GameFixture&)> Toggle;
    } Ways[] = {{"Alt+Enter", [](GameFixture& F) { EXPECT_TRUE(F.Form->WMSysKeyDown(VK_RETURN, ssAlt)); }},
                {"screen item", [](GameFixture& F) { F.Form->ChangeResoMenuClick(); }}};
    for (const auto& Way : Ways) {
        SCOPED_TRACE(Way.What);
        GameFixture F;
        EXPECT_TRUE(TitleBtnMenu.ItemEnabled[3]);
        F.Window().MoveTo(5, 5);
        Way.Toggle(F);
        EXPECT_TRUE(FlagBoard->Get(flModeSwitched));
        EXPECT_EQ(F.Backend.Screen, (TPoint{640, 480}));
        EXPECT_EQ(F.Window().Pos, (TPoint{0, 0}));
        Way.Toggle(F);
        EXPECT_FALSE(FlagBoard->Get(flModeSwitched));
        EXPECT_EQ(F.Backend.Screen, (TPoint{1024, 768}));
        EXPECT_EQ(F.Window().Pos, (TPoint{192, 144}));
        ASSERT_EQ(F.Session.Display.Calls.size(), 2u);
        EXPECT_EQ(F.Session.Display.Calls[0].rfind("change 640x480", 0), 0u);
        EXPECT_EQ(F.Session.Display.Calls[1], "restore");
    }
}

TEST(GameInput, AModeChangedByTheSystemCentresTheWindowAgain) {
    GameFixture F;
    F.Backend.Screen = {800, 600};
    F.Window().PostMessage(WM_DISPLAYCHANGE);
    Application().ProcessMessages();
    EXPECT_EQ(F.Window().Pos, (TPoint{80, 60}));
}

// While switched, a new screen size that is not 640x480 means the game's mode is gone:
// its full-screen state is left and the window is centred. The desktop's mode is
// restored as such; another program's mode is kept, no mode is set over it.
TEST(GameInput, TheGamesModeGoneFromOutsideEndsItsSwitch) {
    struct {
        TPoint Screen;
        const char* LastCall;  // of the display, after the switch
        TPoint Pos;
    } Cases[] = {{{1024, 768}, "restore", {192, 144}}, {{640, 480}, "change 640x480x32", {0, 0}},
                 {{800, 600}, "leave", {80, 60}}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Screen.X);
        GameFixture F;
        EXPECT_TRUE(F.Form->WMSysKeyDown(VK_RETURN, ssAlt));
        ASSERT_TRUE(FlagBoard->Get(flModeSwitched));
        F.Backend.Screen = C.Screen;
        F.Window().PostMessage(WM_DISPLAYCHANGE);
        Application().ProcessMessages();
        EXPECT_EQ(FlagBoard->Get(flModeSwitched), (C.Screen == TPoint{640, 480}));
        EXPECT_EQ(F.Session.Display.Calls.back(), C.LastCall);
        EXPECT_EQ(F.Backend.Screen, C.Screen);
        EXPECT_EQ(F.Window().Pos, C.Pos);
        // Leaving sets no mode at the end either.
        F.Form.reset();
        EXPECT_EQ(F.Backend.Screen, (C.Screen == TPoint{640, 480} ? TPoint{1024, 768} : C.Screen));
    }
}

// The window leaves the screen first; the sound's teardown waits (500 + 400 ms) come after.
TEST(GameInput, AltF4WhileSwitchedEndsAtOnceAndTheTeardownRestoresTheDesktop) {
    auto F = std::make_unique<GameFixture>(std::vector<std::string>{}, TPoint{1024, 768}, true);
    ASSERT_NE(SoundCtrl, nullptr);
    EXPECT_TRUE(F->Form->WMSysKeyDown(VK_RETURN, ssAlt));
    EXPECT_THROW(F->Form->WMSysKeyDown(VK_F4, ssAlt), EProgramEnd);
    const uint64_t Quit = F->Now();
    F->Form.reset();
    EXPECT_FALSE(FlagBoard->Get(flModeSwitched));
    EXPECT_EQ(F->Backend.Screen, (TPoint{1024, 768}));
    EXPECT_EQ(F->Session.Display.Calls.back(), "restore");
    ASSERT_EQ(F->Backend.HiddenTicks.size(), 1u);
    ASSERT_EQ(F->Backend.GoneTicks.size(), 1u);
    EXPECT_EQ(F->Backend.HiddenTicks[0], Quit);
    EXPECT_GE(F->Backend.GoneTicks[0] - F->Backend.HiddenTicks[0], 900u);
}

// Whether another run could see this one's lock Name as ending: a shared lock is let in.
bool LockSeenEnding(const std::string& Name) {
    for (const std::string& Path : TSingleInstance::LockPaths(Name)) {
        const int Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
        if (Fd < 0) continue;
        const bool Shared = flock(Fd, LOCK_SH | LOCK_NB) == 0;
        close(Fd);
        return Shared;
    }
    return false;
}

// A game started while this one quits waits for it: the locks are marked ending
// before the window leaves the screen (and a switched display goes back, which can
// take a while), not after.
TEST(GameInput, TheLocksAreMarkedEndingBeforeTheWindowHides) {
    GameFixture F;
    const std::string Name = "mirvo-quit-order-" + std::to_string(getpid());
    TSingleInstance Instance(Name, F.Dir);
    ASSERT_TRUE(Instance.Acquired()) << Instance.Error();
    GameInstance = &Instance;
    EXPECT_TRUE(F.Form->WMSysKeyDown(VK_RETURN, ssAlt));
    EXPECT_FALSE(LockSeenEnding(Name));
    std::vector<bool> EndingWhenHidden;
    F.Backend.OnWindowHidden = [&] { EndingWhenHidden.push_back(LockSeenEnding(Name)); };
    F.Form.reset();
    GameInstance = nullptr;
    EXPECT_EQ(EndingWhenHidden, std::vector<bool>{true});
    EXPECT_EQ(F.Session.Display.Calls.back(), "restore");
}

TEST(GameInput, RightClickDuringPlayOpensTheMenuWhichTheSameClickDoesNotCancel) {
    GameFixture F;
    uint64_t OpenedAt = 0;
    std::vector<TStep> Steps{StartFirstStage(F), ThroughScenes(F)};
    Steps.push_back({[&] { return Playing(F); },
                     [&] {
                         F.Backend.ScriptMouseDown(F.Now() + 20, TMouseButton::mbRight, 320, 240);
                         F.Backend.ScriptMouseUp(F.Now() + 120, TMouseButton::mbRight, 320, 240);
                     }});
    Steps.push_back({[&] { return F.Form->InMenu; }, [&] { OpenedAt = F.Now(); }});
    // Still open a second later; a second right click cancels it.
    Steps.push_back({[&] { return F.Now() > OpenedAt + 1000; },
                     [&] {
                         EXPECT_TRUE(F.Form->InMenu);
                         F.Backend.ScriptMouseDown(F.Now() + 20, TMouseButton::mbRight, 320, 240);
                         F.Backend.ScriptMouseUp(F.Now() + 60, TMouseButton::mbRight, 320, 240);
                     }});
    Steps.push_back({[&] { return !F.Form->InMenu && GameMode == gmPlaying; }});
    ASSERT_TRUE(RunSteps(F, Steps, 100000));
    EXPECT_EQ(GameStage->StageNo, 0);
}

TEST(GameInput, CtrlFFinishesTheStageInNormalPlay) {
    GameFixture F;
    std::vector<TStep> Steps{StartFirstStage(F), ThroughScenes(F)};
    Steps.push_back({[&] { return Playing(F) && GameStage->StageNo == 0; },
                     [&] {
                         F.Backend.ScriptKey(F.Now() + 20, VK_CONTROL, true);
                         F.Backend.ScriptKeyPress(F.Now() + 40, 'F', 20);
                         F.Backend.ScriptKey(F.Now() + 80, VK_CONTROL, false);
                     }});
    Steps.push_back({[&] { return Playing(F) && GameStage->StageNo == 1; }});
    EXPECT_TRUE(RunSteps(F, Steps, 200000));
}

TEST(GameInput, AKeyDuringTheDemoLeavesItAndCtrlFNeverFinishesIt) {
    for (bool CtrlF : {false, true}) {
        GameFixture F;
        int32_t StageAtKey = -1;
        std::vector<TStep> Steps;
        Steps.push_back({[&] { return DemoPlaying && GameMode == gmPlaying && GameStage->StepCount >= 2; },
                         [&] {
                             StageAtKey = GameStage->StageNo;
                             if (CtrlF) F.Backend.ScriptKey(F.Now() + 10, VK_CONTROL, true);
                             F.Backend.ScriptKeyPress(F.Now() + 20, CtrlF ? 'F' : 'Z', 20);
                             if (CtrlF) F.Backend.ScriptKey(F.Now() + 60, VK_CONTROL, false);
                         }});
        Steps.push_back({[&] { return !DemoPlaying && GameMode == gmMenu; }});
        ASSERT_TRUE(RunSteps(F, Steps, 200000)) << (CtrlF ? "Ctrl+F" : "Z");
        EXPECT_EQ(StageAtKey, StageDemo);
        for (const TStageRecord& R : GameStage->Records) EXPECT_EQ(R.BestScore, 0);
    }
}

} // namespace
