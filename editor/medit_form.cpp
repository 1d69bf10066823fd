/*
 * Builds the editor form's bitmaps and handles its palette, settings and drawing. The constructor
 * loads the chip sheets and makes the view bitmaps, and FormCreate then starts an empty map. Both
 * sheets lay codes out in rows of ten: code C sits at column C % 10 and row C / 10, at chip size
 * in PB and at palette size in Chip. Each settings handler sets Modified only on a real change.
 * MyIdleHandler recounts starts, exits and keys to keep the three check boxes current.
 */
#include <algorithm>
#include "base/startup.h"
#include "editor/author_name.h"
#include "editor/editor_pictures.h"
#include "editor/medit.h"
#include "stage/core/cell_codes.h"

namespace {

// A dark square with a red cross: the chip of a code the sheets have no picture of.
std::unique_ptr<TBitmapX> UnknownCodeChip(int32_t Size)
{
    auto B = TBitmapX::CreateBlank(Size, Size, 0x303030, false);
    // Both diagonals are drawn inside a two-pixel margin; the third byte of a pixel is red.
    for (int32_t I = 2; I < Size - 2; ++I)
        for (const int32_t X : {I, Size - 1 - I}) {
            uint8_t* P = B->PixelAddress(X, I);
            P[0] = P[1] = 0;
            P[2] = 0xFF;
        }
    return B;
}

}  // namespace

// Only these codes can be picked: the constructor dims every other palette chip and ChipMouseUp
// rejects them.
bool ChipSelectable(int32_t Code)
{
    switch (Code) {
    case ccVoid:
    case ccHole:
    case ccFloor:
    case ccStart:
    case ccExit:
    case ccKey:
    case ccWall:
    case ccBreakWall:
    case ccExitWall:
    case ccKeyBlock:
    case ccHoleBlock:
    case ccPiece1:
    case ccPiece2:
    case ccPiece3:
    case ccPiece4:
    case ccPiece5:
    case ccHardBlock:
    case ccBlock:
    case ccBomb:
        return true;
    default:
        return false;
    }
}

TMEdit::TMEdit(TEditorHost& H) : Launch(StartCommandLine), Host(H), VmapControl(H)
{
    RegisterEditorPictures();
    PB = TBitmapX::CreateFromResource("PB", "BITMAP");
    Chip = TBitmapX::CreateFromResource("CHIP", "BITMAP");
    // The palette dims the chips it does not offer.
    for (int32_t Code = 0; Code < 40; ++Code)
        if (!ChipSelectable(Code)) {
            // The palette has 4 rows of 10 codes; code 23, for example, dims the square starting
            // at column 3 and row 2.
            const int32_t X = (Code % 10) * PaletteChipSize, Y = (Code / 10) * PaletteChipSize;
            Chip->DarkenHalf({X, Y, X + PaletteChipSize, Y + PaletteChipSize}, false, nullptr);
        }
    LevelWords = TBitmapX::CreateFromResource("LEVELWORDS", "BITMAP");
    // Vmap is the edit view that DrawCells paints; Vmap2 holds the export picture from
    // RenderExport.
    Vmap = TBitmapX::CreateBlank(ViewWidth, ViewHeight, 0, false);
    Vmap2 = TBitmapX::CreateBlank(ViewWidth, ViewHeight, 0, false);
    UnknownChip = UnknownCodeChip(ChipSize);
    UnknownPaletteChip = UnknownCodeChip(PaletteChipSize);
    SelectedView = TBitmapX::CreateBlank(PaletteChipSize, PaletteChipSize, 0, false);
}

TMEdit::~TMEdit() = default;

void TMEdit::FormCreate()
{
    CurrentFolder = ExeDir;
    ResetPalette();
    EditMap.fill(ccVoid);
    DrawMap();
    GameAvailable = GameIsAvailable(ExeDir);
    BitBtn2Enabled = BitBtn3Enabled = GameAvailable;
    Host.ControlsChanged();
}

// Closing is refused while a batch export runs.
bool TMEdit::FormCloseQuery() { return !Exporting && ConfirmDiscard(); }

// Asks only when there is unsaved work.
bool TMEdit::ConfirmDiscard() { return !Modified || Host.AskYesNo("Save してないけど、それでもいい？"); }

// Save writes the settings with the cells, so a change to them is unsaved work too.
void TMEdit::CenterClick(bool Checked)
{
    // OR-ing with the old flag means toggling a box back does not clear Modified.
    Modified = Modified || CenterChecked != Checked;
    CenterChecked = Checked;
}

void TMEdit::NonPerfectClick(bool Checked)
{
    Modified = Modified || NonPerfectChecked != Checked;
    NonPerfectChecked = Checked;
}

void TMEdit::NEHClick(int32_t Index)
{
    Modified = Modified || NEHIndex != Index;
    NEHIndex = Index;
}

