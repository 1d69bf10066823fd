/*
 * The game's main loop and its menu actions. Each idle pass goes through MyIdleHandler, which
 * picks one of several paths. It can post the start of a command-line replay or test play, show
 * the splash or the title, play one replay turn, play one demo step read from MIRVO.SAF, or play
 * one step of the player's input. WMStartStage turns the posted (W, L) pair into a stage start or
 * into the end of a won game. The click handlers leave or restart the stage, and each disables
 * AnimCtrl and sets GameMode before it touches the stage.
 */
#include <span>

#include "base/file_routines.h"
#include "base/flags.h"
#include "base/music_names.h"
#include "base/poll_keys.h"
#include "base/routines.h"
#include "base/startup.h"
#include "base/timers.h"
#include "game/command_line.h"
#include "game/game_form.h"
#include "game/game_state.h"
#include "game/recorded_steps.h"
#include "platform/core/application.h"
#include "platform/core/window.h"
#include "platform/core/window_timer.h"
#include "sound/music.h"
#include "stage/game_mode.h"
#include "stage/stage.h"

namespace {

// wParam and lParam of WM_STARTSTAGE.
constexpr intptr_t StartNew = 0, StartTestPlay = 1, StartSkipScenes = 2, StartReplay = 3;
// As W, asks for LastStage again, or for stage 0 when LastStage is outside 0..StageCount.
constexpr intptr_t ContinueStage = -1;
// The sleep taken when flAnyArrow is on but none of the four key flags is.
constexpr uint32_t NoInputMs = 18;

} // namespace

// When no key or button moves the player there is nothing to do until the next
// message: Done stays True, so the loop waits instead of spinning.
void TGame::PlayerStep(bool& Done) {
    TFlag& F = *FlagBoard;
    // The step count is taken before the move; if it has not changed afterwards, Done is true.
    const int32_t Steps = GameStage->StepCount;
    PollKeys(false);
    // The left mouse button wins over the keys. GameMode is gmBusy during MouseStep, so
    // AnimCtrlTimer makes no idle-animation tick in the middle of it.
    if (F.Get(flMouseLeft)) {
        GameMode = gmBusy;
        GameStage->MouseStep();
        GameMode = gmPlaying;
    } else if (!F.Get(flAnyArrow)) {
        GameStage->Idle();
    } else if (F.Get(flKeyUp)) {
        // Each key flag is cleared before its move, so one press makes one move. Only one
        // direction is taken per call, tried in the order up, down, left, right.
        F.SetOff(flKeyUp);
        GameStage->MoveUp();
    } else if (F.Get(flKeyDown)) {
        F.SetOff(flKeyDown);
        GameStage->MoveDown();
    } else if (F.Get(flKeyLeft)) {
        F.SetOff(flKeyLeft);
        GameStage->MoveLeft();
    } else if (F.Get(flKeyRight)) {
        F.SetOff(flKeyRight);
        GameStage->MoveRight();
    } else {
        Application().Sleep(NoInputMs);
    }
    Done = GameStage->StepCount == Steps;
    // Cursors 3 to 6 show the mouse direction; any other direction gives the default cursor.
    switch (GameStage->MouseDirection()) {
    case dirRight: SetCursor(3); break;
    case dirLeft: SetCursor(4); break;
    case dirUp: SetCursor(5); break;
    case dirDown: SetCursor(6); break;
    default: SetCursor(crDefault); break;
    }
}

