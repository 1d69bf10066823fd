/*
 * Renders the edited map into the second view bitmap and writes it as a BMP, either for the
 * current map or for every .NBP file in a chosen folder. A folder batch loads each map through the
 * form itself with LoadMap. So SpeedButton1Click saves the form's map state with KeepFormMap first
 * and puts it back with RestoreFormMap afterwards, also when an exception escapes. Exporting stays
 * set for the whole batch, and while it is set, closing the form and starting another batch are
 * refused. Each thumbnail is the first view bitmap scaled down, optionally with the difficulty
 * word painted at its top-left.
 */
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>
#include "editor/author_name.h"
#include "editor/bmp_file.h"
#include "editor/editor_base.h"
#include "editor/medit.h"
#include "graphics/canvas_effects/canvas_helpers.h"
#include "stage/core/cell_codes.h"

namespace {

constexpr TColor Grey = 0x808080;
constexpr TColor Black = 0;
// Each difficulty's word is a strip this many pixel rows tall in the words bitmap, stacked by
// level, so level N starts at row N * 8.
constexpr int32_t LevelWordHeight = 8;
// The difficulty words' colours, red in the low byte.
constexpr TColor LevelColours[6] = {0xFFFF00, 0x008000, 0xFFFFFF, 0x00FFFF, 0xFF00FF, 0x0000FF};

// The byte is cast to unsigned char first because std::toupper does not accept negative values,
// which bytes above 127 would give as plain char.
std::string Upper(std::string S)
{
    for (char& C : S)
        C = char(std::toupper(static_cast<unsigned char>(C)));
    return S;
}

bool IsMapFileName(const std::string& Name)
{
    // Compares the last four characters case-insensitively, so "a.nbp" matches; the length must
    // exceed four, so a name that is only ".NBP" is skipped.
    return Name.size() > 4 && Upper(Name.substr(Name.size() - 4)) == ".NBP";
}

// Sets Colour where the word's dots are, with their top-left corner at (X, Y).
void PaintWord(TBitmapX& Target, const TBitmapX& Words, int32_t Level, int32_t X, int32_t Y, TColor Colour)
{
    for (int32_t WY = 0; WY < LevelWordHeight; ++WY)
        for (int32_t WX = 0; WX < Words.PixWidth; ++WX) {
            // The words bitmap has 3 bytes per pixel and only the first byte is tested. For level
            // 2 and WY 3 this reads row 19.
            const uint8_t* Dot = Words.Row(Level * LevelWordHeight + WY) + 3 * WX;
            const int32_t TX = X + WX, TY = Y + WY;
            // A value of 128 or more marks a dot of the word; dots that would fall past the
            // target's right or bottom edge are skipped.
            if (Dot[0] < 128 || TX >= Target.PixWidth || TY >= Target.PixHeight)
                continue;
            uint8_t* P = Target.Row(TY) + 3 * TX;
            // Pixels are stored blue, green, red, so the colour's high byte goes first and its low
            // byte (red) last.
            P[0] = uint8_t(Colour >> 16);
            P[1] = uint8_t(Colour >> 8);
            P[2] = uint8_t(Colour);
        }
}

}  // namespace

// Draws the inner cells over a grey field with a black one-pixel frame. Void cells and codes past
// the chip sheet stay grey, whereas DrawCells would draw the unknown-code chip for them. With
// HideExit, exit walls are drawn as breakable walls.
void TMEdit::RenderExport(bool HideExit)
{
    TCanvas& Canvas = Vmap2->Canvas();
    FillCanvasRect(Canvas, {0, 0, ViewWidth, ViewHeight}, Grey, nullptr);
    DrawRectOutline(Canvas, {0, 0, ViewWidth, ViewHeight}, Black, nullptr, 1);
    for (int32_t X = InnerLeft; X <= InnerRight; ++X)
        for (int32_t Y = InnerTop; Y <= InnerBottom; ++Y) {
            uint8_t Code = EditMap[CellIndex(X, Y)];
            if (HideExit && Code == ccExitWall)
                Code = ccBreakWall;
            if (Code != ccVoid && Code < SheetCodes)
                PutChip(*Vmap2, X - 1, Y - 1, Code);
        }
}

void TMEdit::BitBtn1Click()
{
    // The single-map picture hides the exit and is written beside the map under its current name
    // with a .BMP extension.
    RenderExport(true);
    SaveBmpFile(*Vmap2, CurrentFolder + ChangeFileExt(CurrentFileName, ".BMP"));
}

