/*
 * Handles mouse work on the map view and the buttons that edit the whole map. The view shows only
 * the inner cells, so view cell (x, y) is EditMap cell (x + 1, y + 1). A right-button drag copies
 * a rectangle into ClipBlock, with its outline drawn over copies of the view taken at the start.
 * Paste then enters a mode where the mouse outlines the block and a click writes it. Shifts,
 * mirrors, rotation and the templates first take SnapshotUndo, UndoClick swaps EditMap with
 * UndoMap, and Modified is raised by comparing the board before and after a change.
 */
#include <algorithm>
#include "editor/medit.h"
#include "graphics/canvas_effects/canvas_helpers.h"
#include "stage/core/cell_codes.h"

namespace {

constexpr TColor White = 0xFFFFFF;
constexpr TColor Aqua = 0xFFFF00;
constexpr TColor Red = 0x0000FF;

struct TCell {
    int32_t X, Y;
};

// The result is not clamped; integer division rounds toward zero, so X = -5 gives column 0.
TCell MouseCell(int32_t X, int32_t Y) { return {X / ChipSize, Y / ChipSize}; }

TCell ClampedCell(int32_t X, int32_t Y)
{
    const TCell C = MouseCell(X, Y);
    // Columns are limited to 0 to 17 and rows to 0 to 11, the cells the view shows.
    return {std::clamp(C.X, 0, ViewColumns - 1), std::clamp(C.Y, 0, ViewRows - 1)};
}

// Takes board coordinates, not view ones.
uint8_t& Cell(TBoard& Board, int32_t X, int32_t Y) { return Board[CellIndex(X, Y)]; }

}  // namespace

void TMEdit::TakeViewCopies()
{
    const TRect Whole{0, 0, ViewWidth, ViewHeight};
    // CleanCopy keeps the view without an outline, and WorkCopy is redrawn from it on each move.
    CleanCopy = CanvasToBitmap(Vmap->Canvas(), Whole);
    WorkCopy = CanvasToBitmap(Vmap->Canvas(), Whole);
}

void TMEdit::DropViewCopies()
{
    CleanCopy.reset();
    WorkCopy.reset();
}

void TMEdit::EndPasteMode()
{
    PasteMode = false;
    ToPasteCaption = "Paste";
    ToPasteColour = 0;
    Host.ControlsChanged();
}

void TMEdit::VmapMouseDown(TShiftState Shift, int32_t X, int32_t Y)
{
    if (!Selecting && (Shift & ssRight)) {
        // A selection started while pasting ends the paste; the view loses its outline.
        CancelPaste();
        // Left-button drawing stays off until the left button is released, as VmapMouseMove
        // checks.
        DrawArmed = false;
        Selecting = true;
        SelStarted = false;
        TakeViewCopies();
    }
    if (Selecting) {
        const TCell C = ClampedCell(X, Y);
        // The first press only sets both corners; later presses fall through.
        if (!SelStarted) {
            SelStartX = SelEndX = C.X;
            SelStartY = SelEndY = C.Y;
            SelStarted = true;
            return;
        }
    }
    // Outside paste mode a press acts as a move, so one left click draws one chip.
    if (!PasteMode) {
        VmapMouseMove(Shift, X, Y);
        return;
    }
    const TCell C = ClampedCell(X, Y);
    PasteBlock(C.X, C.Y);
}

// The map is unsaved work once a change reaches what Save writes.
void TMEdit::MarkChange(const TBoard& Before) { Modified = Modified || EditMap != Before; }

void TMEdit::PasteBlock(int32_t Column, int32_t Row)
{
    const TBoard Before = EditMap;
    // Cells past the view's right or bottom edge are skipped, so the block is clipped: a 3-wide
    // block at column 16 writes only columns 16 and 17.
    for (int32_t I = 0; I <= SelEndX - SelStartX; ++I)
        for (int32_t J = 0; J <= SelEndY - SelStartY; ++J)
            if (Column + I < ViewColumns && Row + J < ViewRows)
                Cell(EditMap, Column + I + 1, Row + J + 1) = Cell(ClipBlock, I, J);
    MarkChange(Before);
    DrawMap();
    // One placement per press of Paste.
    EndPasteMode();
}

