// The real game on an X server that has a 640x480 mode, with and without a window
// manager: Alt+Enter and the title's screen item switch the display, the window
// covers the switched screen, and leaving the game, by any of its ways or by a signal,
// puts the desktop's mode back; a mode that another program sets is left to it.
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "base/archive.h"
#include "graphics/core/bitmap.h"
#include "platform/core/geometry.h"
#include "platform/sdl/x11_layout.h"
#include "tests/e2e/game_process.h"
#include "tests/e2e/x11_watch.h"
#include "tests/e2e/xorg.h"

namespace {

using namespace std::chrono_literals;

// Pixels that differ between the 640x480 areas at A of Shot and at B of Other.
size_t Mismatches(const TScreenshot& Shot, TPoint A, const TScreenshot& Other, TPoint B) {
    if (Shot.Width < A.X + 640 || Shot.Height < A.Y + 480 || Other.Width < B.X + 640 || Other.Height < B.Y + 480)
        return 640 * 480;
    size_t Bad = 0;
    for (int32_t Y = 0; Y < 480; ++Y)
        for (int32_t X = 0; X < 640; ++X)
            if (Shot.At(A.X + X, A.Y + Y) != Other.At(B.X + X, B.Y + Y)) ++Bad;
    return Bad;
}

constexpr TPoint Centred{192, 144}, Origin{0, 0};

// On one monitor, or on the primary of two with the second to its right.
template <int32_t Monitors> struct OnXorg : ::testing::Test {
    static constexpr int32_t DesktopWidth = Monitors == 1 ? 1024 : 1824;
    static constexpr int32_t SwitchedWidth = Monitors == 1 ? 640 : 1824;
    TXorg Server{Monitors};
    TGameProcess Game;
    std::unique_ptr<TOpenbox> Wm;
    std::string Window;

    void SetUp() override {
        if (!Server.Missing.empty()) GTEST_SKIP() << Server.Missing;
        ASSERT_TRUE(Server.Running()) << Server.Error;
        ASSERT_TRUE(Server.Error.empty()) << Server.Error;
        ASSERT_EQ(MonitorLayout(Server.Display), Layout(false));
    }
    // What the monitors show, the game's switched or the desktop's.
    static std::string Layout(bool Switched) {
        return std::string(Switched ? "DUMMY0 640x480+0+0" : "DUMMY0 1024x768+0+0") +
               (Monitors == 2 ? ", DUMMY1 800x600+1024+0" : "");
    }
    void StartGame() {
        // The pointer away from the menu on both screens; with no window manager the
        // keys go to the window under it.
        ASSERT_EQ(RunProgram({"xdotool", "mousemove", "600", "450"}), 0);
        ASSERT_TRUE(Game.Start());
        for (int N = 0; N < 100 && Window.empty(); ++N) {
            std::this_thread::sleep_for(100ms);
            Window = ProgramOutput({"xdotool", "search", "--name", "^Mirvo! 8$"});
        }
        ASSERT_FALSE(Window.empty()) << "the game opened no window";
        Window.erase(Window.find('\n'));
    }
    // Past the splash to the title, centred on the desktop; the screen as it shows it.
    TScreenshot ReachTitle() {
        TSAF Archive(MIRVO_SAF);
        auto Title = TBitmapX::CreateFromArchive(&Archive, "MVTEST");
        EXPECT_FALSE(Title->Empty());
        const TPoint Probes[] = {{300, 100}, {500, 300}, {250, 420}, {620, 20}};
        auto ShowsTitle = [&](const TScreenshot& S) {
            if (S.Width != DesktopWidth || Title->Empty()) return false;
            for (TPoint P : Probes)
                if (S.At(Centred.X + P.X, Centred.Y + P.Y) != PictureRgb(*Title, P.X, P.Y)) return false;
            return true;
        };
        for (int N = 0; N < 3; ++N) {
            std::this_thread::sleep_for(700ms);
            EXPECT_TRUE(PressKey("space"));
        }
        EXPECT_TRUE(WaitFor(ShowsTitle, 30)) << "no title";
        EXPECT_EQ(WindowPosition(), Centred);
        return Shot();
    }
    // Switched: the screen is 640x480 and the window covers it, showing what it showed
    // on the desktop.
    void ExpectSwitched(const TScreenshot& Desktop) {
        ASSERT_TRUE(WaitForLayout(true)) << MonitorLayout(Server.Display);
        EXPECT_EQ(WindowPositionBecomes(Origin), Origin);
        EXPECT_TRUE(WaitFor([&](const TScreenshot& S) { return S.Width == SwitchedWidth && Mismatches(S, Origin, Desktop, Centred) == 0; }, 5))
            << "the switched screen does not show the title as the window showed it";
    }
    // Openbox on the server, the game at its title on the desktop (kept in Desktop), then
    // switched to 640x480 by Alt+Enter.
    void SwitchedUnderOpenbox(TScreenshot& Desktop) {
        Wm = std::make_unique<TOpenbox>(Game.Folder);
        if (!Wm->Missing.empty()) GTEST_SKIP() << Wm->Missing;
        ASSERT_TRUE(Wm->Running()) << Wm->Error;
        StartGame();
        if (HasFatalFailure()) return;
        Desktop = ReachTitle();
        ASSERT_TRUE(PressKey("alt+Return"));
        ExpectSwitched(Desktop);
    }
    // Back on the desktop, the window centred and showing the title as before.
    void ExpectDesktop(const TScreenshot& Desktop) {
        ASSERT_TRUE(WaitForLayout(false)) << MonitorLayout(Server.Display);
        EXPECT_EQ(WindowPositionBecomes(Centred), Centred);
        EXPECT_TRUE(WaitFor([&](const TScreenshot& S) { return S.Width == DesktopWidth && Mismatches(S, Centred, Desktop, Centred) == 0; }, 5))
            << "the centre of the desktop does not show the title";
    }
    // The game ends as it should, and the display is back in the desktop's mode.
    void ExpectEndedOnTheDesktop() {
        EXPECT_EQ(Game.WaitExit(10), 0);
        EXPECT_EQ(MonitorLayout(Server.Display), Layout(false));
        EXPECT_EQ(CurrentScreenMode(Server.Display), std::to_string(DesktopWidth) + "x768");
    }
    // Alt+F4 while switched ends the game on the desktop's mode.
    void QuitWhileSwitched() {
        ASSERT_TRUE(PressKey("alt+Return"));
        ASSERT_TRUE(WaitForLayout(true));
        ASSERT_TRUE(PressKey("alt+F4"));
        ExpectEndedOnTheDesktop();
    }
    // Another program sets 800x600 while the game is switched: the game sets no mode over
    // it, now or as it ends, and centres the window on it.
    void AnotherProgramsModeIsKept() {
        ASSERT_EQ(RunProgram({"xrandr", "-s", "800x600"}), 0);
        ASSERT_TRUE(WaitForMode("800x600"));
        EXPECT_EQ(WindowPositionBecomes({80, 60}), (TPoint{80, 60}));
        std::this_thread::sleep_for(1s);
        EXPECT_EQ(CurrentScreenMode(Server.Display), "800x600");
        ASSERT_TRUE(PressKey("alt+F4"));
        EXPECT_EQ(Game.WaitExit(10), 0);
        EXPECT_EQ(CurrentScreenMode(Server.Display), "800x600");
    }
    TScreenshot Shot() {
        TScreenshot S;
        EXPECT_TRUE(TakeScreenshot(Server.Display, Game.Folder + "/shot.ppm", S));
        return S;
    }
    bool WaitFor(const std::function<bool(const TScreenshot&)>& Seen, int32_t Seconds) {
        return WaitForScreen(Server.Display, Game.Folder + "/shot.ppm", Seen, Seconds);
    }
    bool WaitForMode(const std::string& Mode) {
        for (int N = 0; N < 50; ++N) {
            if (CurrentScreenMode(Server.Display) == Mode) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    bool WaitForLayout(bool Switched) {
        for (int N = 0; N < 50; ++N) {
            if (MonitorLayout(Server.Display) == Layout(Switched)) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    // The window's position once it is there, or where it stayed.
    TPoint WindowPositionBecomes(TPoint Expected) {
        TPoint At{-1, -1};
        for (int N = 0; N < 50 && (At = WindowPosition()) != Expected; ++N) std::this_thread::sleep_for(100ms);
        return At;
    }
    TPoint WindowPosition() {
        const std::string Shell = ProgramOutput({"xdotool", "getwindowgeometry", "--shell", Window});
        const size_t X = Shell.find("X="), Y = Shell.find("Y=");
        if (X == std::string::npos || Y == std::string::npos) return {-1, -1};
        return {std::stoi(Shell.substr(X + 2)), std::stoi(Shell.substr(Y + 2))};
    }
};

using ScreenModeOnXorg = OnXorg<1>;
using TwoMonitorsOnXorg = OnXorg<2>;

TEST_F(ScreenModeOnXorg, WithoutAWindowManager) {
    StartGame();
    const TScreenshot Desktop = ReachTitle();
    ASSERT_TRUE(PressKey("alt+Return"));
    ExpectSwitched(Desktop);

    // New frames show there too: the keyboard walks the menu down to the screen item.
    for (int32_t Item = 0; Item < 4; ++Item) {
        ASSERT_TRUE(PressKey("Down"));
        EXPECT_TRUE(WaitFor([&](const TScreenshot& S) { return S.Width == 640 && S.At(61, 31 + 50 * Item) == 0xE0FF53; }, 5))
            << "no highlight on item " << Item;
        // The menu pauses 180 ms after each step without reading input; a key pressed and
        // released within the pause is not seen.
        std::this_thread::sleep_for(300ms);
    }
    // The screen item switches back; its highlight goes with the choice.
    ASSERT_TRUE(PressKey("Return"));
    ExpectDesktop(Desktop);

    QuitWhileSwitched();
}

// Openbox makes the window full screen itself, and its Alt+F4 is a close request
// (two of them, as SDL reports it) that reaches the game while it tears down.
TEST_F(ScreenModeOnXorg, WithAWindowManager) {
    TScreenshot Desktop;
    SwitchedUnderOpenbox(Desktop);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(PressKey("alt+Return"));
    ExpectDesktop(Desktop);

    QuitWhileSwitched();
}

// Under a window manager, the desktop's mode put back from outside while switched: the
// game leaves its full-screen state and centres the window; Alt+Enter switches anew.
TEST_F(ScreenModeOnXorg, WithAWindowManagerTheDesktopPutBackFromOutsideCentresTheWindow) {
    TScreenshot Desktop;
    SwitchedUnderOpenbox(Desktop);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(RunProgram({"xrandr", "-s", "1024x768"}), 0);
    ExpectDesktop(Desktop);

    QuitWhileSwitched();
}

TEST_F(ScreenModeOnXorg, AnotherProgramsModeWhileSwitchedIsKept) {
    StartGame();
    const TScreenshot Desktop = ReachTitle();
    ASSERT_TRUE(PressKey("alt+Return"));
    ExpectSwitched(Desktop);
    AnotherProgramsModeIsKept();
}

TEST_F(ScreenModeOnXorg, WithAWindowManagerAnotherProgramsModeWhileSwitchedIsKept) {
    TScreenshot Desktop;
    SwitchedUnderOpenbox(Desktop);
    if (IsSkipped() || HasFatalFailure()) return;
    AnotherProgramsModeIsKept();
}

// A mode that someone else sets: the window is centred on the new screen all the same.
TEST_F(ScreenModeOnXorg, AModeSetByAnotherProgramCentresTheWindow) {
    StartGame();
    EXPECT_EQ(WindowPositionBecomes(Centred), Centred);
    ASSERT_EQ(RunProgram({"xrandr", "-s", "640x480"}), 0);
    ASSERT_TRUE(WaitForMode("640x480"));
    EXPECT_EQ(WindowPositionBecomes(Origin), Origin);
    ASSERT_EQ(RunProgram({"xrandr", "-s", "1024x768"}), 0);
    ASSERT_TRUE(WaitForMode("1024x768"));
    EXPECT_EQ(WindowPositionBecomes(Centred), Centred);
    Game.Signal(SIGTERM);
    EXPECT_EQ(Game.WaitExit(10), 0);
}

// Every signal that ends a program, sent while switched, is a quit: the window leaves
// the screen before the desktop's mode comes back, and the save file is written.
struct EndingSignalOnXorg : ScreenModeOnXorg, ::testing::WithParamInterface<int> {};

TEST_P(EndingSignalOnXorg, WhileSwitchedQuitsOnTheDesktopWithTheSave) {
    StartGame();
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(PressKey("alt+Return"));
    ASSERT_TRUE(WaitForLayout(true));
    TWindowWatch Watch;
    ASSERT_TRUE(Watch.Find("Mirvo! 8", 640, 480, 5));
    // The game wrote the save file as it started; it is written again as it ends.
    const std::string Save = Game.Folder + "/HIST.DAT";
    ASSERT_TRUE(std::filesystem::remove(Save));
    Game.Signal(GetParam());
    ASSERT_TRUE(Watch.WaitGone(10).has_value()) << "the window stayed";
    EXPECT_FALSE(Watch.ScreenChangedFirst) << "the desktop's mode came back before the window went";
    ExpectEndedOnTheDesktop();
    EXPECT_TRUE(std::filesystem::exists(Save));
}

INSTANTIATE_TEST_SUITE_P(, EndingSignalOnXorg, ::testing::Values(SIGHUP, SIGINT, SIGQUIT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& Sig) { return std::string(sigabbrev_np(Sig.param)); });

// Two monitors: the game starts centred on the primary; Alt+Enter switches the primary
// alone and puts the window at its origin, the second monitor left as it is; Alt+Enter
// again and Alt+F4 while switched put every monitor back.
TEST_F(TwoMonitorsOnXorg, AltEnterSwitchesThePrimaryAlone) {
    StartGame();
    const TScreenshot Desktop = ReachTitle();
    ASSERT_TRUE(PressKey("alt+Return"));
    ExpectSwitched(Desktop);
    ASSERT_TRUE(PressKey("alt+Return"));
    ExpectDesktop(Desktop);

    QuitWhileSwitched();
}

TEST_F(TwoMonitorsOnXorg, WithAWindowManagerSigtermWhileSwitchedPutsEveryMonitorBack) {
    TScreenshot Desktop;
    SwitchedUnderOpenbox(Desktop);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(PressKey("alt+Return"));
    ExpectDesktop(Desktop);
    ASSERT_TRUE(PressKey("alt+Return"));
    ExpectSwitched(Desktop);
    Game.Signal(SIGTERM);
    ExpectEndedOnTheDesktop();
}

// A game killed while switched leaves no switched monitor behind: the desktop's layout
// is back within a second, and the next game takes it for the desktop's.
TEST_F(TwoMonitorsOnXorg, KilledWhileSwitchedTheDesktopComesBackWithinASecond) {
    StartGame();
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(PressKey("alt+Return"));
    ASSERT_TRUE(WaitForLayout(true));
    Game.Signal(SIGKILL);
    const auto Killed = std::chrono::steady_clock::now();
    bool Back = false;
    while (!Back && std::chrono::steady_clock::now() - Killed < 1s) Back = MonitorLayout(Server.Display) == Layout(false);
    EXPECT_TRUE(Back) << MonitorLayout(Server.Display);
    EXPECT_EQ(Game.WaitExit(5), -1);
    EXPECT_TRUE(WaitForLayout(false));
    EXPECT_EQ(CurrentScreenMode(Server.Display), "1824x768");
}

// A layout that the server refuses (a CRTC that is not there, a mode the output does
// not have) is a failed change, never the end of the program, and every monitor stays
// as it was.
TEST_F(TwoMonitorsOnXorg, ARefusedLayoutChangesNothing) {
    ::Display* D = XOpenDisplay(Server.Display.c_str());
    ASSERT_NE(D, nullptr);
    TX11Layout Now;
    ASSERT_TRUE(ReadX11Layout(D, Now));
    ASSERT_EQ(Now.Crtcs.size(), 2u);
    const std::function<void(TX11Layout&)> Faults[] = {
        [](TX11Layout& L) { L.Crtcs.back().Crtc = 0x7FFFFF; },
        [](TX11Layout& L) { L.Crtcs.back().Mode = 0x7FFFFF; },
    };
    for (const auto& Fault : Faults) {
        TX11Layout Bad = Now;
        Fault(Bad);
        EXPECT_FALSE(ApplyX11Layout(D, Bad));
        EXPECT_EQ(MonitorLayout(Server.Display), Layout(false));
    }
    XCloseDisplay(D);
}

} // namespace
