#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "editor/editor_pictures.h"
#include "graphics/bitmap.h"
#include "tests/e2e/xvfb.h"

extern char** environ;

namespace {

// Runs a program and gives back what it wrote to its output.
std::string Output(const std::vector<std::string>& Args)
{
    int Pipe[2];
    if (pipe(Pipe) != 0)
        return {};
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], 1);
    posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
    std::vector<char*> Argv;
    for (const std::string& A : Args)
        Argv.push_back(const_cast<char*>(A.c_str()));
    Argv.push_back(nullptr);
    pid_t Pid = -1;
    const bool Started = posix_spawnp(&Pid, Argv[0], &Actions, nullptr, Argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&Actions);
    close(Pipe[1]);
    std::string Text;
    char Buffer[256];
    ssize_t N;
    while (Started && (N = read(Pipe[0], Buffer, sizeof Buffer)) > 0)
        Text.append(Buffer, size_t(N));
    close(Pipe[0]);
    int Status;
    if (Started)
        waitpid(Pid, &Status, 0);
    return Text;
}

struct TShot {
    int32_t Width = 0, Height = 0;
    std::vector<uint8_t> Rgb;
    uint32_t At(int32_t X, int32_t Y) const
    {
        const uint8_t* P = &Rgb[(size_t(Y) * size_t(Width) + size_t(X)) * 3];
        return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16;  // red in the low byte
    }
};

bool Screenshot(const std::string& Display, TShot& Shot)
{
    const std::string File = "/tmp/mirvo-e2e-editor-" + std::to_string(getpid()) + ".ppm";
    if (RunProgram({"import", "-display", Display, "-window", "root", "-depth", "8", File}) != 0)
        return false;
    std::ifstream In(File, std::ios::binary);
    std::string Magic;
    int Max = 0;
    In >> Magic >> Shot.Width >> Shot.Height >> Max;
    In.get();
    Shot.Rgb.assign(size_t(Shot.Width) * size_t(Shot.Height) * 3, 0);
    In.read(reinterpret_cast<char*>(Shot.Rgb.data()), std::streamsize(Shot.Rgb.size()));
    const bool Ok = Magic == "P6" && Max == 255 && In.good();
    std::remove(File.c_str());
    return Ok;
}

// Pixels of the screen's 20x20 square at (X, Y) that differ from chip Code of the sheet.
int32_t ChipMismatches(const TShot& Shot, int32_t X, int32_t Y, TBitmapX& Sheet, int32_t Code)
{
    int32_t Bad = 0;
    for (int32_t DY = 0; DY < 20; ++DY)
        for (int32_t DX = 0; DX < 20; ++DX) {
            const uint8_t* P = Sheet.Row((Code / 10) * 20 + DY) + 3 * ((Code % 10) * 20 + DX);
            const uint32_t Chip = uint32_t(P[2]) | uint32_t(P[1]) << 8 | uint32_t(P[0]) << 16;
            Bad += Shot.At(X + DX, Y + DY) != Chip;
        }
    return Bad;
}

int32_t Field(const std::string& Shell, const std::string& Name)
{
    const size_t At = Shell.find(Name + "=");
    return At == std::string::npos ? -1 : std::atoi(Shell.c_str() + At + Name.size() + 1);
}

TEST(EditorOnXvfb, AClickOnTheMapDrawsTheChosenChip)
{
    TXvfb Server;
    ASSERT_TRUE(Server.Running()) << Server.Error;
    const std::filesystem::path Lock =
        std::filesystem::temp_directory_path() / ("mirvo-e2e-editor-" + std::to_string(getpid()));
    std::filesystem::create_directories(Lock);
    std::filesystem::permissions(Lock, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", Lock.c_str(), 1);
    unsetenv("QT_QPA_PLATFORM");

    char* Argv[] = {const_cast<char*>(VANTOREL), nullptr};
    pid_t Editor = -1;
    ASSERT_EQ(posix_spawn(&Editor, VANTOREL, nullptr, nullptr, Argv, environ), 0);

    std::string Window = Output({"timeout", "20", "xdotool", "search", "--sync", "--onlyvisible", "--name", "Mirvo"});
    Window = Window.substr(0, Window.find('\n'));
    ASSERT_FALSE(Window.empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string Geometry = Output({"xdotool", "getwindowgeometry", "--shell", Window});
    const int32_t WX = Field(Geometry, "X"), WY = Field(Geometry, "Y");
    ASSERT_GE(WX, 0) << Geometry;
    EXPECT_EQ(Field(Geometry, "WIDTH"), 450);
    EXPECT_EQ(Field(Geometry, "HEIGHT"), 466);

    // The wall chip (code 8) of the palette, then view cell (3, 2) of the map.
    const int32_t PaletteX = 4, PaletteY = 250, ViewX = 5, ViewY = 5;
    ASSERT_EQ(RunProgram({"xdotool", "mousemove", "--window", Window, std::to_string(PaletteX + 8 * 30 + 15),
                          std::to_string(PaletteY + 15), "click", "1"}),
              0);
    ASSERT_EQ(RunProgram({"xdotool", "mousemove", "--window", Window, std::to_string(ViewX + 3 * 20 + 10),
                          std::to_string(ViewY + 2 * 20 + 10), "click", "1"}),
              0);

    RegisterEditorPictures();
    auto Sheet = TBitmapX::CreateFromResource("PB", "BITMAP");
    TShot Shot;
    int32_t Drawn = -1;
    for (int Try = 0; Try < 50 && Drawn != 0; ++Try) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(Screenshot(Server.Display, Shot));
        Drawn = ChipMismatches(Shot, WX + ViewX + 3 * 20, WY + ViewY + 2 * 20, *Sheet, 8);
    }
    EXPECT_EQ(Drawn, 0);
    EXPECT_EQ(ChipMismatches(Shot, WX + ViewX + 4 * 20, WY + ViewY + 2 * 20, *Sheet, 0), 0);

    kill(Editor, SIGTERM);
    int Status;
    waitpid(Editor, &Status, 0);
    std::filesystem::remove_all(Lock);
}

}  // namespace
