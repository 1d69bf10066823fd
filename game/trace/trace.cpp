/*
 * A tool that traces a replay of a map and saves a picture of each step, with no window. RunTrace
 * starts the same units as the game. Trace then refuses a broken archive, an unloadable map or a
 * replay without its trailer, and empties the picture folder of this map's old pictures.
 * TraceReplay runs a game form on a scratch history and wraps its idle handler. While in play, the
 * wrapper saves picture 0 before the first step and one picture after each turn that lengthens the
 * history. It closes the form, with status 1, at the first turn that does not.
 */
#include "game/trace/trace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

#include "base/archive.h"
#include "base/startup.h"
#include "editor/bmp_file.h"
#include "editor/test_play.h"
#include "game/command_line.h"
#include "game/game_form.h"
#include "game/game_resources.h"
#include "game/game_state.h"
#include "game/program.h"
#include "graphics/core/bitmap.h"
#include "platform/core/application.h"
#include "platform/core/message_box.h"
#include "platform/core/safe_file.h"
#include "platform/core/window.h"
#include "platform/headless/headless_session.h"
#include "stage/core/map_source.h"
#include "stage/game_mode.h"
#include "stage/stage.h"

namespace {

constexpr const char* ProgramName = "mirvotrace";
// Far more steps than any play takes.
constexpr int64_t MaxReplaySize = 16 << 20;

void Tell(const std::string& Text) { WriteMessageToStderr(ProgramName, Text); }

bool CheckReplay(const std::string& FileName, std::string& Message)
{
    std::vector<uint8_t> Bytes;
    std::string Error;
    if (!ReadWholeFile(FileName, MaxReplaySize, Bytes, Error)) {
        Message = "リプレイファイルを読めません。\r" + Error;
        return false;
    }
    // A replay must end with its trailer to be traced.
    if (!DecodeReplay(Bytes).HasTrailer) {
        Message = ShownPath(FileName) + " はリプレイファイルではありません。\r手順の後に終わりの印がありません。";
        return false;
    }
    return true;
}

// The screens of one trace: "<map name>_<step>.BMP" in the trace folder.
class TTracePictures {
public:
    TTracePictures(std::string Folder, std::string Stem) : Folder(std::move(Folder)), Stem(std::move(Stem)) {}

    // Makes the folder when it is missing and removes the pictures an earlier trace of
    // the same map left, so that the folder shows this trace alone.
    bool Prepare(std::string& Message)
    {
        std::error_code Error;
        if (mkdir(Folder.c_str(), 0755) != 0 && errno != EEXIST) {
            Message = "画像を保存するフォルダを作れません。\r" + ShownPath(Folder) + ": " + std::strerror(errno);
            return false;
        }
        // Listing and removal errors are held in Error, so the loop ends quietly instead of
        // throwing.
        for (const auto& Entry : std::filesystem::directory_iterator(Folder, Error))
            if (IsOurs(Entry.path().filename().string()) && Entry.is_regular_file(Error))
                std::filesystem::remove(Entry.path(), Error);
        return true;
    }

    void Save(TFrontBuffer& Screen, int32_t Step) const
    {
        const int32_t W = Screen.SurfaceWidth(), H = Screen.SurfaceHeight();
        const std::unique_ptr<TBitmapX> Picture = TBitmapX::CreateBlank(W, H, 0, false);
        for (int32_t Y = 0; Y < H; ++Y)
            std::memcpy(Picture->Row(Y), Screen.SurfaceRow(Y), size_t(W) * 3);
        char Number[24];
        // For example, stem "level" and step 7 give "level_0007.BMP".
        std::snprintf(Number, sizeof Number, "_%04d.BMP", int(Step));
        SaveBmpFile(*Picture, Folder + "/" + Stem + Number);
    }

private:
    bool IsOurs(const std::string& Name) const
    {
        constexpr size_t ExtensionSize = 4;
        // Only names of the form stem, "_", one or more digits, then ".BMP" (case as written)
        // match. For example, "level_12.BMP" matches, while "level_.BMP" and "level_x.BMP" do not.
        if (Name.size() < Stem.size() + 2 + ExtensionSize || Name.compare(0, Stem.size() + 1, Stem + "_") != 0 ||
            Name.compare(Name.size() - ExtensionSize, ExtensionSize, ".BMP") != 0)
            return false;
        for (size_t I = Stem.size() + 1; I < Name.size() - ExtensionSize; ++I)
            if (Name[I] < '0' || Name[I] > '9')
                return false;
        return true;
    }

