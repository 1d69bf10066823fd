/*
 * The game program from launch to exit. RunGame parses the command line and starts the base
 * library, the archive and the game state, then runs ProgramBlock and tears down in reverse order.
 * ProgramBlock refuses a display of 8 bits or fewer, takes the single-instance lock or gives way
 * to a running copy, and refuses a broken archive. It then runs the form's message loop with
 * SaveAndReleaseLock installed as the last save. GameInstance points at the block's local lock
 * only while the form can live.
 */
#include "game/program.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>

#include "base/archive.h"
#include "base/display_mode.h"
#include "base/startup.h"
#include "game/command_line.h"
#include "game/game_form.h"
#include "game/game_resources.h"
#include "game/game_state.h"
#include "platform/core/application.h"
#include "platform/core/message_box.h"
#include "platform/core/safe_file.h"
#include "platform/core/single_instance.h"
#include "platform/core/unattended_end.h"
#include "stage/stage.h"

namespace {

constexpr const char* MutexName = "VELDRANE_2004_2";
constexpr const char* ArchiveName = "MIRVO.SAF";
// Held in the game's folder, beside the save file, by the game that runs on it.
constexpr const char* FolderLockName = "MIRVO.LCK";

std::string ArchivePath() { return ExeDir + ArchiveName; }

int ProgramBlock() {
    if (VideoModes[0].BitsPerPixel <= 8) {
        ShowMessage("２５６色以下では\n実行できません。\n画面のプロパティで変更してからもう一度始めてください。");
        return 1;
    }
    // The game's folder is locked too: it holds the save file.
    TSingleInstance Instance(MutexName, ExeDir + FolderLockName);
    // Another copy already runs: end quietly with status 0.
    if (Instance.HeldElsewhere()) return 0;
    if (!Instance.Acquired()) {
        ShowMessage("ゲームが二重に起動されないためのロックファイルを作れません。\n" + Instance.Error());
        return 1;
    }
    RemoveLeftoverTempFiles(ExeDir);
    // A replay or test play also clears leftover temporary files in the folder of its first
    // parameter.
    if (GameCommandLine.Play != cpNone) RemoveLeftoverTempFiles(FolderOf(GameCommandLine.Params[0]));
    // An archive cut short is refused before anything reads from it or writes HIST.DAT.
    if (const std::string Problem = ArchiveProblem(); !Problem.empty()) {
        ShowMessage(Problem);
        return 1;
    }
    Application().Title = "Mirvo! 8";
    // Both are set before the form exists, so that any end can save and give up this lock.
    GameInstance = &Instance;
    SetLastSave(SaveAndReleaseLock);
    {
        std::unique_ptr<TGame> Form;
        try {
            Form = std::make_unique<TGame>(ExeDir + "HIST.DAT");
            Application().Run();
        } catch (const EProgramEnd&) {
        } catch (const std::exception& E) {
            ShowMessage(E.what());
            Application().ExitCode = 1;
        }
    }
    // Cleared after Form is destroyed and before Instance goes out of scope, so nothing reaches a
    // dead lock.
    SetLastSave(nullptr);
    GameInstance = nullptr;
    return Application().ExitCode;
}

} // namespace

TSingleInstance* GameInstance = nullptr;

void MarkGameEnding() {
    if (GameInstance) GameInstance->Ending();
}

void SaveAndReleaseLock() {
    MarkGameEnding();
    // The lock is given up even when the history fails to close.
    if (GameStage && !GameStage->CloseHistory()) Application().ExitCode = 1;
    if (GameInstance) GameInstance->Release();
}

std::string ArchiveProblem() {
    if (GameArchive && GameArchive->Valid() && GameArchive->HoldsAllEntries()) return {};
    return "ゲームのデータファイルを開けません。\n" + ArchivePath() + "\nがないか、壊れています。";
}

void GameFormStartUp() {
    GameArchive = std::make_unique<TSAF>(ArchivePath());
    // The random generator is seeded from the current time.
    std::srand(unsigned(std::time(nullptr)));
}

void GameFormShutDown() { GameArchive.reset(); }

int RunGame(int Argc, const char* const* Argv) {
    // Messages before the form is made bear the program's name.
    Application().Title = "mirvo";
    GameCommandLine = ParseCommandLine(Argc, Argv);
    RegisterGameResources();
    BaseStartUp();
    GameFormStartUp();
    ResetGameState();
    const int Status = ProgramBlock();
    GameFormShutDown();
    BaseShutDown();
    return Status;
}
