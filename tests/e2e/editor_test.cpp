#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include "editor/editor_pictures.h"
#include "graphics/core/bitmap.h"
#include "tests/e2e/xvfb.h"

namespace {

// Pixels of the screen's 20x20 square at (X, Y) that differ from chip Code of the sheet.
int32_t ChipMismatches(const TScreenshot& Shot, int32_t X, int32_t Y, TBitmapX& Sheet, int32_t Code)
{
    int32_t Bad = 0;
    for (int32_t DY = 0; DY < 20; ++DY)
        for (int32_t DX = 0; DX < 20; ++DX) {
            const uint8_t* P = Sheet.Row((Code / 10) * 20 + DY) + 3 * ((Code % 10) * 20 + DX);
            const uint32_t Chip = uint32_t(P[2]) << 16 | uint32_t(P[1]) << 8 | P[0];
            Bad += Shot.At(X + DX, Y + DY) != Chip;
        }
    return Bad;
}

int32_t Field(const std::string& Shell, const std::string& Name)
{
    const size_t At = Shell.find(Name + "=");
    return At == std::string::npos ? -1 : std::atoi(Shell.c_str() + At + Name.size() + 1);
}

// The editor on a private X server, with its window found.
class EditorOnXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Server.Running()) << Server.Error;
        Lock = std::filesystem::temp_directory_path() / ("mirvo-e2e-editor-" + std::to_string(getpid()));
        std::filesystem::create_directories(Lock);
        std::filesystem::permissions(Lock, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", Lock.c_str(), 1);
        unsetenv("QT_QPA_PLATFORM");
        Editor = StartProgram({VANTOREL});
        ASSERT_GT(Editor, 0);
        Window = FindWindow("Mirvo");
        ASSERT_FALSE(Window.empty());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    void TearDown() override
    {
        StopProgram(Editor);
        std::filesystem::remove_all(Lock);
    }
    // The first visible window whose name holds Name, waited for up to Seconds; empty when none.
    static std::string FindWindow(const std::string& Name, int Seconds = 20)
    {
        std::string Found = ProgramOutput(
            {"timeout", std::to_string(Seconds), "xdotool", "search", "--sync", "--onlyvisible", "--name", Name});
        return Found.substr(0, Found.find('\n'));
    }
    // A left click at (X, Y) of the editor's window.
    void Click(int32_t X, int32_t Y)
    {
        ASSERT_EQ(RunProgram({"xdotool", "mousemove", "--window", Window, std::to_string(X), std::to_string(Y),
                              "click", "1"}),
                  0);
    }

    TXvfb Server;
    std::filesystem::path Lock;
    pid_t Editor = -1;
    std::string Window;
};

TEST_F(EditorOnXvfb, AClickOnTheMapDrawsTheChosenChip)
{
    const std::string Geometry = ProgramOutput({"xdotool", "getwindowgeometry", "--shell", Window});
    const int32_t WX = Field(Geometry, "X"), WY = Field(Geometry, "Y");
    ASSERT_GE(WX, 0) << Geometry;
    EXPECT_EQ(Field(Geometry, "WIDTH"), 450);
    EXPECT_EQ(Field(Geometry, "HEIGHT"), 466);

    // The wall chip (code 8) of the palette, then view cell (3, 2) of the map.
    const int32_t PaletteX = 4, PaletteY = 250, ViewX = 5, ViewY = 5;
    Click(PaletteX + 8 * 30 + 15, PaletteY + 15);
    Click(ViewX + 3 * 20 + 10, ViewY + 2 * 20 + 10);

    RegisterEditorPictures();
    auto Sheet = TBitmapX::CreateFromResource("PB", "BITMAP");
    TScreenshot Shot;
    const std::string ShotFile = Lock / "shot.ppm";
    int32_t Drawn = -1;
    for (int Try = 0; Try < 50 && Drawn != 0; ++Try) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(TakeScreenshot(Server.Display, ShotFile, Shot));
        Drawn = ChipMismatches(Shot, WX + ViewX + 3 * 20, WY + ViewY + 2 * 20, *Sheet, 8);
    }
    EXPECT_EQ(Drawn, 0);
    EXPECT_EQ(ChipMismatches(Shot, WX + ViewX + 4 * 20, WY + ViewY + 2 * 20, *Sheet, 0), 0);
}

// A difficulty chosen on an untouched map is unsaved work: 終わる asks, and No
// keeps the editor open.
TEST_F(EditorOnXvfb, ClosingAfterTheDifficultyChangedAsksFirst)
{
    Click(20, 432);   // Hard
    Click(408, 451);  // 終わる
    const std::string Box = FindWindow("確認", 10);
    ASSERT_FALSE(Box.empty());
    EXPECT_EQ(WaitExit(Editor, 1), -2);
    ASSERT_EQ(RunProgram({"xdotool", "windowfocus", "--sync", Box, "key", "n"}), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(FindWindow("確認", 1), "");
    EXPECT_EQ(WaitExit(Editor, 1), -2);
}

}  // namespace
