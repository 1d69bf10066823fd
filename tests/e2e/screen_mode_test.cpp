// The real game on an X server that has a 640x480 mode, without a window manager:
// Alt+Enter and the title's screen item switch the display, the window covers the
// switched screen, and leaving the game puts the desktop's mode back.
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "base/archive.h"
#include "graphics/bitmap.h"
#include "platform/core/geometry.h"
#include "tests/e2e/game_process.h"
#include "tests/e2e/xorg.h"

namespace {

using namespace std::chrono_literals;

struct ScreenModeOnXorg : ::testing::Test {
    TXorg Server;
    TGameProcess Game;
    std::string Window;

    void SetUp() override {
        if (!Server.Missing.empty()) GTEST_SKIP() << Server.Missing;
        ASSERT_TRUE(Server.Running()) << Server.Error;
        ASSERT_EQ(CurrentScreenMode(Server.Display), "1024x768");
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

TEST_F(ScreenModeOnXorg, AltEnterAndTheScreenItemSwitchAndLeavingRestoresTheDesktop) {
    TSAF Archive(MIRVO_SAF);
    auto Title = TBitmapX::CreateFromArchive(&Archive, "MVTEST");
    ASSERT_FALSE(Title->Empty());
    const TPoint Probes[] = {{300, 100}, {500, 300}, {250, 420}, {620, 20}};
    auto ShowsTitleAt = [&](int32_t Left, int32_t Top, const TScreenshot& S) {
        if (S.Width < Left + 640 || S.Height < Top + 480) return false;
        for (TPoint P : Probes)
            if (S.At(Left + P.X, Top + P.Y) != PictureRgb(*Title, P.X, P.Y)) return false;
        return true;
    };
    for (int N = 0; N < 3; ++N) {
        std::this_thread::sleep_for(700ms);
        ASSERT_TRUE(PressKey("space"));
    }
    ASSERT_TRUE(WaitFor([&](const TScreenshot& S) { return ShowsTitleAt(192, 144, S); }, 30)) << "no title";
    EXPECT_EQ(WindowPosition(), (TPoint{192, 144}));
    const TScreenshot Desktop = Shot();

    // Alt+Enter: the screen is 640x480 and the window covers it.
    ASSERT_TRUE(PressKey("alt+Return"));
    ASSERT_TRUE(WaitForMode("640x480"));
    EXPECT_EQ(WindowPositionBecomes({0, 0}), (TPoint{0, 0}));
    const TPoint Centred{192, 144}, Origin{0, 0};
    EXPECT_TRUE(WaitFor([&](const TScreenshot& S) { return S.Width == 640 && Mismatches(S, Origin, Desktop, Centred) == 0; }, 5))
        << "the switched screen does not show the title as the window showed it";

    // New frames show there too: the keyboard walks the menu down to the screen item.
    for (int32_t Item = 0; Item < 4; ++Item) {
        ASSERT_TRUE(PressKey("Down"));
        EXPECT_TRUE(WaitFor([&](const TScreenshot& S) { return S.Width == 640 && S.At(61, 31 + 50 * Item) == 0xE0FF53; }, 5))
            << "no highlight on item " << Item;
    }
    // The screen item switches back: the window is centred on the desktop again, and
    // shows the title as it was before, the highlight gone with the chosen item.
    ASSERT_TRUE(PressKey("Return"));
    ASSERT_TRUE(WaitForMode("1024x768"));
    EXPECT_EQ(WindowPositionBecomes({192, 144}), (TPoint{192, 144}));
    EXPECT_TRUE(WaitFor([&](const TScreenshot& S) { return S.Width == 1024 && Mismatches(S, Centred, Desktop, Centred) == 0; }, 5))
        << "the centre of the desktop does not show the title";

    // Alt+F4 while switched ends the game and leaves the desktop's mode.
    ASSERT_TRUE(PressKey("alt+Return"));
    ASSERT_TRUE(WaitForMode("640x480"));
    ASSERT_TRUE(PressKey("alt+F4"));
    EXPECT_EQ(Game.WaitExit(10), 0);
    EXPECT_EQ(CurrentScreenMode(Server.Display), "1024x768");
}

// A request to end (the session's SIGTERM) while switched also restores the desktop.
TEST_F(ScreenModeOnXorg, SigtermWhileSwitchedRestoresTheDesktop) {
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(PressKey("alt+Return"));
    ASSERT_TRUE(WaitForMode("640x480"));
    Game.Signal(SIGTERM);
    EXPECT_EQ(Game.WaitExit(10), 0);
    EXPECT_EQ(CurrentScreenMode(Server.Display), "1024x768");
}

} // namespace