void TGame::MyIdleHandler(bool& Done) {
    if (GameCommandLine.Play == cpReplay && GameMode == gmTitle) {
        SplashShown = true;
        PostMessage(WM_STARTSTAGE, 0, StartReplay);
        return;
    }
    if (GameCommandLine.Play == cpTestPlay && GameMode == gmTitle) {
        SplashShown = true;
        PostMessage(WM_STARTSTAGE, 0, StartTestPlay);
        return;
    }
    if (!SplashShown) {
        ShowSplash();
        SplashShown = true;
    }
    if (GameMode == gmTitle) {
        ShowTitle();
        return;
    }
    if (GameMode != gmPlaying) return;
    // Done is set whatever the turn returns, so a replay that stands still waits for messages
    // instead of spinning.
    if (GameCommandLine.Play == cpReplay) {
        PlayReplayTurn(*GameStage, GameCommandLine.Params[1]);
        Done = true;
    } else if (DemoPlaying) {
        // The demo byte for a step is at DemoStepOffset + HistoryLen - 1. For example, HistoryLen
        // 1 reads the byte at DemoStepOffset + 0; an Index outside 0..DemoStepSize-1 ends the
        // demo.
        const int64_t Index = int64_t(GameStage->HistoryLen) - 1;
        uint8_t Step = 0;
        // The demo keeps the loop calling back without waiting for messages.
        Done = false;
        // A demo whose moves run out (or cannot be read) ends as the demo's stage end does.
        if (!(Index >= 0 && Index < int64_t(DemoStepSize) &&
              ReadFileAt(ExeDir + "MIRVO.SAF", &Step, 1, int64_t(DemoStepOffset) + Index) == 1 && PlayRecordedStep(*GameStage, Step))) {
            GameMode = gmBusy;
            GoTitleClick();
        }
    } else if (Active) {
        PlayerStep(Done);
    }
}

void TGame::WMStartStage(intptr_t W, intptr_t L) {
    GameMode = gmBusy;
    TStage& S = *GameStage;
    // The L codes for test play and replay are checked before any W value, so W is ignored for
    // them.
    if (L == StartTestPlay) {
        S.StartStage(StageFromFile, pmTestPlay, false);
    } else if (L == StartReplay) {
        S.StartStage(StageFromFile, pmReplay, false);
    } else if (W == StageDemo) {
        DemoPlaying = true;
        S.StartStage(StageDemo, pmDemo, false);
    } else if (W > S.StageCount && L == StartNew) {
        PlayMusic(MusicFileName(mtTitle), true, 100);
        S.HighScores[10] = S.TotalScore;
        uint32_t Scores[11];
        for (size_t I = 0; I < 11; ++I) Scores[I] = uint32_t(S.HighScores[I]);
        SortCardinals(Scores, 11, false);
        for (size_t I = 0; I < 11; ++I) S.HighScores[I] = int32_t(Scores[I]);
        GameMode = gmTitle;
        TitleCycle = false;
    } else if (W == ContinueStage) {
        S.StartStage(S.LastStage >= 0 && S.LastStage <= S.StageCount ? S.LastStage : 0, pmNormal, true);
    } else {
        // Here W is the stage number; the scenes are skipped only when L is StartSkipScenes.
        S.StartStage(int32_t(W), pmNormal, L == StartSkipScenes);
    }
}

void TGame::AnimCtrlTimer() {
    // Idle animation runs only in play and while no menu is open.
    if (!InMenu && GameMode == gmPlaying) GameStage->IdleAnimTick();
}

void TGame::EndGameClick() {
    AnimCtrl->SetEnabled(false);
    GameMode = gmBusy;
    // A test play never writes the history.
    if (GameCommandLine.Play != cpTestPlay) GameStage->SaveHistory();
    Close();
}

void TGame::GoTitleClick() {
    ChangeCursor(2, true);
    AnimCtrl->SetEnabled(false);
    GameStage->Abandon();
    GameMode = gmTitle;
    // Leaving a demo keeps the title music playing; leaving real play stops it.
    if (DemoPlaying)
        DemoPlaying = false;
    else
        StopMusic();
}

void TGame::ReTryClick() {
    ChangeCursor(2, true);
    AnimCtrl->SetEnabled(false);
    GameMode = gmBusy;
    // Stage -1 restarts the current stage, in test-play mode when the command line asked for test
    // play.
    GameStage->StartStage(-1, GameCommandLine.Play == cpTestPlay ? pmTestPlay : pmNormal, true);
}

void TGame::UnDoClick() { GameStage->Undo(); }

void TGame::BackOneClick() { GameStage->BackOne(); }