void TMEdit::Edit1Change(const std::string& Text)
{
    std::string Dropped;
    // The text loaded from the file is kept whole; any other text goes through PrintableAuthor,
    // and the characters it removes are added to the note.
    const std::string Kept = Text == FileAuthorText ? Text : PrintableAuthor(Text, Dropped);
    AddDropped(Edit1Dropped, Dropped);
    Edit1Note = AuthorNote(Edit1Dropped);
    Modified = Modified || Edit1Text != Kept;
    Edit1Text = Kept;
}

void TMEdit::MyIdleHandler()
{
    int32_t Starts = 0, Exits = 0, Keys = 0;
    for (int32_t X = InnerLeft; X <= InnerRight; ++X)
        for (int32_t Y = InnerTop; Y <= InnerBottom; ++Y) {
            const uint8_t Code = EditMap[CellIndex(X, Y)];
            Starts += Code == ccStart;
            // Exit walls count as exits and key blocks as keys.
            Exits += Code == ccExit || Code == ccExitWall;
            Keys += Code == ccKey || Code == ccKeyBlock;
        }
    // Each box is checked only for exactly one: two starts leave Entrance unchecked. The host is
    // told only on a change, so idle calls do not redraw the controls every time.
    const bool Changed =
        EntranceChecked != (Starts == 1) || ExitQChecked != (Exits == 1) || KeyChecked != (Keys == 1);
    EntranceChecked = Starts == 1;
    ExitQChecked = Exits == 1;
    KeyChecked = Keys == 1;
    if (Changed)
        Host.ControlsChanged();
}

void TMEdit::ChipMouseUp(int32_t X, int32_t Y)
{
    // Clicks are clamped to the 10 by 4 grid, so a click twelve chips to the right picks column 9.
    const int32_t Column = std::clamp(X / PaletteChipSize, 0, 9);
    const int32_t Row = std::clamp(Y / PaletteChipSize, 0, 3);
    const int32_t Code = Row * 10 + Column;
    if (!ChipSelectable(Code))
        return;
    PaletteCol = Column;
    PaletteRow = Row;
    SelectedChip = uint8_t(Code);
    ShowSelectedChip();
    // The undo copy is taken when a chip is picked, so undo returns to the map as it was then.
    SnapshotUndo();
}

void TMEdit::SnapshotUndo() { UndoMap = EditMap; }

void TMEdit::PutChip(TBitmapX& Target, int32_t VX, int32_t VY, uint8_t Code)
{
    // VX and VY are in chips; codes past the sheet get the red-cross chip.
    if (Code >= SheetCodes) {
        Target.BlitCopy(VX * ChipSize, VY * ChipSize, {0, 0, ChipSize, ChipSize}, *UnknownChip, false);
        return;
    }
    const int32_t SX = (Code % 10) * ChipSize, SY = (Code / 10) * ChipSize;
    Target.BlitCopy(VX * ChipSize, VY * ChipSize, {SX, SY, SX + ChipSize, SY + ChipSize}, *PB, false);
}

void TMEdit::DrawCells(bool HideExit)
{
    for (int32_t X = InnerLeft; X <= InnerRight; ++X)
        for (int32_t Y = InnerTop; Y <= InnerBottom; ++Y) {
            uint8_t Code = EditMap[CellIndex(X, Y)];
            if (HideExit && Code == ccExitWall)
                Code = ccBreakWall;
            // Unlike RenderExport, every inner cell is drawn, void included.
            PutChip(*Vmap, X - 1, Y - 1, Code);
        }
    Host.ViewChanged();
}

void TMEdit::DrawMap() { DrawCells(false); }

void TMEdit::DrawMapHidden() { DrawCells(true); }

// Shows the chip that drawing puts down.
void TMEdit::ShowSelectedChip()
{
    const bool OnSheet = SelectedChip < SheetCodes;
    // Code 0 here only sets the source offsets to 0, 0, which is where the unknown-code chip
    // starts.
    const int32_t Code = OnSheet ? SelectedChip : 0;
    const int32_t SX = (Code % 10) * PaletteChipSize, SY = (Code / 10) * PaletteChipSize;
    SelectedView->BlitCopy(0, 0, {SX, SY, SX + PaletteChipSize, SY + PaletteChipSize},
                           OnSheet ? *Chip : *UnknownPaletteChip, false);
    Host.ViewChanged();
}

void TMEdit::ResetPalette()
{
    PaletteCol = PaletteRow = 0;
    SelectedChip = 0;
    ShowSelectedChip();
}

TPoint FormPosition(TPoint Screen, TPoint FormSize)
{
    // Centres the form across and raises it 50 pixels. A 768-pixel screen and a 600-pixel form
    // give top 34; a 700-pixel form gives 34 before raising, which is below 50, so the top is 0.
    const int32_t Top = (Screen.Y - FormSize.Y) / 2;
    return {(Screen.X - FormSize.X) / 2, Top < 50 ? 0 : Top - 50};
}
