/*
 * Starts the game, or a tracing program, on a map or a replay. testClick first saves through a
 * dialog and plays the saved file. BitBtn2Click plays any map file picked, leaving the form as it
 * is. BitBtn3Click finds the replay file and its map and starts the game, or the trace program
 * when Shift is held. A program that fails to start is reported by name.
 */
#include "base/flags.h"
#include "base/poll_keys.h"
#include "base/startup.h"
#include "editor/editor_base.h"
#include "editor/medit.h"
#include <sys/stat.h>

namespace {

const TFileDialogSpec OpenDialog2{
    "OpenDialog2", "MAPを指定して実行します。今のデータはそのままです。", "NBP", {{"Mirvo MapFile", "*.NBP"}}, 0, ""};
const TFileDialogSpec OpenDialog3{"OpenDialog3",
                                  "MAPを指定してリプレイします。DIDファイルが無い場合はなにもしません。",
                                  "DID",
                                  {{"Mirvo MapFile", "*.NBP"}, {"Mirvo DIDFile", "*.DID"}},
                                  1,
                                  ""};

// Starts the program of Line; one that cannot be started (missing, not executable) is told by name.
void Start(TMEdit& M, TEditorHost& Host, const TProgramCommand& Line)
{
    if (!M.Launch(Line))
        Host.ShowMessage(ExtractFileName(Line.Program) + " を起動できません。\n" + Line.Program);
}

}  // namespace

// Plays the map on the form only: when its save did not happen, nothing starts.
void TMEdit::testClick()
{
    if (SaveMap(true))
        Start(*this, Host, TestPlayCommandLine(ExeDir, CurrentFolder + CurrentFileName));
}

void TMEdit::BitBtn2Click()
{
    TFileDialogSpec Spec = OpenDialog2;
    Spec.InitialPath = CurrentFolder + "*.NBP";
    std::string FileName;
    if (!Host.OpenFileDialog(Spec, FileName))
        return;
    Start(*this, Host, TestPlayCommandLine(ExeDir, FileName));
    Host.FlushInput();
}

void TMEdit::BitBtn3Click()
{
    // Key state is read now, so Shift held while clicking the button chooses the trace program.
    PollKeys(false);
    const bool Shift = FlagBoard->Get(flKeyShift);
    if (Shift)
        Host.ShowMessage("画面を保存しながらリプレイします");
    TFileDialogSpec Spec = OpenDialog3;
    Spec.InitialPath = CurrentFolder + "*.DID";
    std::string FileName;
    if (!Host.OpenFileDialog(Spec, FileName))
        return;
    // Either an .NBP or a .DID may be picked. The extension is dropped and the .DID beside it is
    // looked up, and an empty result means none, so nothing starts.
    const std::string Base = ChangeFileExt(FileName, "");
    const std::string Replay = FileWithExtension(Base, ".DID");
    if (!Replay.empty()) {
        const std::string Map = MapOfReplay(Base);
        if (Shift) {
            const std::string TraceFolder = ExeDir + TraceFolderName;
            // A missing trace folder is created; if that fails a message appears but the trace
            // program still starts.
            if (!FolderExists(TraceFolder) && mkdir(TraceFolder.c_str(), 0755) != 0)
                Host.ShowMessage("Illeagl...");
            Start(*this, Host, ReplayCommandLine(ExeDir + TraceProgramName, Map, Replay));
        } else {
            Start(*this, Host, ReplayCommandLine(ExeDir + GameProgramName, Map, Replay));
        }
    }
    // Input made while the dialog or the program start was pending is dropped.
    Host.FlushInput();
}
