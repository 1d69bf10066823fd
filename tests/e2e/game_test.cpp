// The real game under Xvfb: it shows the title, its menu answers the keys, and
// Alt+F4 ends it.
#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/archive.h"
#include "graphics/core/bitmap.h"
#include "platform/core/geometry.h"
#include "tests/e2e/game_process.h"
#include "tests/e2e/xvfb.h"

namespace {

namespace fs = std::filesystem;

constexpr int TitleSeconds = 5;
constexpr double TitleCpuLimit = 1;  // percent of one core

struct GameOnXvfb : ::testing::Test {
    TXvfb Server;
    TGameProcess Game;
    std::string& Folder = Game.Folder;
    // The window's client area is centred on the 1024 x 768 screen.
    static constexpr int32_t Left = 192, Top = 144;

    void SetUp() override {
        ASSERT_TRUE(Server.Running()) << Server.Error;
        // What a save of the game and one of the editor left when they were killed.
        for (const char* Leftover : {"/~mirvo-0A1B.TMP", "/~Vantorel-0A1B.TMP"}) std::fclose(std::fopen((Folder + Leftover).c_str(), "w"));
        ASSERT_TRUE(Game.Start());
    }
    bool WaitFor(const std::function<bool(const TScreenshot&)>& Seen, int32_t Seconds) {
        return WaitForScreen(Server.Display, Folder + "/shot.ppm",
                             [&](const TScreenshot& S) { return S.Width == 1024 && Seen(S); }, Seconds);
    }
    void Key(const std::string& Name) { ASSERT_TRUE(PressKey(Name)); }
};

TEST_F(GameOnXvfb, ShowsTheTitleAnswersTheMenuKeysAndEndsOnAltF4) {
    TSAF Archive(MIRVO_SAF);
    auto Title = TBitmapX::CreateFromArchive(&Archive, "MVTEST");
    ASSERT_FALSE(Title->Empty());
    // Points of the title picture away from the menu and the version text.
    const TPoint Probes[] = {{300, 100}, {500, 300}, {250, 420}, {620, 20}};
    auto ShowsTitle = [&](const TScreenshot& S) {
        for (TPoint P : Probes)
            if (S.At(Left + P.X, Top + P.Y) != PictureRgb(*Title, P.X, P.Y)) return false;
        return true;
    };
    // The splash goes by on any key.
    for (int N = 0; N < 3; ++N) {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        Key("space");
    }
    ASSERT_TRUE(WaitFor(ShowsTitle, 30)) << "the title did not appear";
    EXPECT_FALSE(fs::exists(Folder + "/~mirvo-0A1B.TMP")) << "the game's leftover temp file is removed at start";
    EXPECT_TRUE(fs::exists(Folder + "/~Vantorel-0A1B.TMP")) << "the editor's is not the game's to remove";

    // Waiting at the title menu costs little: its loop sleeps until input or its time
    // comes. (The music plays on other threads.)
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double Before = Game.MainThreadCpuSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(TitleSeconds));
    const double Percent = (Game.MainThreadCpuSeconds() - Before) / TitleSeconds * 100;
    std::printf("title menu: %.2f %% of one core over %d s\n", Percent, TitleSeconds);
    EXPECT_GE(Before, 0);
    EXPECT_LE(Percent, TitleCpuLimit);

    // An arrow key shows the keyboard highlight: a frame in $53FFE0 on the first button.
    Key("Down");
    EXPECT_TRUE(WaitFor([&](const TScreenshot& S) { return S.At(Left + 61, Top + 31) == 0xE0FF53; }, 10));

    // Escape cancels the menu: the high scores on their dark red ground.
    Key("Escape");
    EXPECT_TRUE(WaitFor([&](const TScreenshot& S) { return S.At(Left + 4, Top + 150) == 0x1E0000; }, 10));

    Key("alt+F4");
    EXPECT_EQ(Game.WaitExit(10), 0);
    EXPECT_TRUE(fs::exists(Folder + "/HIST.DAT")) << "the save file is kept beside the game";
}

// A quick drag of the window: a press at (100, 450) and 39 motions of -8, -8 in one burst,
// most of them queued before the game sees the first. The point pressed stays under the
// mouse, and the window stays where the mouse left it.
TEST_F(GameOnXvfb, ABurstDragKeepsThePressedPointUnderTheMouse) {
    std::string Window = ProgramOutput({"xdotool", "search", "--sync", "--name", "^Mirvo! 8$"});
    ASSERT_FALSE(Window.empty());
    Window.erase(Window.find('\n'));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::vector<std::string> Drag{"xdotool", "mousemove", std::to_string(Left + 100), std::to_string(Top + 450),
                                  "sleep", "0.2", "mousedown", "1"};
    for (int N = 0; N < 39; ++N) Drag.insert(Drag.end(), {"mousemove_relative", "--", "-8", "-8"});
    Drag.insert(Drag.end(), {"sleep", "0.5", "mouseup", "1", "sleep", "0.5"});
    ASSERT_EQ(RunProgram(Drag), 0);
    auto Shell = [](const std::vector<std::string>& Args) {
        const std::string Text = ProgramOutput(Args);
        const size_t X = Text.find("X="), Y = Text.find("Y=");
        return X == std::string::npos || Y == std::string::npos
                   ? TPoint{-9999, -9999}
                   : TPoint{std::stoi(Text.substr(X + 2)), std::stoi(Text.substr(Y + 2))};
    };
    const TPoint At = Shell({"xdotool", "getwindowgeometry", "--shell", Window});
    const TPoint Mouse = Shell({"xdotool", "getmouselocation", "--shell"});
    EXPECT_LE(std::abs(At.X + 100 - Mouse.X), 1) << "window at " << At.X << ", mouse at " << Mouse.X;
    EXPECT_LE(std::abs(At.Y + 450 - Mouse.Y), 1) << "window at " << At.Y << ", mouse at " << Mouse.Y;
    Key("alt+F4");
    EXPECT_EQ(Game.WaitExit(10), 0);
}

} // namespace
