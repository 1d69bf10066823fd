/*
 * Exercises the map editor form TMEdit through the EditorTest fixture: most tests drive a form M
 * over a fake Host in a temporary folder Dir. The Host records the questions asked, the file
 * dialogs and the folder pickers opened, and it answers from queued values in order. Each test
 * queues what the user would choose, calls a click handler, then checks the form's exposed fields
 * and buttons. The cases cover the chip palette, the status boxes, the question about unsaved
 * work, the form's screen position, the start-up state, hidden drawing and the check for a game
 * beside the editor.
 */
#include <sys/stat.h>
#include <utime.h>
#include <ctime>
#include <fstream>
#include <functional>
#include "editor/test_play.h"
#include "stage/core/cell_codes.h"
#include "stage/core/stage_map.h"
#include "tests/editor/editor_fixture.h"

namespace {

TEST_F(EditorTest, PaletteOffersOnlyItsCodesAndTakesTheUndoCopy)
{
    // The wall is placed before any click so the checks show when the undo copy of EditMap is
    // taken: a click on a code that is not offered leaves UndoMap untouched.
    At(3, 3) = ccWall;
    M->ChipMouseUp(3 * 30 + 5, 5);  // code 3, not offered
    M->ChipMouseUp(9 * 30 + 5, 5);  // code 9, not offered
    EXPECT_EQ(M->SelectedChip, 0);
    EXPECT_EQ(M->UndoMap[CellIndex(3, 3)], ccVoid);

    // Palette cells are 30 pixels square. x 269 and y 29 fall in column 8, row 0, on the last
    // pixel of that cell, which holds ccWall.
    M->ChipMouseUp(8 * 30 + 29, 29);
    EXPECT_EQ(M->SelectedChip, ccWall);
    EXPECT_EQ(M->PaletteCol, 8);
    EXPECT_EQ(M->PaletteRow, 0);
    EXPECT_EQ(M->UndoMap[CellIndex(3, 3)], ccWall);
    // The selected-chip view copies the chip's pixels, so its centre matches the centre of palette
    // cell 8.
    EXPECT_EQ(Pixel(*M->SelectedView, 15, 15), Pixel(*M->Chip, 8 * 30 + 15, 15));

    // Outside the palette the position is clamped: row 3, column 0 is code 30.
    M->ChipMouseUp(-5, 1000);
    EXPECT_EQ(M->SelectedChip, ccPiece3);
}

TEST_F(EditorTest, StatusBoxesCountStartExitAndKeyInTheInnerArea)
{
    struct Case {
        std::vector<std::tuple<int, int, uint8_t>> Cells;
        bool Entrance, Exit, Key;
    };
    // A box is checked only when its code occurs exactly once. An empty map and a map with two
    // starts leave the entrance box off. ccExitWall counts as an exit and ccKeyBlock as a key, so
    // an exit beside an exit wall counts as two exits.
    const Case Cases[] = {
        {{}, false, false, false},
        {{{2, 2, ccStart}, {3, 2, ccExit}, {4, 2, ccKey}}, true, true, true},
        {{{2, 2, ccStart}, {5, 5, ccStart}}, false, false, false},
        {{{4, 4, ccKeyBlock}, {6, 6, ccExitWall}}, false, true, true},
        {{{4, 4, ccExit}, {6, 6, ccExitWall}, {7, 7, ccKey}, {8, 8, ccKeyBlock}}, false, false, false},
        // The outer ring is not counted.
        {{{0, 3, ccStart}, {19, 3, ccExit}, {5, 13, ccKey}, {2, 2, ccStart}}, true, false, false},
    };
    for (const Case& C : Cases) {
        M->EditMap.fill(ccVoid);
        for (const auto& [X, Y, Code] : C.Cells)
            At(X, Y) = Code;
        // The boxes are recounted in the idle handler, so it runs after every refill of the map.
        M->MyIdleHandler();
        EXPECT_EQ(M->EntranceChecked, C.Entrance);
        EXPECT_EQ(M->ExitQChecked, C.Exit);
        EXPECT_EQ(M->KeyChecked, C.Key);
    }
}

TEST_F(EditorTest, ClosingAsksOnlyAboutUnsavedWork)
{
    // With Modified false, closing goes ahead and asks nothing.
    EXPECT_TRUE(M->FormCloseQuery());
    EXPECT_TRUE(Host.Questions.empty());
    M->Modified = true;
    // Answers are used in order. The first No keeps the form open and the second Yes lets it
    // close, and both questions carry the same text.
    Host.Answers = {false, true};
    EXPECT_FALSE(M->FormCloseQuery());
    EXPECT_TRUE(M->FormCloseQuery());
    ASSERT_EQ(Host.Questions.size(), 2u);
    EXPECT_EQ(Host.Questions[0], "Save してないけど、それでもいい？");
}

// Save writes the difficulty, the two flags and the author with the cells: a
// change to any of them is asked about wherever unsaved cells are, and No keeps it.
TEST_F(EditorTest, EverySettingSaveWritesIsAskedAboutBeforeItIsDropped)
{
    TStageMap Other;
    Other.Cells[CellIndex(3, 3)] = ccWall;
    const std::string File = Dir.Write("other.NBP", EncodeStageMap(Other));
    Dir.Write("maps.NBP", EncodeStageMap(Other));
    struct Setting {
        const char* Name;
        std::function<void()> Change;
        std::function<bool()> Kept;
    };
    const Setting Settings[] = {
        {"difficulty", [&] { M->NEHClick(dfHard); }, [&] { return M->NEHIndex == dfHard; }},
        {"no perfect", [&] { M->NonPerfectClick(true); }, [&] { return M->NonPerfectChecked; }},
        {"centring", [&] { M->CenterClick(false); }, [&] { return !M->CenterChecked; }},
        {"author", [&] { M->Edit1Change("Taro"); }, [&] { return M->Edit1Text == "Taro"; }},
    };
    struct Action {
        const char* Name;
        std::function<void()> Run;
    };
    const Action Actions[] = {
        {"close", [&] { EXPECT_FALSE(M->FormCloseQuery()); }},
        {"Load", [&] { M->LoadClick(); }},
        {"Base", [&] { M->ClearClick(); }},
        {"Fill", [&] { M->ClearByFloorClick(); }},
        {"batch", [&] { M->SpeedButton1Click(); }},
    };
    for (const Setting& S : Settings)
        for (const Action& A : Actions) {
            SCOPED_TRACE(std::string(S.Name) + ", then " + A.Name);
            // Each pair gets a fresh form, so one setting's change cannot carry into the next
            // pair's Modified state.
            M = std::make_unique<TMEdit>(Host);
            M->FormCreate();
            // The bomb is unsaved work in the cells, and the setting change comes after it. The
            // checks below then show whether the No answer kept both.
            At(3, 3) = ccBomb;
            S.Change();
            Host.Questions.clear();
            Host.Dialogs.clear();
            Host.Folders = 0;
            Host.Files = {File};
            Host.Folder = Dir.Path.string();
            // Only one No is queued. The action must ask exactly once and then stop, opening no
            // file dialog and no folder picker.
            Host.Answers = {false};
            A.Run();
            EXPECT_EQ(Host.Questions, std::vector<std::string>{"Save してないけど、それでもいい？"});
            EXPECT_TRUE(Host.Dialogs.empty());
            EXPECT_EQ(Host.Folders, 0);
            EXPECT_EQ(At(3, 3), ccBomb);
            EXPECT_TRUE(S.Kept());
            EXPECT_TRUE(M->Modified);
        }
    // maps.NBP gives the batch a map to work on. No maps.BMP beside it shows that the No stopped
    // the batch before it made a picture.
    EXPECT_FALSE(std::filesystem::exists(Dir.File("maps.BMP")));
}

TEST_F(EditorTest, ASettingLeftAsItWasIsNoChange)
{
    // Each call sets the value the form starts with, so none of them counts as a change.
    M->NEHClick(dfNormal);
    M->CenterClick(true);
    M->NonPerfectClick(false);
    M->Edit1Change("Your name");
    EXPECT_FALSE(M->Modified);
    EXPECT_TRUE(M->FormCloseQuery());
    EXPECT_TRUE(Host.Questions.empty());
}

TEST(EditorForm, PositionIsCentredAndRaisedButNeverAboveTheTop)
{
    struct Case {
        TPoint Screen, Expected;
    };
    const Case Cases[] = {
        {{800, 600}, {175, 17}},   // centred top 67, raised by 50
        {{1024, 768}, {287, 101}},
        {{640, 480}, {95, 0}},     // centred top 7 is under 50
        {{450, 566}, {0, 0}},      // centred top exactly 50
    };
    for (const Case& C : Cases) {
        // The form is centred and then raised by 50, but never above 0. For a 1024 by 768 screen,
        // X is (1024 − 450) / 2 = 287 and Y is (768 − 466) / 2 − 50 = 101.
        const TPoint At = FormPosition(C.Screen, {450, 466});
        EXPECT_EQ(At.X, C.Expected.X);
        EXPECT_EQ(At.Y, C.Expected.Y);
    }
}

TEST_F(EditorTest, StartsWithAnEmptyMapAndChipZero)
{
    for (uint8_t Cell : M->EditMap)
        EXPECT_EQ(Cell, ccVoid);
    // Vmap shows only the inner area, so its cells (0,0) and (17,11) are map cells (1,1) and
    // (18,12), as the hidden-drawing test places them.
    EXPECT_TRUE(ShowsChip(*M->Vmap, 0, 0, ccVoid));
    EXPECT_TRUE(ShowsChip(*M->Vmap, 17, 11, ccVoid));
    EXPECT_EQ(M->CurrentFolder, ExeDir);
    EXPECT_EQ(M->FileNameLabel, "Default.NBP");
    // No game beside the test program: Test File and Replay stay off.
    EXPECT_FALSE(M->GameAvailable);
    EXPECT_FALSE(M->BitBtn2Enabled);
    EXPECT_FALSE(M->BitBtn3Enabled);
}

TEST_F(EditorTest, HiddenDrawingShowsTheExitWallAsABreakableWall)
{
    At(1, 1) = ccExitWall;
    At(18, 12) = ccPiece1;
    M->DrawMap();
    EXPECT_TRUE(ShowsChip(*M->Vmap, 0, 0, ccExitWall));
    EXPECT_TRUE(ShowsChip(*M->Vmap, 17, 11, ccPiece1));
    // DrawMapHidden redraws the view that DrawMap made, and it draws the exit wall as a breakable
    // wall.
    M->DrawMapHidden();
    EXPECT_TRUE(ShowsChip(*M->Vmap, 0, 0, ccBreakWall));
    EXPECT_FALSE(ShowsChip(*M->Vmap, 0, 0, ccExitWall));
}

// Sets both the access and the modification time of File to local midnight on 1 January of Year. A
// tm_isdst of -1 lets mktime decide daylight saving.
void SetAge(const std::string& File, int Year)
{
    std::tm T{};
    T.tm_year = Year - 1900;
    T.tm_mon = 0;
    T.tm_mday = 1;
    T.tm_isdst = -1;
    const time_t When = std::mktime(&T);
    const utimbuf Times{When, When};
    // A failing utime stops the test, since the age checks would otherwise test the file's real
    // age.
    ASSERT_EQ(utime(File.c_str(), &Times), 0);
}

TEST_F(EditorTest, GameIsAvailableOnlyWhenNewerThanTheFirstBuildThatPlaysMaps)
{
    const std::string Folder = AddBackslash(Dir.Path.string());
    EXPECT_FALSE(GameIsAvailable(Folder));
    const std::string Game = Dir.Write("mirvo", {0x7F, 'E', 'L', 'F'});
    SetAge(Game, 2001);
    // The cut-off lies between these two years: a game file from the earlier year is refused and
    // one from the next year is accepted.
    EXPECT_FALSE(GameIsAvailable(Folder));
    SetAge(Game, 2002);
    EXPECT_TRUE(GameIsAvailable(Folder));

    ExeDir = Folder;
    // FormCreate looks in ExeDir, so pointing ExeDir at the folder with the game enables both
    // buttons.
    M->FormCreate();
    EXPECT_TRUE(M->BitBtn2Enabled);
    EXPECT_TRUE(M->BitBtn3Enabled);

    std::filesystem::remove(Game);
    // A folder under the game's name does not count as the game.
    std::filesystem::create_directory(Game);
    EXPECT_FALSE(GameIsAvailable(Folder));
}

}  // namespace
