// The real game's end under Xvfb: on Alt+F4 (the game's own, or a window manager's close
// request), SIGTERM, the title's QUIT and the close of a message box the window leaves the
// screen first, and the sound's teardown waits (500 + 400 ms) come after it; a game started
// once the window has gone starts on the saved progress. The times are printed.
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <sys/stat.h>

#include "base/archive.h"
#include "graphics/core/bitmap.h"
#include "stage/core/hist_file.h"
#include "tests/e2e/archive_hist.h"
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

// The title on the screen, at points of its picture away from the menu and the version text.
std::function<bool(const TScreenshot&)> ShowsTitle(const TSAF& Archive) {
    std::shared_ptr<TBitmapX> Title = TBitmapX::CreateFromArchive(&Archive, "MVTEST");
    EXPECT_FALSE(Title->Empty());
    return [Title](const TScreenshot& S) {
        if (Title->Empty()) return false;
        for (TPoint P : {TPoint{300, 100}, TPoint{500, 300}, TPoint{250, 420}})
            if (S.Width != 1024 || S.At(Left + P.X, Top + P.Y) != PictureRgb(*Title, P.X, P.Y)) return false;
        return true;
    };
}

// Past the splash to the title, with the pointer on the title menu's item (0 to 4).
void GoToTitleMenu(const TXvfb& Server, TGameProcess& Game, const TSAF& Archive, int32_t Item) {
    for (int N = 0; N < 3; ++N) {
        std::this_thread::sleep_for(700ms);
        ASSERT_TRUE(PressKey("space"));
    }
    ASSERT_TRUE(WaitForScreen(Server.Display, Game.Folder + "/shot.ppm", ShowsTitle(Archive), 30)) << "no title";
    ASSERT_TRUE(Xdotool({"mousemove", std::to_string(Left + 60 + 70), std::to_string(Top + 30 + 50 * Item + 20)}));
    std::this_thread::sleep_for(500ms);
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
    const TSAF Archive(MIRVO_SAF);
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
            // The pointer on QUIT, the last of the title's buttons.
            ASSERT_NO_FATAL_FAILURE(GoToTitleMenu(Server, Game, Archive, 4));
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

// The stage a save file continues at, or -1 when it cannot be read.
int32_t SavedLastStage(const std::string& File, const THistFile& Expected) {
    std::ifstream In(File, std::ios::binary);
    const std::vector<uint8_t> Bytes((std::istreambuf_iterator<char>(In)), {});
    THistFile Hist;
    std::string Message;
    if (!DecodeHistory(Bytes, Expected.DataVersion, Expected.StageCount, Hist, Message)) return -1;
    return Hist.LastStage;
}

// A game started at once, 300 ms or 1 s after the first one's window went on Alt+F4
// shows its window, and the save file holds the progress of the first game: a new
// game begun at stage 0 over a save file that stood at stage 5.
TEST(QuitOnXvfb, AGameStartedOnceTheWindowHasGoneShowsItsWindow) {
    const TSAF Archive(MIRVO_SAF);
    THistFile Saved = HistForArchive(MIRVO_SAF);
    Saved.Options = -1;
    Saved.LastStage = 5;
    for (const auto After : {0ms, 300ms, 1000ms}) {
        SCOPED_TRACE(std::to_string(After.count()) + " ms after");
        TXvfb Server;
        ASSERT_TRUE(Server.Running()) << Server.Error;
        TGameProcess First;
        const std::string Save = First.Folder + "/HIST.DAT";
        {
            const std::vector<uint8_t> Bytes = EncodeHistory(Saved);
            std::ofstream(Save, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()),
                                                        std::streamsize(Bytes.size()));
        }
        ASSERT_TRUE(First.Start());
        TWindowWatch Window;
        ASSERT_TRUE(Window.Find("Mirvo! 8", 640, 480, 30)) << "the first game's window did not show";
        ASSERT_NO_FATAL_FAILURE(GoToTitleMenu(Server, First, Archive, 0));
        // Held a while: the game reads the buttons' state.
        ASSERT_TRUE(Xdotool({"mousedown", "1", "sleep", "0.1", "mouseup", "1"}));
        std::this_thread::sleep_for(2s);  // the new game has begun: the rules are shown

        // The keys are let go while the second game starts, before its window can show.
        pid_t Keys = StartProgram({"xdotool", "keydown", "alt+F4", "sleep", "0.1", "keyup", "alt+F4"});
        const auto Gone = Window.WaitGone(10);
        ASSERT_TRUE(Gone.has_value()) << "the window stayed";
        std::this_thread::sleep_until(*Gone + After);
        TGameProcess Second(First.Folder);
        const TClock::time_point Started = TClock::now();
        ASSERT_TRUE(Second.Start());
        EXPECT_EQ(WaitExit(Keys, 5), 0);
        TWindowWatch SecondWindow;
        const bool Shown = SecondWindow.Find("Mirvo! 8", 640, 480, 15);
        const TClock::time_point Seen = TClock::now();
        EXPECT_TRUE(Shown) << "the second game showed no window; it ended with " << Second.Exited();
        EXPECT_EQ(SavedLastStage(Save, Saved), 0) << "the first game's end was not saved before the second started";
        EXPECT_EQ(First.WaitExit(10), 0);
        if (Shown)
            std::printf("started %.0f ms after the window went: its window showed after %.0f ms\n", Ms(Started - *Gone),
                        Ms(Seen - Started));
        if (!Shown) continue;
        // The second game's own end saves what it read: the first game's progress.
        std::this_thread::sleep_for(1s);
        ASSERT_TRUE(PressKey("alt+F4"));
        EXPECT_EQ(Second.WaitExit(20), 0);
        EXPECT_EQ(SavedLastStage(Save, Saved), 0) << "the second game began on an older save file";
    }
}