void TMEdit::SpeedButton1Click()
{
    // Each map of the batch replaces EditMap, so unsaved work gets its chance here, and a second
    // batch cannot start inside a running one.
    if (Exporting || !ConfirmDiscard())
        return;
    std::string Folder = CurrentFolder;
    if (!Host.FolderDialog(Folder))
        return;
    // Input queued while the folder dialog was open is dropped before the batch begins.
    Host.FlushInput();
    // The batch's maps pass through the form; afterwards the map edited before
    // comes back with its name and state, so that no save can put it elsewhere.
    const TFormMap Kept = KeepFormMap();
    Exporting = true;
    try {
        ExportFolder(AddBackslash(Folder));
    } catch (...) {
        RestoreFormMap(Kept);
        throw;
    }
    RestoreFormMap(Kept);
}

void TMEdit::ExportFolder(const std::string& Folder)
{
    std::vector<std::string> Names;
    std::error_code Error;
    // The error_code overloads mean a folder that cannot be read gives no names instead of
    // throwing.
    for (const auto& Entry : std::filesystem::directory_iterator(Folder, Error)) {
        const std::string Name = Entry.path().filename().string();
        if (IsMapFileName(Name) && Entry.is_regular_file(Error))
            Names.push_back(Name);
    }
    // Names are collected first and sorted as byte strings, so thumbnails are made in that order.
    std::sort(Names.begin(), Names.end());
    for (const std::string& Name : Names)
        MakeThumbnail(Folder + Name);
}

TMEdit::TFormMap TMEdit::KeepFormMap() const
{
    // Holds exactly the state that LoadMap, ClearEdit1Note and ResetPalette overwrite: the cells,
    // the three settings, the author fields with their dropped characters, Modified and the
    // palette selection.
    return {EditMap,  CenterChecked, NonPerfectChecked, NEHIndex,   Edit1Text, FileAuthor, FileAuthorText,
            Edit1Dropped, Modified, SelectedChip,  PaletteCol,        PaletteRow};
}

void TMEdit::RestoreFormMap(const TFormMap& Kept)
{
    EditMap = Kept.Map;
    CenterChecked = Kept.Center;
    NonPerfectChecked = Kept.NonPerfect;
    NEHIndex = Kept.Difficulty;
    Edit1Text = Kept.Author;
    FileAuthor = Kept.FileAuthor;
    FileAuthorText = Kept.FileAuthorText;
    Edit1Dropped = Kept.Dropped;
    // The note is not kept but rebuilt from the dropped characters.
    Edit1Note = AuthorNote(Edit1Dropped);
    Modified = Kept.Modified;
    SelectedChip = Kept.Chip;
    PaletteCol = Kept.Col;
    PaletteRow = Kept.Row;
    DrawMap();
    ShowSelectedChip();
    // Input made during the batch's last wait is dropped too.
    Host.FlushInput();
    // Exporting is cleared only after the flush, then the host is told to refresh the controls.
    Exporting = false;
    Host.ControlsChanged();
}

void TMEdit::PrintLevelWord(TBitmapX& Target, int32_t Level)
{
    // Out-of-range levels draw nothing, which keeps both the words bitmap row and the colour index
    // in range.
    if (Level < dfTiny || Level > dfHyper)
        return;
    // The black copy one pixel to the right, under the coloured one, gives the word a shadow.
    PaintWord(Target, *LevelWords, Level, 1, 0, Black);
    PaintWord(Target, *LevelWords, Level, 0, 0, LevelColours[Level]);
}

void TMEdit::MakeThumbnail(const std::string& FileName)
{
    // A map named DEMO.NBP, in any case, gets no picture.
    if (Upper(ExtractFileName(FileName)) == "DEMO.NBP")
        return;
    auto Thumb = TBitmapX::CreateBlank(ThumbnailWidth, ThumbnailHeight, 0, false);
    LoadMap(FileName);
    // The thumbnail copies the first view bitmap, so its exit walls are hidden except on Tiny
    // maps. The full picture drawn next into the second bitmap always shows them.
    if (NEHIndex != dfTiny)
        DrawMapHidden();
    RenderExport(false);
    // Lets the host show the loaded map and wait before the pictures are taken.
    Host.UpdateAndWait(20);
    // With only-mini checked, no full picture is written and the thumbnail takes the .BMP name;
    // otherwise the thumbnail is written as .DIB.
    if (!MINIOnlyChecked)
        SaveBmpFile(*Vmap2, ChangeFileExt(FileName, ".BMP"));
    Thumb->Canvas().CopyRect({0, 0, ThumbnailWidth, ThumbnailHeight}, Vmap->Canvas(), {0, 0, ViewWidth, ViewHeight});
    if (WriteLevelChecked)
        PrintLevelWord(*Thumb, NEHIndex);
    SaveBmpFile(*Thumb, ChangeFileExt(FileName, MINIOnlyChecked ? ".BMP" : ".DIB"));
}
