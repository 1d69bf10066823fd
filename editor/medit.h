#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include "editor/editor_host.h"
#include "editor/test_play.h"
#include "graphics/core/bitmap.h"
#include "graphics/core/control.h"
#include "stage/core/board.h"

// Shift state of a mouse event: the modifier and the buttons held.
enum : uint8_t { ssShift = 1, ssLeft = 2, ssRight = 4, ssMiddle = 8 };
using TShiftState = uint8_t;

// The map view shows the inner 18x12 cells as 20x20 chips; the palette has
// 30x30 chips, ten to a row, codes 0..39.
constexpr int32_t ChipSize = 20;
constexpr int32_t PaletteChipSize = 30;
constexpr int32_t ViewColumns = 18;
constexpr int32_t ViewRows = 12;
constexpr int32_t ViewWidth = ViewColumns * ChipSize;
constexpr int32_t ViewHeight = ViewRows * ChipSize;
constexpr int32_t ThumbnailWidth = ViewWidth / 2;
constexpr int32_t ThumbnailHeight = ViewHeight / 2;
// The chip sheets hold codes 0..39.
constexpr int32_t SheetCodes = 40;

// The codes the palette offers.
bool ChipSelectable(int32_t Code);

// The logic of the editor's main form: the map, the mouse work, the buttons, the
// files and the programs it starts. The window (TEditorHost) shows it.
class TMEdit {
public:
    explicit TMEdit(TEditorHost& Host);
    ~TMEdit();
    TMEdit(const TMEdit&) = delete;
    TMEdit& operator=(const TMEdit&) = delete;

    // Form and palette.
    void FormCreate();
    bool FormCloseQuery();
    void MyIdleHandler();
    void ChipMouseUp(int32_t X, int32_t Y);
    void DrawMap();
    void DrawMapHidden();
    void SnapshotUndo();
    bool ConfirmDiscard();
    // The stage's settings as the author changes them; each marks the map modified.
    void CenterClick(bool Checked);
    void NonPerfectClick(bool Checked);
    void NEHClick(int32_t Index);
    // The name as the author typed or pasted it: Edit1 keeps its characters the
    // game prints, or the loaded name as it stands; Edit1Note names what was left
    // out since the last load or save.
    void Edit1Change(const std::string& Text);

    // Map files; a file that cannot be read or written throws EEditorError.
    void LoadMap(const std::string& FileName);
    bool SaveMap(bool WithDialog);
    void LoadClick();
    void SaveClick();
    void LetSaveClick();

    // Map editing.
    void VmapMouseDown(TShiftState Shift, int32_t X, int32_t Y);
    void VmapMouseMove(TShiftState Shift, int32_t X, int32_t Y);
    void VmapMouseUp(TShiftState Shift, int32_t X, int32_t Y);
    void ToPasteClick();
    // Leaves paste mode without pasting (Escape, a second Paste, a Load).
    void CancelPaste();
    void UndoClick();
    void ClearClick();
    void ClearByFloorClick();
    void UpperShiftClick();
    void LowerShiftClick();
    void LeftShiftClick();
    void RightShiftClick();
    void HorizontalClick();
    void VerticalClick();
    void RotateRightClick();

    // Picture export.
    void RenderExport(bool HideExit);
    void BitBtn1Click();
    void SpeedButton1Click();
    void MakeThumbnail(const std::string& FileName);

    // Test play and replay.
    void testClick();
    void BitBtn2Click();
    void BitBtn3Click();

    // The map and the mouse work.
    TBoard EditMap{};
    TBoard UndoMap{};
    TBoard ScratchMap{};
    TBoard ClipBlock{};
    uint8_t SelectedChip = 0;
    int32_t PaletteCol = 0, PaletteRow = 0;
    bool Selecting = false, SelStarted = false, PasteMode = false, DrawArmed = true, ClipFilled = false;
    int32_t SelStartX = 0, SelStartY = 0, SelEndX = 0, SelEndY = 0;
    bool Modified = false;
    bool GameAvailable = false;
    std::string CurrentFolder;
    std::string CurrentFileName = "Default.NBP";

    // Pictures: the map view, the export picture, the chip sheets, the selected chip.
    std::unique_ptr<TBitmapX> Vmap, Vmap2, PB, Chip, LevelWords, SelectedView;
    std::unique_ptr<TBitmapX> CleanCopy, WorkCopy;
    // What the views show for a code the chip sheets have no picture of.
    std::unique_ptr<TBitmapX> UnknownChip, UnknownPaletteChip;

    // Controls of the form as the logic sets and reads them (texts in UTF-8).
    std::string FileNameLabel = "Default.NBP";
    bool LetSaveEnabled = false, BitBtn1Enabled = false, TestEnabled = true;
    bool BitBtn2Enabled = false, BitBtn3Enabled = false;
    bool ToPasteEnabled = false;
    std::string ToPasteCaption = "Paste";
    TColor ToPasteColour = 0;
    bool EntranceChecked = false, ExitQChecked = false, KeyChecked = false;
    bool CenterChecked = true, NonPerfectChecked = false;
    int32_t NEHIndex = 2;
    std::string Edit1Text = "Your name";
    std::string Edit1Note;
    // What the name field left out since the last load or save, each character once.
    std::string Edit1Dropped;
    // The author name's bytes as the map file held them, and the text they showed
    // as: while Edit1 shows that text, a save writes those bytes unchanged.
    std::string FileAuthor = "Your name";
    std::string FileAuthorText = "Your name";
    bool MINIOnlyChecked = false, WriteLevelChecked = false;
    // A batch export is running: the form takes no input and no second batch.
    bool Exporting = false;

    // Starts a program; the form uses StartProgram, tests record the lines.
    std::function<bool(const TProgramCommand&)> Launch;

private:
    class TViewControl : public TControl {
    public:
        explicit TViewControl(TEditorHost& H) : Host(H) {}
        void Repaint() override { Host.ViewChanged(); }

    private:
        TEditorHost& Host;
    };

    // What the form holds of the map it edits, kept across a batch.
    struct TFormMap {
        TBoard Map;
        bool Center, NonPerfect;
        int32_t Difficulty;
        std::string Author, FileAuthor, FileAuthorText, Dropped;
        bool Modified;
        uint8_t Chip;
        int32_t Col, Row;
    };
    TFormMap KeepFormMap() const;
    void RestoreFormMap(const TFormMap& Kept);
    void ExportFolder(const std::string& Folder);
    std::string AuthorBytes() const;
    void ClearEdit1Note();
    void DrawCells(bool HideExit);
    void PutChip(TBitmapX& Target, int32_t VX, int32_t VY, uint8_t Code);
    void ShowSelectedChip();
    void ResetPalette();
    void NamedAfterFile(const std::string& FileName);
    void StartTemplate();
    void TakeViewCopies();
    void DropViewCopies();
    void PasteBlock(int32_t Column, int32_t Row);
    void MarkChange(const TBoard& Before);
    void EndPasteMode();
    void ShiftDone();
    void PrintLevelWord(TBitmapX& Target, int32_t Level);

    TEditorHost& Host;
    TViewControl VmapControl;
};

// Top-left corner of the form on a screen: centred across, and 50 pixels above
// the centre down, but never above the top edge.
TPoint FormPosition(TPoint Screen, TPoint FormSize);
