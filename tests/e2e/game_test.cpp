// The real game under Xvfb: it shows the title, its menu answers the keys, and
// Alt+F4 ends it.
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "base/archive.h"
#include "graphics/bitmap.h"
#include "tests/e2e/xvfb.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

uint32_t PictureRgb(TBitmapX& B, int32_t X, int32_t Y) {
    const uint8_t* P = B.PixelAddress(X, Y);
    return uint32_t(P[2]) << 16 | uint32_t(P[1]) << 8 | P[0];
}

// The game copied with its archive and decoder module into a folder of its own, run there.
struct GameOnXvfb : ::testing::Test {
    TXvfb Server;
    std::string Folder;
    pid_t Pid = -1;
    // The window's client area is centred on the 1024 x 768 screen.
    static constexpr int32_t Left = 192, Top = 144;

    void SetUp() override {
        ASSERT_TRUE(Server.Running()) << Server.Error;
        Folder = fs::temp_directory_path() / ("mirvo-e2e-" + std::to_string(getpid()));
        fs::create_directories(Folder);
        fs::copy_file(MIRVO_EXE, Folder + "/mirvo", fs::copy_options::overwrite_existing);
        fs::copy_file(MIRVO_SAF, Folder + "/MIRVO.SAF", fs::copy_options::overwrite_existing);
        fs::copy_file(DECODER_MODULE, Folder + "/" + fs::path(DECODER_MODULE).filename().string(),
                      fs::copy_options::overwrite_existing);
        // What a save of the game and one of the editor left when they were killed.
        for (const char* Leftover : {"/~mirvo-0A1B.TMP", "/~Vantorel-0A1B.TMP"}) std::fclose(std::fopen((Folder + Leftover).c_str(), "w"));
        setenv("XDG_RUNTIME_DIR", Folder.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string Exe = Folder + "/mirvo";
        char* Argv[] = {const_cast<char*>(Exe.c_str()), nullptr};
        ASSERT_EQ(posix_spawn(&Pid, Exe.c_str(), nullptr, nullptr, Argv, environ), 0);
    }
    void TearDown() override {
        if (Pid > 0 && Exited() < -1) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
        fs::remove_all(Folder);
    }
    // The exit status once the game has ended, -2 while it runs.
    int Exited() {
        int Status = 0;
        const pid_t R = waitpid(Pid, &Status, WNOHANG);
        if (R == 0) return -2;
        Pid = -1;
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    }
    bool WaitFor(const std::function<bool(const TScreenshot&)>& Seen, int32_t Seconds) {
        const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
        while (std::chrono::steady_clock::now() < Until) {
            TScreenshot Shot;
            if (TakeScreenshot(Server.Display, Folder + "/shot.ppm", Shot) && Shot.Width == 1024 && Seen(Shot)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }
    void Key(const std::string& Name) { ASSERT_EQ(RunProgram({"xdotool", "key", Name}), 0); }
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

    // An arrow key shows the keyboard highlight: a frame in $53FFE0 on the first button.
    Key("Down");
    EXPECT_TRUE(WaitFor([&](const TScreenshot& S) { return S.At(Left + 61, Top + 31) == 0xE0FF53; }, 10));

    // Escape cancels the menu: the high scores on their dark red ground.
    Key("Escape");
    EXPECT_TRUE(WaitFor([&](const TScreenshot& S) { return S.At(Left + 4, Top + 150) == 0x1E0000; }, 10));

    Key("alt+F4");
    int Status = -2;
    for (int N = 0; N < 100 && (Status = Exited()) == -2; ++N) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Status, 0);
    EXPECT_TRUE(fs::exists(Folder + "/HIST.DAT")) << "the save file is kept beside the game";
}

} // namespace