    std::string Folder, Stem;
};

// The save file of the traced game: a fresh one in a folder of its own, so that the
// player's HIST.DAT is neither read nor written.
class TScratchHistory {
public:
    TScratchHistory()
    {
        // mkdtemp fills in the XXXXXX in place, which is why the pattern string itself becomes
        // Folder.
        std::string Pattern = (std::filesystem::temp_directory_path() / "mirvotrace-XXXXXX").string();
        if (!mkdtemp(Pattern.data()))
            throw std::runtime_error("一時フォルダを作れません: " + std::string(std::strerror(errno)));
        Folder = Pattern;
    }
    ~TScratchHistory()
    {
        std::error_code Error;
        // Removal errors are ignored, so a failed clean-up does not throw from the destructor.
        std::filesystem::remove_all(Folder, Error);
    }
    TScratchHistory(const TScratchHistory&) = delete;
    TScratchHistory& operator=(const TScratchHistory&) = delete;

    std::string File() const { return Folder + "/HIST.DAT"; }

private:
    std::string Folder;
};

// What stopped the replay short of the exit: the step it could not take, or the end
// of its steps.
std::string StoodStill(const std::string& ReplayFile, int32_t Step)
{
    // Step is HistoryLen, so the byte at Step - 1 is the one the turn tried. A step code there
    // means the map blocked it; anything else means the steps ran out.
    const int32_t Byte = ReadStepByte(ReplayFile, Step - 1);
    if (Byte >= 0 && Byte <= dirPause)
        return ShownPath(ReplayFile) + " の " + std::to_string(Step) + " 歩目は、このマップでは進めません。";
    return ShownPath(ReplayFile) + " の手順は、出口に着く前に終わります。";
}

// The game's replay with the screen saved before its first step and after each step.
int TraceReplay(THeadlessSession& Session, const std::string& ReplayFile, const TTracePictures& Pictures)
{
    TScratchHistory History;
    TGame Form(History.File());
    // The game's own idle handler, kept so the wrapper can run it inside each turn.
    const std::function<void(bool&)> GameIdle = Application().OnIdle;
    bool Started = false, Stopped = false;
    int Status = 0;
    const auto Save = [&](int32_t Step) {
        try {
            Pictures.Save(Form.Window().Canvas(), Step);
        } catch (const std::exception& E) {
            Tell(E.what());
            Status = 1;
            Stopped = true;
            Form.Close();
        }
    };
    Application().OnIdle = [&](bool& Done) {
        // Outside play, and after a stop, the game's handler runs unwrapped.
        if (GameMode != gmPlaying || Stopped) {
            GameIdle(Done);
            return;
        }
        if (!Started) {
            Started = true;
            Save(0);
            if (Stopped)
                return;
        }
        const int32_t Before = GameStage->HistoryLen;
        GameIdle(Done);
        // The picture is numbered HistoryLen - 1 after the step, so it follows on from picture 0
        // taken before the first step.
        if (GameStage->HistoryLen != Before) {
            Save(GameStage->HistoryLen - 1);
            return;
        }
        // During play, a turn that leaves HistoryLen unchanged means the replay stood still.
        Tell(StoodStill(ReplayFile, GameStage->HistoryLen));
        Status = 1;
        Stopped = true;
        Form.Close();
    };
    try {
        Application().Run();
    } catch (const EProgramEnd&) {
    }
    // Any message box shown, or a run that never reached play, makes the trace fail.
    if (!Session.Backend.MessageBoxes.empty() || !Started)
        Status = 1;
    return Status;
}

int Trace(THeadlessSession& Session, const std::string& MapFile, const std::string& ReplayFile)
{
    std::string Message = ArchiveProblem();
    if (!Message.empty()) {
        Tell(Message);
        return 1;
    }
    TMapLoad Map;
    if (!LoadPlayMap(pmReplay, StageFromFile, 0, MapFile, *GameArchive, Map, Message) ||
        !CheckReplay(ReplayFile, Message)) {
        Tell(Message);
        return 1;
    }
    // The pictures go to ExeDir + TraceFolderName, named after the map file without its extension.
    TTracePictures Pictures(ExeDir + TraceFolderName, std::filesystem::path(MapFile).stem().string());
    if (!Pictures.Prepare(Message)) {
        Tell(Message);
        return 1;
    }
    return TraceReplay(Session, ReplayFile, Pictures);
}

}  // namespace

int RunTrace(int Argc, const char* const* Argv)
{
    // Exactly two arguments: the map file and the replay file.
    if (Argc != 3) {
        Tell("使い方: mirvotrace マップファイル リプレイファイル");
        return 1;
    }
    THeadlessSession Session;
    Application().Title = ProgramName;
    GameCommandLine = ParseCommandLine(Argc, Argv);
    RegisterGameResources();
    BaseStartUp();
    GameFormStartUp();
    ResetGameState();
    const int Status = Trace(Session, Argv[1], Argv[2]);
    GameFormShutDown();
    BaseShutDown();
    return Status;
}
