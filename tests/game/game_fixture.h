#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/archive.h"
#include "base/flags.h"
#include "base/startup.h"
#include "game/command_line.h"
#include "game/game_form.h"
#include "game/game_resources.h"
#include "game/game_state.h"
#include "game/program.h"
#include "graphics/core/bitmap.h"
#include "platform/core/application.h"
#include "platform/core/keys.h"
#include "platform/core/window_timer.h"
#include "platform/headless/headless_session.h"
#include "platform/headless/headless_window.h"
#include "stage/game_mode.h"
#include "stage/stage.h"

// Thrown by the watch to leave whatever loop the game runs.
struct TStopRun {};

// The game's main form on the headless backend, in a folder of its own with the
// built archive (HIST.DAT is written there), the window active from the start. With
// WithDecoder the decoder module lies beside it, so the sound controller is made (the
// music files are not there: it streams silence).
struct GameFixture {
    THeadlessSession Session;
    THeadlessPlatform& Backend = Session.Backend;
    std::string Dir;
    std::unique_ptr<TGame> Form;

    explicit GameFixture(const std::vector<std::string>& Args = {}, TPoint Screen = {1024, 768},
                         bool WithDecoder = false) {
        static int Count = 0;
        Dir = (std::filesystem::temp_directory_path() /
               ("mirvo-game-" + std::to_string(getpid()) + "-" + std::to_string(++Count)))
                  .string();
        std::filesystem::create_directories(Dir);
        std::filesystem::copy_file(MIRVO_SAF_PATH, Dir + "/MIRVO.SAF");
        if (WithDecoder)
            std::filesystem::copy_file(DECODER_MODULE,
                                       Dir + "/" + std::filesystem::path(DECODER_MODULE).filename().string());
        Backend.Screen = Screen;
        RegisterGameResources();
        BaseStartUp();
        ExeDir = Dir + "/";
        GameFormStartUp();
        ResetGameState();
        GameMode = gmTitle;
        MousePos = {0, 0};
        MouseShift = 0;
        std::vector<const char*> Argv{"mirvo"};
        for (const std::string& A : Args) Argv.push_back(A.c_str());
        GameCommandLine = ParseCommandLine(int(Argv.size()), Argv.data());
        Form = std::make_unique<TGame>(ExeDir + "HIST.DAT");
        TInputEvent Activate;
        Activate.Kind = TInputEvent::ieActivate;
        Backend.ScriptEvent(0, Activate);
    }
    ~GameFixture() {
        try {
            Form.reset();
        } catch (const EProgramEnd&) {
        }
        GameFormShutDown();
        BaseShutDown();
        GameCommandLine = {};
        std::filesystem::remove_all(Dir);
    }
    uint64_t Now() const { return Backend.Milliseconds(); }
    THeadlessWindow& Window() { return static_cast<THeadlessWindow&>(Form->Window()); }
    TBitmapX& Back() { return Form->BackBuffer(); }
    uint32_t BackPixel(int32_t X, int32_t Y) {
        const uint8_t* P = Back().PixelAddress(X, Y);
        return uint32_t(P[2]) << 16 | uint32_t(P[1]) << 8 | P[0];
    }

    // Runs the program's message loop; every 5 ms of the clock Watch is asked whether
    // to stop. True when it said so before LimitMs passed; false on the limit or when
    // the program ended by itself (then Ended is set).
    bool Run(const std::function<bool()>& Watch, uint64_t LimitMs) {
        const uint64_t Until = Now() + LimitMs;
        bool Met = false;
        TWindowTimer Timer(5);
        Timer.OnTimer = [&] {
            if (Watch()) {
                Met = true;
                throw TStopRun{};
            }
            if (Now() >= Until) throw TStopRun{};
        };
        Timer.SetEnabled(true);
        try {
            Application().Run();
            Ended = Application().Terminated();
        } catch (const TStopRun&) {
        } catch (const EProgramEnd&) {
            Ended = true;
        }
        return Met;
    }
    bool Ended = false;

    // Presses a key 20 ms from now, held Hold ms.
    void Press(uint16_t Key, uint64_t After = 20, uint64_t Hold = 30) { Backend.ScriptKeyPress(Now() + After, Key, Hold); }
};

// One step of a run: once When holds, Do runs (it may script input).
struct TStep {
    std::function<bool()> When;
    std::function<void()> Do = [] {};
};

// Runs the steps in order; true when the last one ran within LimitMs.
inline bool RunSteps(GameFixture& F, std::vector<TStep> Steps, uint64_t LimitMs) {
    size_t Next = 0;
    return F.Run(
        [&] {
            while (Next < Steps.size() && Steps[Next].When()) Steps[Next++].Do();
            return Next == Steps.size();
        },
        LimitMs);
}

// The rules screens and scenes before the first stage each wait for a key: Return is
// pressed (800 ms on) whenever nothing else is scripted, until a stage is played.
inline TStep ThroughScenes(GameFixture& F) {
    return {[&F] {
        if (GameMode == gmPlaying) return true;
        if (F.Backend.ScriptedLeft() == 0) F.Press(VK_RETURN, 800);
        return false;
    }};
}

// From the title menu into stage 0: an arrow shows the highlight on START, Return chooses it.
inline TStep StartFirstStage(GameFixture& F) {
    return {[] { return GameMode == gmMenu; }, [&F] {
                F.Press(VK_DOWN, 50);
                F.Press(VK_RETURN, 300);
            }};
}

// The board takes input and nothing scripted is left to come.
inline bool Playing(GameFixture& F) { return GameMode == gmPlaying && F.Backend.ScriptedLeft() == 0; }

// The moves of a shipped stage's solution as arrow keys.
inline std::vector<uint16_t> SolutionKeys(const std::string& Stage) {
    std::ifstream In(std::string(MIRVO_SOURCE_DIR) + "/data/stages/" + Stage + ".txt");
    std::string Line, Moves;
    while (std::getline(In, Line))
        if (Line.rfind("solution ", 0) == 0) Moves = Line.substr(9);
    std::vector<uint16_t> Keys;
    for (char C : Moves) {
        if (C == 'R') Keys.push_back(VK_RIGHT);
        if (C == 'L') Keys.push_back(VK_LEFT);
        if (C == 'U') Keys.push_back(VK_UP);
        if (C == 'D') Keys.push_back(VK_DOWN);
    }
    return Keys;
}

inline std::vector<uint8_t> FileBytes(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}
