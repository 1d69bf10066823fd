// The real game under Xvfb through the paths that run its threads: the title with its
// music, the demo that the title's timeout starts, and a test play of a map file.
// scripts/test also runs it built with ThreadSanitizer.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "base/archive.h"
#include "graphics/core/bitmap.h"
#include "stage/core/replay_file.h"
#include "tests/e2e/game_process.h"
#include "tests/e2e/xorg.h"
#include "tests/e2e/xvfb.h"
#include "tests/stage/board_picture.h"

namespace {

namespace fs = std::filesystem;

// Generous: a sanitizer build runs several times slower.
constexpr int32_t ScreenSeconds = 90;

struct GamePlay : ::testing::Test {
    TXvfb Server;
    TGameProcess Game;
    TSAF Archive{MIRVO_SAF};
    // The window's client area is centred on the 1024 x 768 screen.
    static constexpr int32_t Left = 192, Top = 144;

    void SetUp() override { ASSERT_TRUE(Server.Running()) << Server.Error; }

    // Whether the screen shows the archive picture Name at (X, Y) of the client area, at
    // the Probes of the picture, or else at a grid of points all over it.
    std::function<bool(const TScreenshot&)> Shows(const std::string& Name, int32_t X, int32_t Y,
                                                  std::vector<TPoint> Probes = {}) {
        std::shared_ptr<TBitmapX> Picture = TBitmapX::CreateFromArchive(&Archive, Name);
        EXPECT_FALSE(Picture->Empty()) << Name;
        if (Probes.empty())
            for (int32_t Py = 4; Py < Picture->PixHeight; Py += 9)
                for (int32_t Px = 4; Px < Picture->PixWidth; Px += 13) Probes.push_back({Px, Py});
        return [=](const TScreenshot& S) {
            if (S.Width != 1024 || Picture->Empty()) return false;
            for (TPoint P : Probes)
                if (S.At(Left + X + P.X, Top + Y + P.Y) != PictureRgb(*Picture, P.X, P.Y)) return false;
            return true;
        };
    }
    // A map drawn as text (tests/stage/board_picture.h), written into the game's folder.
    std::string WriteMap(const std::string& Name, const std::vector<std::string_view>& Rows) {
        const std::string Path = Game.Folder + "/" + Name;
        const std::vector<uint8_t> Bytes = EncodeStageMap(picture::Map(Rows));
        FILE* F = std::fopen(Path.c_str(), "wb");
        EXPECT_NE(F, nullptr) << Path;
        if (F) {
            EXPECT_EQ(std::fwrite(Bytes.data(), 1, Bytes.size(), F), Bytes.size()) << Path;
            EXPECT_EQ(std::fclose(F), 0) << Path;
        }
        return Path;
    }
    bool WaitFor(const std::function<bool(const TScreenshot&)>& Seen) {
        return WaitForScreen(Server.Display, Game.Folder + "/shot.ppm", Seen, ScreenSeconds);
    }
    // Whether the status bar's step count shows Steps: four digits of Numeric3 at (290, 448).
    std::function<bool(const TScreenshot&)> ShowsSteps(int32_t Steps) {
        std::shared_ptr<TBitmapX> Digits = TBitmapX::CreateFromArchive(&Archive, "Numeric3");
        EXPECT_FALSE(Digits->Empty());
        const int32_t Width = Digits->PixWidth / 14, Height = Digits->PixHeight;
        return [=](const TScreenshot& S) {
            if (S.Width != 1024 || Digits->Empty()) return false;
            int32_t Rest = Steps;
            for (int32_t K = 3; K >= 0; --K, Rest /= 10)
                for (int32_t Y = 0; Y < Height; ++Y)
                    for (int32_t X = 0; X < Width; ++X)
                        if (S.At(Left + 290 + Width * K + X, Top + 448 + Y) != PictureRgb(*Digits, Width * (Rest % 10) + X, Y))
                            return false;
            return true;
        };
    }
    // The first window that xdotool finds with these search options, once there is one.
    static std::string FirstWindow(const std::vector<std::string>& Options) {
        std::vector<std::string> Args{"xdotool", "search", "--onlyvisible"};
        Args.insert(Args.end(), Options.begin(), Options.end());
        for (int N = 0; N < 100; ++N) {
            const std::string Found = ProgramOutput(Args);
            if (!Found.empty()) return Found.substr(0, Found.find('\n'));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }
};

TEST_F(GamePlay, TheTitleLeftAloneStartsTheDemoAndAMapFileIsPlayed) {
    ASSERT_TRUE(Game.Start());
    // Points of the title picture away from the menu and the version text.
    ASSERT_TRUE(WaitFor(Shows("MVTEST", 0, 0, {{300, 100}, {500, 300}, {250, 420}, {620, 20}})))
        << "the title did not appear";
    // With no score yet the menu's timeout starts the demo, which opens on the start picture.
    ASSERT_TRUE(WaitFor(Shows("START", 230, 170))) << "the demo did not start";
    std::this_thread::sleep_for(std::chrono::seconds(4));
    ASSERT_TRUE(PressKey("alt+F4"));
    EXPECT_EQ(Game.WaitExit(60), 0);

    const std::string Map = WriteMap("ROOM.NBP", {"#######", "#@....#", "#.....#", "#######"});
    ASSERT_TRUE(Game.Start({Map}));
    ASSERT_TRUE(WaitFor(Shows("START", 230, 170))) << "the test play did not start";
    ASSERT_TRUE(WaitFor([&](const TScreenshot& S) { return !Shows("START", 230, 170)(S); }));
    for (const char* Step : {"Right", "Right", "Down", "Left"}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(PressKey(Step));
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(PressKey("alt+F4"));
    EXPECT_EQ(Game.WaitExit(60), 0);
    // Left unfinished, the test play keeps no replay and no temp file.
    for (const fs::directory_entry& E : fs::directory_iterator(Game.Folder))
        EXPECT_FALSE(E.path().extension() == ".TMP" || E.path().extension() == ".DID") << E.path();
}

// Closed with Alt+F4 at the trail, where a test play waits for a key after the exit, the
// game keeps the recording of the clear.
TEST_F(GamePlay, ATestPlayClosedAtTheTrailKeepsItsReplayFile) {
    const std::string Map = WriteMap("KEY.NBP", {"######", "#@K.E#", "######"});
    ASSERT_TRUE(Game.Start({Map}));
    ASSERT_TRUE(WaitFor(Shows("START", 230, 170))) << "the test play did not start";
    ASSERT_TRUE(WaitFor([&](const TScreenshot& S) { return !Shows("START", 230, 170)(S); }));
    // The trail lightens the start cell, which the player leaves at once: two points of
    // it, against the same points of a plain floor cell before the first step.
    const std::vector<TPoint> Points{{14, 30}, {6, 22}};
    constexpr int32_t FloorCell = 72;
    const auto Sum = [](uint32_t Rgb) { return (Rgb >> 16) + (Rgb >> 8 & 255) + (Rgb & 255); };
    std::vector<uint32_t> Floor;
    // Once the iris has opened over it.
    ASSERT_TRUE(WaitFor([&](const TScreenshot& S) {
        Floor.clear();
        for (TPoint P : Points) Floor.push_back(S.At(Left + FloorCell + P.X, Top + P.Y));
        return std::all_of(Floor.begin(), Floor.end(), [&](uint32_t Rgb) { return Sum(Rgb) > 150; });
    }));
    const auto Trail = [&](const TScreenshot& S) {
        for (size_t I = 0; I < Points.size(); ++I)
            if (Sum(S.At(Left + Points[I].X, Top + Points[I].Y)) < Sum(Floor[I]) + 60) return false;
        return true;
    };
    // Right until the exit: a press during an animation is lost, and the wall and the
    // exit keep the player from going further.
    bool AtTrail = false;
    for (int32_t Press = 0; Press < 12 && !AtTrail; ++Press) {
        ASSERT_TRUE(PressKey("Right"));
        AtTrail = WaitForScreen(Server.Display, Game.Folder + "/shot.ppm", Trail, 6);
    }
    ASSERT_TRUE(AtTrail) << "the trail did not appear";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_EQ(Game.Exited(), -2) << "the game still waits for a key at the trail";
    ASSERT_TRUE(PressKey("alt+F4"));
    EXPECT_EQ(Game.WaitExit(60), 0);
    std::vector<uint8_t> Bytes(64);
    FILE* F = std::fopen((Game.Folder + "/KEY.DID").c_str(), "rb");
    ASSERT_NE(F, nullptr) << "no replay file of the clear";
    Bytes.resize(std::fread(Bytes.data(), 1, Bytes.size(), F));
    std::fclose(F);
    const TReplay Replay = DecodeReplay(Bytes);
    EXPECT_EQ(Replay.Moves, (std::vector<uint8_t>{dirRight, dirRight, dirRight}));
    EXPECT_TRUE(Replay.HasTrailer);
    EXPECT_EQ(Replay.Trailer.Steps, 3);
    for (const fs::directory_entry& E : fs::directory_iterator(Game.Folder))
        EXPECT_NE(E.path().extension(), ".TMP") << E.path();
}

// Under a window manager, keys do not play while another window has the focus: Right
// pressed in the game and released in another window moves the player no further,
// neither then nor when the game has the focus again, when Right held walks on.
TEST_F(GamePlay, NoPlayWhileAnotherWindowHasTheFocus) {
    TOpenbox Wm(Game.Folder);
    if (!Wm.Missing.empty()) GTEST_SKIP() << Wm.Missing;
    ASSERT_TRUE(Wm.Running()) << Wm.Error;
    const pid_t Other = StartProgram({"xlogo"});
    ASSERT_GT(Other, 0);
    const std::string Map = WriteMap("HALL.NBP", {"####################", "#@................G#", "####################"});
    const std::string OtherWindow = FirstWindow({"--class", "xlogo"});
    ASSERT_FALSE(OtherWindow.empty());
    ASSERT_TRUE(Game.Start({Map}));
    ASSERT_TRUE(WaitFor(ShowsSteps(0))) << "the test play did not start";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::string GameWindow = FirstWindow({"--name", "^Mirvo! 8$"});
    ASSERT_FALSE(GameWindow.empty());

    ASSERT_EQ(RunProgram({"xdotool", "keydown", "Right", "sleep", "0.05", "windowactivate", "--sync", OtherWindow,
                          "keyup", "Right"}),
              0);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    int32_t Steps = -1;
    TScreenshot Shot;
    ASSERT_TRUE(TakeScreenshot(Server.Display, Game.Folder + "/shot.ppm", Shot));
    for (int32_t N = 0; N < 3 && Steps < 0; ++N)
        if (ShowsSteps(N)(Shot)) Steps = N;
    EXPECT_NE(Steps, -1) << "the player walked on while another window had the focus";
    ASSERT_EQ(RunProgram({"xdotool", "windowactivate", "--sync", GameWindow}), 0);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_TRUE(WaitFor(ShowsSteps(Steps))) << "Right still counted as held";

    ASSERT_EQ(RunProgram({"xdotool", "keydown", "Right", "sleep", "1", "keyup", "Right"}), 0);
    const auto Still = ShowsSteps(Steps);
    EXPECT_TRUE(WaitFor([&](const TScreenshot& S) { return S.Width == 1024 && !Still(S); })) << "Right held walks no more";
    Game.Signal(SIGTERM);
    EXPECT_EQ(Game.WaitExit(ScreenSeconds), 0);
    StopProgram(Other);
}

} // namespace
