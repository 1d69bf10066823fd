/*
 * Exercises TMEdit's map editing by calling its mouse and button handlers directly, then reading
 * back EditMap, UndoMap, the Modified mark, paste state and the pixels of the view. View cell (VX,
 * VY) shows map cell (VX + 1, VY + 1): drawing at view cell (1, 2) changes At(2, 3). The edited
 * area is map columns 1 to 18 and rows 1 to 12, with the outer ring kept as it is by Base, Fill,
 * the mirrors and the rotation. Several tests loop over a table of cases, one SCOPED_TRACE each,
 * sharing one editor, so each iteration resets the state it depends on.
 */
#include <functional>
#include "stage/core/cell_codes.h"
#include "stage/core/stage_map.h"
#include "tests/editor/editor_fixture.h"

namespace {

// View pixel of the middle of view cell (VX, VY).
constexpr int32_t Px(int32_t V) { return V * ChipSize + ChipSize / 2; }

// Helpers that turn a cell or a code into the mouse events a user would make.
class EditingTest : public EditorTest {
protected:
    // The palette is a 30-pixel grid ten codes wide, so code 23 is clicked at (91, 61), one pixel
    // inside column 3 of row 2.
    void Pick(uint8_t Code) { M->ChipMouseUp((Code % 10) * 30 + 1, (Code / 10) * 30 + 1); }
    // A right-button drag from one view cell to another.
    void Select(int32_t X0, int32_t Y0, int32_t X1, int32_t Y1)
    {
        M->VmapMouseDown(ssRight, Px(X0), Px(Y0));
        // The move is sent twice because, as ASelectionCopiesItsBlockAndOutlinesItInWhite shows,
        // the outline drawn by a move shows the selection from before that move; the second move
        // draws it at the end cell.
        M->VmapMouseMove(ssRight, Px(X1), Px(Y1));
        M->VmapMouseMove(ssRight, Px(X1), Px(Y1));
        M->VmapMouseUp(0, Px(X1), Px(Y1));
    }
    // Both corners are map cells and are included.
    void Fill(int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, uint8_t Code)
    {
        for (int32_t X = X0; X <= X1; ++X)
            for (int32_t Y = Y0; Y <= Y1; ++Y)
                At(X, Y) = Code;
    }
};

TEST_F(EditingTest, TheLeftButtonDrawsTheSelectedChipWithoutAnUndoCopy)
{
    Pick(ccWall);
    // (25, 45) is view cell (1, 2), map cell (2, 3); (45, 45) is view cell (2, 2), map cell (3,
    // 3); the move to (1000, -30) lands on the last column of the top row, map cell (18, 1).
    M->VmapMouseDown(ssLeft, 25, 45);
    M->VmapMouseMove(ssLeft, 45, 45);
    M->VmapMouseMove(ssLeft, 1000, -30);  // clamped to view cell (17, 0)
    M->VmapMouseMove(0, 65, 45);           // no button: nothing drawn
    EXPECT_EQ(At(2, 3), ccWall);
    EXPECT_EQ(At(3, 3), ccWall);
    EXPECT_EQ(At(18, 1), ccWall);
    EXPECT_EQ(At(4, 3), ccVoid);
    EXPECT_TRUE(M->Modified);
    EXPECT_TRUE(ShowsChip(*M->Vmap, 1, 2, ccWall));
    EXPECT_TRUE(ShowsChip(*M->Vmap, 17, 0, ccWall));
    // Drawing takes no snapshot, so the cell is still void in UndoMap.
    EXPECT_EQ(M->UndoMap[CellIndex(2, 3)], ccVoid);
}

TEST_F(EditingTest, AButtonStillHeldFromALoadDrawsOnlyAfterItWasLetGo)
{
    Pick(ccFloor);
    // A cleared DrawArmed stands for a button held since a load: the first left move draws
    // nothing, a move with no button arms drawing and the next left move puts the floor at map
    // cell (2, 2).
    M->DrawArmed = false;
    M->VmapMouseMove(ssLeft, Px(1), Px(1));
    EXPECT_EQ(At(2, 2), ccVoid);
    M->VmapMouseMove(0, Px(1), Px(1));
    M->VmapMouseMove(ssLeft, Px(1), Px(1));
    EXPECT_EQ(At(2, 2), ccFloor);
}

TEST_F(EditingTest, ARightClickPicksAnyCodeUnderTheCursor)
{
    // Void and key are picked like any other code, so a right click on an empty cell selects code
    // 0.
    for (uint8_t Code : {uint8_t(ccBombBlock1), uint8_t(ccVoid), uint8_t(ccKey)}) {
        At(4, 5) = Code;
        Pick(ccWall);
        // A press and release on one cell, view (3, 4), which is map cell (4, 5), picks its code
        // and also fills the clip block with that single cell.
        M->VmapMouseDown(ssRight, Px(3), Px(4));
        M->VmapMouseUp(0, Px(3), Px(4));
        EXPECT_EQ(M->SelectedChip, Code);
        EXPECT_EQ(M->PaletteCol, Code % 10);
        EXPECT_EQ(M->PaletteRow, Code / 10);
        EXPECT_EQ(M->ClipBlock[CellIndex(0, 0)], Code);
        EXPECT_TRUE(M->ClipFilled);
        EXPECT_TRUE(M->ToPasteEnabled);
        EXPECT_FALSE(M->Selecting);
        // Drawing is disarmed after a pick, so the next left move draws only after a move with no
        // button.
        EXPECT_FALSE(M->DrawArmed);
    }
}

// Whether the picture's top-left corner holds all of Chip.
bool ShowsPicture(const TBitmapX& Picture, int32_t X0, int32_t Y0, const TBitmapX& Chip)
{
    // Compares 3 * PixWidth bytes of each chip row with the picture's row Y0 + Y from column X0
    // on.
    for (int32_t Y = 0; Y < Chip.PixHeight; ++Y)
        if (!std::equal(Chip.Row(Y), Chip.Row(Y) + 3 * Chip.PixWidth, Picture.Row(Y0 + Y) + 3 * X0))
            return false;
    return true;
}

TEST_F(EditingTest, TheSelectedChipShowsWhatDrawingPutsDown)
{
    // Code 104 is shown with UnknownChip; map cell (4, 5) is view cell (3, 4), and the bomb at (5,
    // 5) is view cell (4, 4).
    At(4, 5) = 104;
    At(5, 5) = ccBomb;
    M->DrawMap();
    EXPECT_TRUE(ShowsPicture(*M->Vmap, 3 * ChipSize, 4 * ChipSize, *M->UnknownChip));
    Pick(ccWall);
    M->VmapMouseDown(ssRight, Px(3), Px(4));
    M->VmapMouseUp(0, Px(3), Px(4));
    ASSERT_EQ(M->SelectedChip, 104);
    EXPECT_TRUE(ShowsPicture(*M->SelectedView, 0, 0, *M->UnknownPaletteChip));
    // The move with no button arms drawing after the pick; the left move then puts 104 at map cell
    // (9, 9).
    M->VmapMouseMove(0, Px(8), Px(8));
    M->VmapMouseMove(ssLeft, Px(8), Px(8));
    EXPECT_EQ(At(9, 9), 104);
    EXPECT_TRUE(ShowsPicture(*M->Vmap, 8 * ChipSize, 8 * ChipSize, *M->UnknownChip));

    // A code of the sheets shows its palette chip.
    M->VmapMouseDown(ssRight, Px(4), Px(4));
    M->VmapMouseUp(0, Px(4), Px(4));
    // The expected palette chip is the 30-pixel cell at column 6, row 3 of the Chip sheet, the
    // cell ChipMouseUp picks as the bomb in the export tests.
    auto Bomb = TBitmapX::CreateBlank(PaletteChipSize, PaletteChipSize, 0, false);
    Bomb->BlitCopy(0, 0, {6 * 30, 3 * 30, 7 * 30, 4 * 30}, *M->Chip, false);
    EXPECT_TRUE(ShowsPicture(*M->SelectedView, 0, 0, *Bomb));
    EXPECT_FALSE(ShowsPicture(*M->SelectedView, 0, 0, *M->UnknownPaletteChip));
}

TEST_F(EditingTest, ASelectionCopiesItsBlockAndOutlinesItInWhite)
{
    // Map cells (3..5, 2..3) are view cells (2..4, 1..2), with the bomb at view cell (3, 2).
    Fill(3, 2, 5, 3, ccBlock);
    At(4, 3) = ccBomb;
    M->DrawMap();
    M->VmapMouseDown(ssRight, Px(2), Px(1));
    // View column 1 lies left of the start column 2, so this move leaves the selection as it was.
    M->VmapMouseMove(ssRight, Px(1), Px(3));  // left of the start: ignored
    M->VmapMouseMove(ssRight, Px(4), Px(2));
    // The outline shows the selection before this move: the start cell only.
    EXPECT_EQ(Pixel(*M->Vmap, 2 * ChipSize, 1 * ChipSize + 5), 0xFFFFFFu);
    EXPECT_EQ(Pixel(*M->Vmap, 3 * ChipSize - 1, 1 * ChipSize + 5), 0xFFFFFFu);
    // This second move at the same cell draws the outline out to x = 5 * ChipSize - 1, the right
    // edge of view column 4.
    M->VmapMouseMove(ssRight, Px(4), Px(2));
    EXPECT_EQ(Pixel(*M->Vmap, 5 * ChipSize - 1, 2 * ChipSize + 5), 0xFFFFFFu);
    M->VmapMouseUp(0, Px(4), Px(2));
    // Three columns and two rows: the ends differ from the starts by 2 and 1. Clip cell (0, 0) is
    // map cell (3, 2), and clip cell (1, 1) is map cell (4, 3), the bomb.
    EXPECT_EQ(M->SelEndX - M->SelStartX, 2);
    EXPECT_EQ(M->SelEndY - M->SelStartY, 1);
    EXPECT_EQ(M->ClipBlock[CellIndex(0, 0)], ccBlock);
    EXPECT_EQ(M->ClipBlock[CellIndex(1, 1)], ccBomb);
    EXPECT_EQ(M->SelectedChip, 0);  // more than one cell: nothing picked
    // The outline is gone from the view.
    EXPECT_TRUE(ShowsChip(*M->Vmap, 2, 1, ccBlock));
}

TEST_F(EditingTest, PastingDropsWhatFallsOffTheRightAndBottomEdges)
{
    // The 5x2 block covers map cells (1..5, 1..2), view cells (0..4, 0..1).
    Fill(1, 1, 5, 2, ccPiece2);
    Select(0, 0, 4, 1);  // 5 x 2 block
    M->ToPasteClick();
    EXPECT_TRUE(M->PasteMode);
    EXPECT_EQ(M->ToPasteCaption, "Pasting");
    EXPECT_EQ(M->ToPasteColour, 0x0000FFu);
    EXPECT_FALSE(M->DrawArmed);
    // View cell (15, 11) is map cell (16, 12), so the block would cover map columns 16 to 20 and
    // rows 12 to 13; only columns 16 to 18 of row 12 lie in the edited area.
    M->VmapMouseMove(0, Px(15), Px(11));
    // Pixel puts red in the low byte, so 0xFFFF00 is full blue and green: the aqua that marks the
    // paste outline.
    EXPECT_EQ(Pixel(*M->Vmap, 15 * ChipSize, 11 * ChipSize + 5), 0xFFFF00u);  // aqua outline
    M->VmapMouseDown(ssLeft, Px(15), Px(11));
    for (int32_t X = 16; X <= 18; ++X)
        EXPECT_EQ(At(X, 12), ccPiece2) << X;
    EXPECT_EQ(At(19, 12), ccVoid);
    EXPECT_EQ(At(16, 13), ccVoid);
    EXPECT_FALSE(M->PasteMode);
    EXPECT_EQ(M->ToPasteCaption, "Paste");
    EXPECT_TRUE(M->Modified);
    EXPECT_TRUE(ShowsChip(*M->Vmap, 17, 11, ccPiece2));
    // A snapshot was taken before the paste, so undo would bring back the void cell.
    EXPECT_EQ(M->UndoMap[CellIndex(16, 12)], ccVoid);
}

TEST_F(EditingTest, ASelectionStartedWhilePastingEndsThePaste)
{
    // The right press picks map cell (11, 11), which is void, so the left press further down draws
    // code 0 at map cell (10, 10).
    Fill(1, 1, 2, 2, ccBomb);
    Select(0, 0, 1, 1);
    M->ToPasteClick();
    M->VmapMouseMove(0, Px(8), Px(8));
    M->VmapMouseDown(ssRight, Px(10), Px(10));
    EXPECT_FALSE(M->PasteMode);
    EXPECT_EQ(M->ToPasteCaption, "Paste");
    M->VmapMouseUp(0, Px(10), Px(10));
    M->VmapMouseMove(0, Px(9), Px(9));
    M->VmapMouseDown(ssLeft, Px(9), Px(9));  // draws chip 0, pastes nothing
    EXPECT_EQ(At(10, 10), ccVoid);
    EXPECT_TRUE(ShowsChip(*M->Vmap, 8, 8, ccVoid));  // no outline left behind
}

// While pasting, the view is the map as it stands plus the block's outline at the
// pointer, whatever changed the map since Paste was pressed; a Load ends the paste.
TEST_F(EditingTest, ThePastePreviewShowsTheCurrentMap)
{
    // The loaded map, holes with a bomb in every third column, differs from the checkerboard
    // below, so a stale view would show.
    TStageMap File;
    for (int32_t X = 1; X <= 18; ++X)
        for (int32_t Y = 1; Y <= 12; ++Y)
            File.Cells[CellIndex(X, Y)] = uint8_t(X % 3 ? ccHole : ccBomb);
    const std::string Loaded = Dir.Write("other.NBP", EncodeStageMap(File));
    struct Case {
        const char* Name;
        std::function<void()> Change;
        bool StillPasting;
    };
    // Each case changes the map while paste is armed; only Load is expected to end the paste.
    const Case Cases[] = {
        {"Load", [&] { Host.Files = {Loaded}; M->LoadClick(); }, false},
        {"Undo", [&] { M->UndoClick(); }, true},
        {"Shift", [&] { M->LeftShiftClick(); }, true},
        {"Mirror", [&] { M->HorizontalClick(); }, true},
        {"Rotation", [&] { M->RotateRightClick(); }, true},
        {"Base", [&] { M->ClearClick(); }, true},
        {"Fill", [&] { M->ClearByFloorClick(); }, true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Voiding the map and taking a snapshot first means Undo brings back an all-void map,
        // which also differs from the checkerboard.
        M->EditMap.fill(ccVoid);
        M->SnapshotUndo();
        for (int32_t X = 1; X <= 18; ++X)
            for (int32_t Y = 1; Y <= 12; ++Y)
                At(X, Y) = uint8_t((X + Y) % 2 ? ccWall : ccFloor);
        M->DrawMap();
        // The selection copies the 2x2 block at view cells (4..5, 4..5).
        Select(4, 4, 5, 5);
        M->Modified = false;
        M->ToPasteClick();
        M->VmapMouseMove(0, Px(8), Px(8));
        C.Change();
        EXPECT_EQ(M->PasteMode, C.StillPasting);
        // Moving to view cell (0, 0) puts the block's outline over view cells 0 to 1 of rows 0 to
        // 1, the only cells the loop below skips.
        M->VmapMouseMove(0, Px(0), Px(0));
        // Every cell outside the 2x2 block under the pointer shows the map.
        int32_t Stale = 0;
        for (int32_t VX = 0; VX < ViewColumns; ++VX)
            for (int32_t VY = 0; VY < ViewRows; ++VY)
                if ((VX > 1 || VY > 1) && !ShowsChip(*M->Vmap, VX, VY, At(VX + 1, VY + 1)))
                    ++Stale;
        EXPECT_EQ(Stale, 0);
        // x = 2 * ChipSize - 1 is the right edge of view column 1, where the outline of a 2x2
        // block at view (0, 0) runs.
        const bool Outlined = Pixel(*M->Vmap, 2 * ChipSize - 1, 5) == 0xFFFF00u;
        EXPECT_EQ(Outlined, C.StillPasting);
        if (!C.StillPasting) {
            // After a load, view cell (1, 0), which the loop skipped, shows the loaded map's cell
            // (2, 1) rather than an outline.
            EXPECT_TRUE(ShowsChip(*M->Vmap, 1, 0, At(2, 1)));
        }
        // Ends any paste left armed, so the next case starts outside paste mode.
        M->CancelPaste();
    }
}

TEST_F(EditingTest, ASecondPressOfPasteLeavesPasteModeWithoutPasting)
{
    Fill(1, 1, 2, 2, ccBomb);
    Select(0, 0, 1, 1);
    Pick(ccFloor);
    M->ToPasteClick();
    M->VmapMouseMove(0, Px(8), Px(8));
    M->ToPasteClick();
    EXPECT_FALSE(M->PasteMode);
    EXPECT_EQ(M->ToPasteCaption, "Paste");
    // The colour of the Paste control goes back to 0 when paste mode ends.
    EXPECT_EQ(M->ToPasteColour, 0u);
    EXPECT_TRUE(ShowsChip(*M->Vmap, 8, 8, ccVoid));  // the outline is gone
    // A move with no button rearms drawing before the left press; a paste would have put the bomb
    // at map cell (10, 10).
    M->VmapMouseMove(0, Px(8), Px(8));
    M->VmapMouseDown(ssLeft, Px(8), Px(8));  // draws, pastes nothing
    EXPECT_EQ(At(9, 9), ccFloor);
    EXPECT_EQ(At(10, 10), ccVoid);
    // Paste mode starts again with a third press.
    M->ToPasteClick();
    EXPECT_TRUE(M->PasteMode);
}

// The map is marked when the block is placed: whatever cleared the mark while Paste
// was armed, the placed block is asked about on close.
TEST_F(EditingTest, APlacedBlockIsAskedAboutOnClose)
{
    const std::string Saved = Dir.File("saved.NBP");
    struct Case {
        const char* Name;
        std::function<void()> Clear;
    };
    const Case Cases[] = {
        {"SaveAnyway", [&] { M->LetSaveClick(); }},
        {"Save", [&] { Host.Files = {Saved}; M->SaveClick(); }},
        {"Base", [&] { M->ClearClick(); }},
        {"Fill", [&] { M->ClearByFloorClick(); }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // A new editor in each case, so nothing from an earlier case decides whether the map is
        // marked.
        M = std::make_unique<TMEdit>(Host);
        M->FormCreate();
        M->CurrentFolder = AddBackslash(Dir.Path.string());
        Fill(1, 1, 2, 2, ccBomb);
        Select(0, 0, 1, 1);
        M->ToPasteClick();
        // Each case clears the mark while paste is armed; the assertions below check that paste
        // mode and an unmarked map survive it.
        C.Clear();
        ASSERT_TRUE(M->PasteMode);
        ASSERT_FALSE(M->Modified);
        M->VmapMouseMove(0, Px(8), Px(8));
        M->VmapMouseDown(ssLeft, Px(8), Px(8));
        ASSERT_EQ(At(9, 9), ccBomb);
        Host.Questions.clear();
        // Answering No to the one question makes FormCloseQuery refuse to close.
        Host.Answers = {false};
        EXPECT_FALSE(M->FormCloseQuery());
        EXPECT_EQ(Host.Questions, std::vector<std::string>{"Save してないけど、それでもいい？"});
    }
}

// Arming Paste, moving the pointer and leaving paste mode change nothing Save writes.
TEST_F(EditingTest, PasteLeftWithoutPlacingAsksNothing)
{
    // An empty map to load, so Load has a file to end paste mode with.
    const std::string Other = Dir.Write("other.NBP", EncodeStageMap(TStageMap{}));
    struct Case {
        const char* Name;
        std::function<void()> Leave;
    };
    const Case Cases[] = {
        {"Escape", [&] { M->CancelPaste(); }},
        {"second Paste", [&] { M->ToPasteClick(); }},
        {"right press", [&] {
             M->VmapMouseDown(ssRight, Px(3), Px(3));
             M->VmapMouseUp(0, Px(3), Px(3));
         }},
        {"Load", [&] { Host.Files = {Other}; M->LoadClick(); }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Fill(1, 1, 2, 2, ccBomb);
        Select(0, 0, 1, 1);
        // Writes through At set no mark; the mark is cleared here so that any mark afterwards
        // comes from the case itself.
        M->Modified = false;
        Host.Questions.clear();
        M->ToPasteClick();
        M->VmapMouseMove(0, Px(8), Px(8));
        C.Leave();
        EXPECT_FALSE(M->PasteMode);
        EXPECT_FALSE(M->Modified);
        EXPECT_TRUE(M->FormCloseQuery());
        EXPECT_TRUE(Host.Questions.empty());
    }
}

// What leaves every cell as it was is no change to save.
TEST_F(EditingTest, EditsThatChangeNoCellLeaveTheMapUnmarked)
{
    // The map's 2x2 corner at (1..2, 1..2) and the selected block are both walls, so drawing or
    // pasting at view (0, 0) rewrites the same codes.
    Fill(1, 1, 2, 2, ccWall);
    Select(0, 0, 1, 1);
    Pick(ccWall);
    // The Up case voids the map and takes a snapshot, so it and every case after it works on an
    // all-void map, which shifts, mirrors and rotation leave as it is.
    const std::pair<const char*, std::function<void()>> Edits[] = {
        {"drawing the chip there", [&] { M->VmapMouseMove(0, Px(0), Px(0)); M->VmapMouseDown(ssLeft, Px(0), Px(0)); }},
        {"pasting the block there", [&] { M->ToPasteClick(); M->VmapMouseDown(ssLeft, Px(0), Px(0)); }},
        {"Undo to the same map", [&] { M->UndoClick(); }},
        {"Up", [&] { M->EditMap.fill(ccVoid); M->SnapshotUndo(); M->UpperShiftClick(); }},
        {"Down", [&] { M->LowerShiftClick(); }},
        {"Left", [&] { M->LeftShiftClick(); }},
        {"Right", [&] { M->RightShiftClick(); }},
        {"Horizontal", [&] { M->HorizontalClick(); }},
        {"Vertical", [&] { M->VerticalClick(); }},
        {"Rotate", [&] { M->RotateRightClick(); }},
    };
    // Cleared once before the loop: a case that marked the map would leave EXPECT_FALSE failing
    // for it and for every case after it.
    M->Modified = false;
    for (const auto& [Name, Edit] : Edits) {
        SCOPED_TRACE(Name);
        Edit();
        EXPECT_FALSE(M->Modified);
    }
    // A cell changed by the same means marks it.
    Pick(ccFloor);
    M->VmapMouseMove(0, Px(0), Px(0));
    M->VmapMouseDown(ssLeft, Px(0), Px(0));
    EXPECT_TRUE(M->Modified);
}

TEST_F(EditingTest, UndoAndRedoAlternate)
{
    // Wall is snapshotted, then floor written: the first Undo brings back the wall, the second the
    // floor, and that change marks the map.
    At(3, 3) = ccWall;
    M->SnapshotUndo();
    At(3, 3) = ccFloor;
    M->UndoClick();
    EXPECT_EQ(At(3, 3), ccWall);
    EXPECT_TRUE(ShowsChip(*M->Vmap, 2, 2, ccWall));
    M->UndoClick();
    EXPECT_EQ(At(3, 3), ccFloor);
    EXPECT_TRUE(M->Modified);
}

TEST_F(EditingTest, BaseAsksFirstAndLaysOutTheRoom)
{
    At(1, 1) = ccBomb;
    At(0, 0) = ccWall;
    // With the map marked, Base asks first; the answer No leaves the bomb in place.
    M->Modified = true;
    Host.Answers = {false};
    M->ClearClick();
    EXPECT_EQ(At(1, 1), ccBomb);
    M->LetSaveEnabled = true;
    // Answers is empty by now, so the second question is answered Yes and Base lays out walls on x
    // 5..14 and y 4..9 around floor on x 6..13 and y 5..8.
    M->ClearClick();
    for (int32_t X = 1; X <= 18; ++X)
        for (int32_t Y = 1; Y <= 12; ++Y) {
            const bool Ring = X >= 5 && X <= 14 && Y >= 4 && Y <= 9;
            const bool Inside = X >= 6 && X <= 13 && Y >= 5 && Y <= 8;
            ASSERT_EQ(At(X, Y), Inside ? ccFloor : Ring ? ccWall : ccVoid) << X << "," << Y;
        }
    EXPECT_EQ(At(0, 0), ccWall);  // the outer ring stays
    EXPECT_EQ(M->UndoMap[CellIndex(1, 1)], ccBomb);
    EXPECT_EQ(M->CurrentFileName, "NoSaved.NBP");
    EXPECT_EQ(M->FileNameLabel, "NoSaved.NBP");
    EXPECT_FALSE(M->LetSaveEnabled);
    EXPECT_FALSE(M->Modified);
    // One question for each click; the close query afterwards asks nothing more, since Base leaves
    // the map unmarked.
    EXPECT_EQ(Host.Questions.size(), 2u);
    EXPECT_TRUE(M->FormCloseQuery());
    EXPECT_EQ(Host.Questions.size(), 2u);
}

TEST_F(EditingTest, FillUsesTheChipSelectedBeforeTheClick)
{
    // The floor picked before the click fills map cells (1..18, 1..12); afterwards the selection
    // is back at code 0 in palette column 0.
    Pick(ccFloor);
    M->ClearByFloorClick();
    for (int32_t X = 1; X <= 18; ++X)
        for (int32_t Y = 1; Y <= 12; ++Y)
            ASSERT_EQ(At(X, Y), ccFloor);
    EXPECT_EQ(At(0, 5), ccVoid);
    EXPECT_EQ(M->SelectedChip, 0);
    EXPECT_EQ(M->PaletteCol, 0);
    EXPECT_FALSE(M->Modified);
}

TEST_F(EditingTest, ShiftsLoseWhatGoesOverTheEdge)
{
    // Row 12 holds walls, and row 13 holds holes across columns 1 to 19, as does (19, 12).
    Fill(1, 12, 18, 12, ccWall);
    Fill(1, 13, 19, 13, ccHole);
    At(19, 12) = ccHole;
    // Two shifts: row 12 falls off each time and row 13 stays holes. Undo then shows (19, 12) void
    // rather than the hole, so it went back only over the second shift.
    M->LowerShiftClick();
    M->LowerShiftClick();
    for (int32_t X = 1; X <= 18; ++X) {
        EXPECT_EQ(At(X, 12), ccVoid);
        EXPECT_EQ(At(X, 13), ccHole);
    }
    EXPECT_TRUE(M->Modified);
    M->UndoClick();
    EXPECT_EQ(At(19, 12), ccVoid);  // column 19 went down with the first shift

    M->EditMap.fill(ccVoid);
    At(19, 2) = ccBomb;
    At(4, 1) = ccKey;
    // (19, 2) moves up to (19, 1), and the key in row 1 is lost.
    M->UpperShiftClick();  // column 19 moves too; row 1 falls off
    EXPECT_EQ(At(19, 1), ccBomb);
    EXPECT_EQ(At(4, 1), ccVoid);

    M->EditMap.fill(ccVoid);
    At(1, 13) = ccWall;
    At(2, 13) = ccFloor;
    At(1, 5) = ccKey;
    // (2, 13) moves to (1, 13), the wall at (1, 13) and the key at (1, 5) are lost, and (18, 13)
    // is left void.
    M->LeftShiftClick();  // row 13 moves too; column 1 falls off
    EXPECT_EQ(At(1, 13), ccFloor);
    EXPECT_EQ(At(1, 5), ccVoid);
    EXPECT_EQ(At(18, 13), ccVoid);

    M->EditMap.fill(ccVoid);
    At(18, 4) = ccKey;
    At(17, 4) = ccBomb;
    At(19, 4) = ccWall;
    // The bomb at (17, 4) takes the key's place at (18, 4), (1, 4) is left void, and column 19
    // keeps its wall.
    M->RightShiftClick();
    EXPECT_EQ(At(18, 4), ccBomb);
    EXPECT_EQ(At(1, 4), ccVoid);
    EXPECT_EQ(At(19, 4), ccWall);
}

TEST_F(EditingTest, MirrorsAndTheRotationKeepToTheirArea)
{
    At(1, 1) = ccKey;
    At(18, 12) = ccBomb;
    At(0, 1) = ccWall;
    // Horizontal maps column X to 19 - X and Vertical maps row Y to 13 - Y, so (1, 1) goes to (18,
    // 1) and then to (18, 12); the wall at (0, 1) is outside both.
    M->HorizontalClick();
    EXPECT_EQ(At(18, 1), ccKey);
    EXPECT_EQ(At(1, 12), ccBomb);
    EXPECT_EQ(At(0, 1), ccWall);
    M->VerticalClick();
    EXPECT_EQ(At(18, 12), ccKey);
    EXPECT_EQ(At(1, 1), ccBomb);
    // UndoMap holds the map from just before Vertical.
    EXPECT_EQ(M->UndoMap[CellIndex(18, 1)], ccKey);

    M->EditMap.fill(ccVoid);
    // Row 1 of the 12x12 square at columns 1 to 12 gets five codes in turn; (15, 1) lies outside
    // that square.
    for (int32_t X = 1; X <= 12; ++X)
        At(X, 1) = uint8_t(ccPiece1 + (X - 1) % 5);
    At(15, 1) = ccWall;
    M->RotateRightClick();
    // The top row of the left square becomes its left column, the top-left cell at the bottom.
    for (int32_t X = 1; X <= 12; ++X)
        EXPECT_EQ(At(1, 13 - X), uint8_t(ccPiece1 + (X - 1) % 5)) << X;
    EXPECT_EQ(At(2, 1), ccVoid);
    EXPECT_EQ(At(15, 1), ccWall);
    EXPECT_TRUE(M->Modified);
}

}  // namespace