// The display gone under a running game (the X server killed): the game ends in order,
// with a line on stderr, its progress saved and status 1; no abort. The window and the
// title are watched through screenshots only: a connection of the test's own would
// take the test down with the server.
TEST(QuitOnXvfb, TheDisplayKilledUnderTheGameEndsItWithItsLastSave) {
    const TSAF Archive(MIRVO_SAF);
    const THistFile Expected = HistForArchive(MIRVO_SAF);
    TXvfb Server;
    ASSERT_TRUE(Server.Running()) << Server.Error;
    TGameProcess Game;
    Game.CaptureStderr = true;
    ASSERT_TRUE(Game.Start());
    ASSERT_NO_FATAL_FAILURE(GoToTitleMenu(Server, Game, Archive, 0));
    // The game wrote the save file as it started; its end writes it again.
    const std::string Save = Game.Folder + "/HIST.DAT";
    ASSERT_TRUE(std::filesystem::remove(Save));
    Server.Kill();
    EXPECT_EQ(Game.WaitExit(10), 1) << Game.Stderr();
    const std::string Said = Game.Stderr();
    EXPECT_EQ(Said.find("terminate called"), std::string::npos) << Said;
    EXPECT_NE(Said.find("lost the display " + Server.Display), std::string::npos) << Said;
    EXPECT_EQ(SavedLastStage(Save, Expected), 0) << "the save file is not whole";
}

// An ending signal while the save file cannot be written: nobody is there to answer a
// box, so the refusal goes to stderr with the file and its cause, and the game ends at
// once with status 1. A quit the player chose shows the box and waits for it.
TEST(QuitOnXvfb, ARefusedExitSaveIsToldOnStderrWhenASignalEndsTheGame) {
    const struct {
        const char* What;
        std::function<bool(TGameProcess&)> Do;
        bool Box;
    } Quits[] = {{"SIGTERM", [](TGameProcess& G) { G.Signal(SIGTERM); return true; }, false},
                 {"Alt+F4", [](TGameProcess&) { return PressKey("alt+F4"); }, true}};
    for (const auto& Q : Quits) {
        SCOPED_TRACE(Q.What);
        TXvfb Server;
        ASSERT_TRUE(Server.Running()) << Server.Error;
        TGameProcess Game;
        Game.CaptureStderr = true;
        ASSERT_TRUE(Game.Start());
        TWindowWatch Window;
        ASSERT_TRUE(Window.Find("Mirvo! 8", 640, 480, 30)) << "the game's window did not show";
        std::this_thread::sleep_for(1s);
        const std::string Save = Game.Folder + "/HIST.DAT";
        ASSERT_EQ(chmod(Save.c_str(), 0444), 0);
        ASSERT_TRUE(Q.Do(Game));
        if (Q.Box) {
            EXPECT_EQ(Game.WaitExit(3), -2) << "the game did not wait for its box";
            ASSERT_TRUE(PressKey("Return"));
        }
        EXPECT_EQ(Game.WaitExit(Q.Box ? 10 : 2), 1);
        EXPECT_NE(Game.Stderr().find(Save + ": "), std::string::npos) << Game.Stderr();
    }
}

// A FIFO in place of the title music: the title shows without music, a line on stderr
// names the file, and an ending signal ends the game.
TEST(QuitOnXvfb, AFifoInPlaceOfTheTitleMusicLeavesTheTitleSilent) {
    const TSAF Archive(MIRVO_SAF);
    TXvfb Server;
    ASSERT_TRUE(Server.Running()) << Server.Error;
    TGameProcess Game;
    Game.CaptureStderr = true;
    const std::string Music = Game.Folder + "/VOREL061(TITLE).ogg";
    std::filesystem::remove(Music);
    ASSERT_EQ(mkfifo(Music.c_str(), 0600), 0);
    ASSERT_TRUE(Game.Start());
    ASSERT_NO_FATAL_FAILURE(GoToTitleMenu(Server, Game, Archive, 0));
    EXPECT_NE(Game.Stderr().find(Music + ": is a FIFO"), std::string::npos) << Game.Stderr();
    Game.Signal(SIGTERM);
    EXPECT_EQ(Game.WaitExit(10), 0);
}

} // namespace