void TMEdit::VmapMouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (Selecting) {
        // Moves count only while the right button is held after the first corner is set.
        if (!SelStarted || !(Shift & ssRight))
            return;
        const TCell C = ClampedCell(X, Y);
        // The selection grows only right of and below its start, so the end corner never precedes
        // it.
        if (C.X < SelStartX || C.Y < SelStartY)
            return;
        WorkCopy->Assign(*CleanCopy);
        DrawRectOutline(WorkCopy->Canvas(),
                        {SelStartX * ChipSize, SelStartY * ChipSize, SelEndX * ChipSize + ChipSize,
                         SelEndY * ChipSize + ChipSize},
                        White, nullptr, 2);
        PutBitmapOnCanvas(Vmap->Canvas(), 0, 0, *WorkCopy, &VmapControl);
        SelEndX = C.X;
        SelEndY = C.Y;
        return;
    }
    if (PasteMode) {
        // The map as it stands now, whatever changed it since Paste was pressed.
        const TCell C = MouseCell(X, Y);
        // Redrawing the map wipes the previous outline before the new one is drawn.
        DrawMap();
        DrawRectOutline(Vmap->Canvas(),
                        {C.X * ChipSize, C.Y * ChipSize, (C.X + SelEndX - SelStartX + 1) * ChipSize,
                         (C.Y + SelEndY - SelStartY + 1) * ChipSize},
                        Aqua, &VmapControl, 2);
        return;
    }
    // Releasing the left button re-arms drawing after a selection or a paste.
    if (!DrawArmed && !(Shift & ssLeft))
        DrawArmed = true;
    if (!(Shift & ssLeft) || !DrawArmed)
        return;
    const TCell C = ClampedCell(X, Y);
    PutChip(*Vmap, C.X, C.Y, SelectedChip);
    Host.ViewChanged();
    uint8_t& Drawn = Cell(EditMap, C.X + 1, C.Y + 1);
    // Modified is raised only when the chip actually differs.
    Modified = Modified || Drawn != SelectedChip;
    Drawn = SelectedChip;
}

void TMEdit::VmapMouseUp(TShiftState Shift, int32_t X, int32_t Y)
{
    if (!Selecting)
        return;
    // ClipBlock is filled from its corner (0, 0); the +1 turns view cells into board cells.
    for (int32_t I = SelStartX; I <= SelEndX; ++I)
        for (int32_t J = SelStartY; J <= SelEndY; ++J)
            Cell(ClipBlock, I - SelStartX, J - SelStartY) = Cell(EditMap, I + 1, J + 1);
    // A one-cell selection also picks that cell's code, placed on the palette ten to a row: code
    // 23 gives column 3, row 2.
    if (SelStartX == SelEndX && SelStartY == SelEndY) {
        SelectedChip = Cell(EditMap, SelStartX + 1, SelStartY + 1);
        PaletteCol = SelectedChip % 10;
        PaletteRow = SelectedChip / 10;
        ShowSelectedChip();
    }
    Selecting = false;
    // Restoring the clean copy removes the selection outline.
    PutBitmapOnCanvas(Vmap->Canvas(), 0, 0, *CleanCopy, &VmapControl);
    DropViewCopies();
    ClipFilled = true;
    ToPasteEnabled = true;
    Host.ControlsChanged();
}

void TMEdit::ToPasteClick()
{
    if (!ClipFilled)
        return;
    // A second press leaves paste mode.
    if (PasteMode) {
        CancelPaste();
        return;
    }
    // The map changes when the block is placed, not before.
    DrawArmed = false;
    PasteMode = true;
    ToPasteCaption = "Pasting";
    ToPasteColour = Red;
    Host.ControlsChanged();
}

void TMEdit::CancelPaste()
{
    if (!PasteMode)
        return;
    EndPasteMode();
    DrawMap();
}

void TMEdit::UndoClick()
{
    // The swap goes through ScratchMap, so a second Undo brings the change back. MarkChange then
    // compares against the map as it was before Undo.
    ScratchMap = EditMap;
    EditMap = UndoMap;
    UndoMap = ScratchMap;
    MarkChange(UndoMap);
    DrawMap();
}

void TMEdit::StartTemplate()
{
    // The snapshot lets Undo return the map the template replaces.
    SnapshotUndo();
    CurrentFileName = FileNameLabel = "NoSaved.NBP";
    LetSaveEnabled = BitBtn1Enabled = false;
    ResetPalette();
}

