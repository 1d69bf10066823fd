/*
 * Reads and writes the editor's map files and keeps the form's folder, file name and author fields
 * in step with them. LoadMap fills the form from a file, and SaveMap builds a TStageMap from the
 * form and replaces the file's contents. After a dialog, NamedAfterFile records the path so later
 * plain saves, exports and test plays use it. The author is held both as the bytes read from the
 * file and as their UTF-8 text, and AuthorBytes picks which one is written.
 */
#include "base/file_routines.h"
#include "base/sjis.h"
#include "editor/editor_base.h"
#include "editor/editor_error.h"
#include "editor/editor_map_file.h"
#include "editor/medit.h"
#include "platform/core/safe_file.h"

namespace {

const TFileDialogSpec OpenDialog1{
    "OpenDialog1", "MAPを読み込みます。今のデータは無くなります。", "NBP", {{"MirvoMapFile", "*.NBP"}}, 0, ""};
const TFileDialogSpec SaveDialog1{"SaveDialog1", "今のMAPを保存します。", "NBP", {{"Mirvo MapFile", "*.NBP"}}, 0, ""};

}  // namespace

void TMEdit::LoadMap(const std::string& FileName)
{
    Host.UpdateAndWait(0);
    const TEditorMapFile File = ReadEditorMapFile(FileName);
    if (File.HasHeader) {
        // A stored flag of 0 means the box is checked; SaveMap writes 0 or -1.
        CenterChecked = File.Map.Header.CenterFlag == 0;
        NonPerfectChecked = File.Map.Header.NonPerfectFlag == 0;
        const int32_t Difficulty = File.Map.Header.Difficulty;
        // A difficulty outside dfTiny..dfHyper falls back to Normal; for example, a stored 99
        // loads as dfNormal.
        NEHIndex = Difficulty < dfTiny || Difficulty > dfHyper ? int32_t(dfNormal) : Difficulty;
        EditMap = File.Map.Cells;
        FileAuthor = File.Map.Name;
        Edit1Text = FileAuthorText = Utf8FromSjis(File.Map.Name);
    } else {
        NEHIndex = dfNormal;
        for (int32_t X = 0; X < File.Columns; ++X)
            for (int32_t Y = 0; Y < File.Rows; ++Y)
                EditMap[CellIndex(X, Y)] = File.Map.Cells[CellIndex(X, Y)];
        EditMap[CellIndex(File.Columns - 1, File.Rows - 2)] = ccLegacyMark;
    }
    // Paste mode is ended before the redraw, so the new map is what the view shows.
    if (PasteMode)
        EndPasteMode();
    DrawMap();
    // The freshly loaded map counts as saved; the dropped-character note and the palette start
    // over.
    Modified = false;
    ClearEdit1Note();
    ResetPalette();
    Host.ControlsChanged();
}

// The author name as the map holds it: the loaded bytes while Edit1 still shows
// them, else the edited text, which Edit1Change kept to characters 32..126.
std::string TMEdit::AuthorBytes() const { return Edit1Text == FileAuthorText ? FileAuthor : Edit1Text; }

void TMEdit::ClearEdit1Note()
{
    Edit1Dropped.clear();
    Edit1Note.clear();
}

void TMEdit::NamedAfterFile(const std::string& FileName)
{
    CurrentFolder = FolderOf(FileName);
    CurrentFileName = ExtractFileName(FileName);
    FileNameLabel = CurrentFileName;
    // Plain save and single-map export need a name, so they are enabled only here; test play also
    // needs the game found at startup.
    LetSaveEnabled = BitBtn1Enabled = true;
    TestEnabled = GameAvailable;
}

// Returns false when the dialog is cancelled or overwriting is declined. A failed write throws
// EEditorError before the form's name or Modified change.
bool TMEdit::SaveMap(bool WithDialog)
{
    TStageMap Map;
    Map.Name = AuthorBytes();
    std::string FileName = CurrentFolder + CurrentFileName;
    if (WithDialog) {
        TFileDialogSpec Spec = SaveDialog1;
        Spec.InitialPath = FileName;
        if (!Host.SaveFileDialog(Spec, FileName))
            return false;
    }
    // Only the dialog path asks about an existing file; a plain save replaces it without asking.
    if (WithDialog && PlainFileExists(FileName) && !Host.AskYesNo(FileName + "があるんですが、それでもする？"))
        return false;
    Map.Header.CenterFlag = CenterChecked ? 0 : -1;
    Map.Header.NonPerfectFlag = NonPerfectChecked ? 0 : -1;
    Map.Header.InnerWidth = ViewColumns;
    Map.Header.InnerHeight = ViewRows;
    Map.Header.Difficulty = NEHIndex;
    Map.Cells = EditMap;
    if (const TSaveResult Saved = ReplaceFileContents(FileName, EncodeStageMap(Map)); !Saved)
        throw EEditorError("マップを保存できません。\n" + Saved.Told());
    // The form takes the chosen name once the map is there.
    if (WithDialog)
        NamedAfterFile(FileName);
    ClearEdit1Note();
    Host.ControlsChanged();
    Modified = false;
    Host.FlushInput();
    return true;
}

void TMEdit::LoadClick()
{
    // Loading replaces the map, so unsaved work is offered first.
    if (!ConfirmDiscard())
        return;
    TFileDialogSpec Spec = OpenDialog1;
    Spec.InitialPath = CurrentFolder + CurrentFileName;
    std::string FileName;
    if (!Host.OpenFileDialog(Spec, FileName))
        return;
    LoadMap(FileName);
    NamedAfterFile(FileName);
    // Drawing is disarmed, so a click left over from the dialog does not paint on the new map.
    DrawArmed = false;
    Host.ControlsChanged();
}

void TMEdit::SaveClick() { SaveMap(true); }

void TMEdit::LetSaveClick() { SaveMap(false); }
