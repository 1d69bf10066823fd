// The real game's end under Xvfb: on Alt+F4 (the game's own, or a window manager's close
// request), SIGTERM, the title's QUIT and the close of a message box the window leaves the
// screen first, and the sound's teardown waits (500 + 400 ms) come after it. The times to
// the unmapping are printed.
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/archive.h"
#include "graphics/core/bitmap.h"
#include "tests/e2e/game_process.h"
#include "tests/e2e/x11_watch.h"
#include "tests/e2e/xorg.h"
#include "tests/e2e/xvfb.h"

namespace {

using namespace std::chrono_literals;
using TClock = TWindowWatch::TClock;

// The window's client area is centred on the 1024 x 768 screen.
constexpr int32_t Left = 192, Top = 144;
// The teardown's waits: 500 ms in FreeSoundCtrl, 400 ms in the controller's destructor.
constexpr auto TeardownWaits = 900ms;
// What the test may see late: the unmapping and the exit are each polled every 5 ms.
constexpr auto Polling = 20ms;

double Ms(TClock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

bool Xdotool(const std::vector<std::string>& Args) {
    std::vector<std::string> Line{"xdotool"};
    Line.insert(Line.end(), Args.begin(), Args.end());
    return RunProgram(Line) == 0;
}

struct TQuit {
    const char* What;
    bool BrokenSave;                        // the game stops at a box about its save file
    bool Openbox;                           // under a window manager: Alt+F4 is its close request
    std::function<bool(TGameProcess&)> Do;  // what ends the game; false when it could not be done
};

TEST(QuitOnXvfb, TheWindowGoesBeforeTheTeardownWaits) {
    const TQuit Quits[] = {
        {"Alt+F4", false, false, [](TGameProcess&) { return Xdotool({"keydown", "alt+F4"}); }},
        {"Alt+F4 under openbox", false, true, [](TGameProcess&) { return Xdotool({"keydown", "alt+F4"}); }},
        {"SIGTERM", false, false, [](TGameProcess& G) { G.Signal(SIGTERM); return true; }},
        // The press on QUIT: it blinks (3 x 100 ms + 40 ms), pauses 200 ms and writes the
        // save file first.
        {"QUIT", false, false, [](TGameProcess&) { return Xdotool({"mousedown", "1"}); }},
        {"a box's close", true, false, [](TGameProcess&) { return Xdotool({"key", "Return"}); }},
    };
    TSAF Archive(MIRVO_SAF);
    auto Title = TBitmapX::CreateFromArchive(&Archive, "MVTEST");
    ASSERT_FALSE(Title->Empty());
    auto ShowsTitle = [&](const TScreenshot& S) {
        for (TPoint P : {TPoint{300, 100}, TPoint{500, 300}, TPoint{250, 420}})
            if (S.Width != 1024 || S.At(Left + P.X, Top + P.Y) != PictureRgb(*Title, P.X, P.Y)) return false;
        return true;
    };
    for (const TQuit& Q : Quits) {
        SCOPED_TRACE(Q.What);
        TXvfb Server;
        ASSERT_TRUE(Server.Running()) << Server.Error;
        TGameProcess Game;
        std::unique_ptr<TOpenbox> Wm;
        if (Q.Openbox) {
            Wm = std::make_unique<TOpenbox>(Game.Folder);
            if (!Wm->Missing.empty()) {
                std::printf("%s: skipped, %s\n", Q.What, Wm->Missing.c_str());
                continue;
            }
            ASSERT_TRUE(Wm->Running()) << Wm->Error;
        }
        if (Q.BrokenSave) std::ofstream(Game.Folder + "/HIST.DAT", std::ios::binary) << std::string(500, 'x');
        ASSERT_TRUE(Game.Start());
        TWindowWatch Window;
        ASSERT_TRUE(Window.Find("Mirvo! 8", 640, 480, 30)) << "the game's window did not show";
        if (Q.BrokenSave) {
            std::this_thread::sleep_for(2s);  // the box comes up over the window
        } else {
            for (int N = 0; N < 3; ++N) {
                std::this_thread::sleep_for(700ms);
                ASSERT_TRUE(PressKey("space"));
            }
            ASSERT_TRUE(WaitForScreen(Server.Display, Game.Folder + "/shot.ppm", ShowsTitle, 30)) << "no title";
            // The pointer on QUIT, the last of the title's buttons.
            ASSERT_TRUE(Xdotool({"mousemove", std::to_string(Left + 60 + 70), std::to_string(Top + 30 + 220)}));
            std::this_thread::sleep_for(500ms);
        }

        const TClock::time_point Asked = TClock::now();
        ASSERT_TRUE(Q.Do(Game));
        const auto Gone = Window.WaitGone(10);
        ASSERT_TRUE(Gone.has_value()) << "the window stayed";
        int Status = -2;
        while ((Status = Game.Exited()) == -2 && TClock::now() - Asked < 20s) std::this_thread::sleep_for(5ms);
        const TClock::time_point Ended = TClock::now();
        Xdotool({"keyup", "alt+F4", "mouseup", "1"});
        std::printf("%s: window gone after %.0f ms, the game ended after %.0f ms\n", Q.What, Ms(*Gone - Asked),
                    Ms(Ended - Asked));
        EXPECT_EQ(Status, Q.BrokenSave ? 1 : 0);
        EXPECT_GE(Ended - *Gone, TeardownWaits - Polling) << "the window went after the teardown waits";
    }
}

} // namespace