void TMEdit::ClearClick()
{
    if (!ConfirmDiscard())
        return;
    StartTemplate();
    // The whole inner area becomes void, except a ring of wall over columns 5 to 14 and rows 4 to
    // 9 around floor over columns 6 to 13 and rows 5 to 8.
    for (int32_t X = InnerLeft; X <= InnerRight; ++X)
        for (int32_t Y = InnerTop; Y <= InnerBottom; ++Y) {
            uint8_t Code = ccVoid;
            if (X >= 5 && X <= 14 && Y >= 4 && Y <= 9)
                Code = ccWall;
            if (X >= 6 && X <= 13 && Y >= 5 && Y <= 8)
                Code = ccFloor;
            Cell(EditMap, X, Y) = Code;
        }
    DrawMap();
    // A fresh template does not count as a change.
    Modified = false;
    Host.ControlsChanged();
}

void TMEdit::ClearByFloorClick()
{
    if (!ConfirmDiscard())
        return;
    // SelectedChip is read before StartTemplate runs ResetPalette.
    const uint8_t Code = SelectedChip;
    StartTemplate();
    for (int32_t X = InnerLeft; X <= InnerRight; ++X)
        for (int32_t Y = InnerTop; Y <= InnerBottom; ++Y)
            Cell(EditMap, X, Y) = Code;
    DrawMap();
    Modified = false;
    Host.ControlsChanged();
}

// Every shift, mirror and rotation starts with the undo copy of the map before it.
void TMEdit::ShiftDone()
{
    DrawMap();
    MarkChange(UndoMap);
}

void TMEdit::UpperShiftClick()
{
    SnapshotUndo();
    // Over columns 1 to 19, each of rows 1 to 11 takes the row below it, and row 12 becomes void.
    for (int32_t X = 1; X <= 19; ++X) {
        for (int32_t Y = 1; Y <= 11; ++Y)
            Cell(EditMap, X, Y) = Cell(EditMap, X, Y + 1);
        Cell(EditMap, X, 12) = ccVoid;
    }
    ShiftDone();
}

void TMEdit::LowerShiftClick()
{
    SnapshotUndo();
    for (int32_t X = 1; X <= 19; ++X) {
        for (int32_t Y = 12; Y >= 2; --Y)
            Cell(EditMap, X, Y) = Cell(EditMap, X, Y - 1);
        Cell(EditMap, X, 1) = ccVoid;
    }
    ShiftDone();
}

void TMEdit::LeftShiftClick()
{
    SnapshotUndo();
    // Over rows 1 to 13, each of columns 1 to 17 takes the column to its right, and column 18
    // becomes void.
    for (int32_t Y = 1; Y <= 13; ++Y) {
        for (int32_t X = 1; X <= 17; ++X)
            Cell(EditMap, X, Y) = Cell(EditMap, X + 1, Y);
        Cell(EditMap, 18, Y) = ccVoid;
    }
    ShiftDone();
}

void TMEdit::RightShiftClick()
{
    SnapshotUndo();
    for (int32_t Y = 1; Y <= 13; ++Y) {
        for (int32_t X = 18; X >= 2; --X)
            Cell(EditMap, X, Y) = Cell(EditMap, X - 1, Y);
        Cell(EditMap, 1, Y) = ccVoid;
    }
    ShiftDone();
}

void TMEdit::HorizontalClick()
{
    SnapshotUndo();
    // Reading from ScratchMap means every cell takes its value from the unmirrored board.
    ScratchMap = EditMap;
    for (int32_t X = InnerLeft; X <= InnerRight; ++X)
        for (int32_t Y = InnerTop; Y <= InnerBottom; ++Y)
            Cell(EditMap, X, Y) = Cell(ScratchMap, 19 - X, Y);
    ShiftDone();
}

void TMEdit::VerticalClick()
{
    SnapshotUndo();
    ScratchMap = EditMap;
    for (int32_t X = InnerLeft; X <= InnerRight; ++X)
        for (int32_t Y = InnerTop; Y <= InnerBottom; ++Y)
            Cell(EditMap, X, Y) = Cell(ScratchMap, X, 13 - Y);
    ShiftDone();
}

void TMEdit::RotateRightClick()
{
    SnapshotUndo();
    ScratchMap = EditMap;
    for (int32_t X = 1; X <= 12; ++X)
        for (int32_t Y = 1; Y <= 12; ++Y)
            Cell(EditMap, X, Y) = Cell(ScratchMap, 13 - Y, X);
    ShiftDone();
}
