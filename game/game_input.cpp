#include <cstdlib>

#include "base/flags.h"
#include "base/poll_keys.h"
#include "game/command_line.h"
#include "game/game_form.h"
#include "game/game_state.h"
#include "platform/core/keys.h"
#include "platform/core/platform.h"
#include "platform/core/window.h"
#include "stage/game_mode.h"
#include "stage/stage.h"

namespace {
constexpr int32_t DragDistance = 20;
constexpr uint16_t KeyFinish = 'F';
}

void TGame::FormKey(uint16_t Key, TShiftState Shift) {
    const bool Armed = GameStage->ClearKeyArmed != 0;
    if (InMenu) {
        PollKeys(false);
    } else if (Armed && (Shift & ssCtrl) && Key == KeyFinish && GameMode == gmPlaying && !GameStage->Cleared) {
        // Only while the board takes input: never during a move, a clear, a result
        // screen or any screen outside a stage, and once per stage.
        GameStage->ClearKeyArmed = 0;
        PollKeys(false);
        GameStage->ResetCounters();
        GameStage->ClearStage();
        GameStage->EndStage(true);
    } else if (DemoPlaying && GameMode == gmPlaying) {
        GameMode = gmBusy;
        GoTitleClick();
        DemoPlaying = false;
    } else if (Key == VK_SHIFT && Armed) {
        InMenu = true;
        ShowGameMenu();
        InMenu = false;
    } else if (GameMode != gmPlaying) {
        PollKeys(false);
    }
}

void TGame::FormMouseTreat(TShiftState Shift, int32_t X, int32_t Y) {
    TFlag& F = *FlagBoard;
    if (Shift & ssLeft) {
        DragStart = {X, Y};
        DragArmed = true;
        F.SetOn(flMouseLeft);
        F.SetOn(flConfirm);
        F.SetOn(flConfirm2);
    } else {
        F.SetOff(flMouseLeft);
    }
    if (Shift & ssRight) {
        F.SetOn(flMouseRight);
        // While the in-game menu is open the press is the menu's: it cancels it.
        if (GameMode == gmPlaying && !InMenu) {
            InMenu = true;
            ShowGameMenu();
            InMenu = false;
            return;
        }
    } else {
        F.SetOff(flMouseRight);
    }
    MouseShift = Shift;
    MousePos = {X, Y};
}

void TGame::FormMouseMove(TShiftState Shift, int32_t X, int32_t Y) {
    // The screen is asked last: the server is asked each time.
    const auto LargeScreen = [] {
        const TPoint Screen = Platform().ScreenSize();
        return Screen.X > 640 && Screen.Y > 480;
    };
    if (DragArmed && (Shift & ssLeft) &&
        (std::abs(X - DragStart.X) > DragDistance || std::abs(Y - DragStart.Y) > DragDistance) && LargeScreen()) {
        FlagBoard->SetOff(flMouseLeft);
        FlagBoard->SetOff(flConfirm);
        FlagBoard->SetOff(flConfirm2);
        // The point pressed stays under the mouse, however far it went before this.
        Form->BeginMoveDrag(DragStart.X, DragStart.Y);
        DragArmed = false;
        return;
    }
    MouseShift = Shift;
    MousePos = {X, Y};
    // The game's random sequence follows the player's mouse.
    (void)std::rand();
}

void TGame::FormClick() {
    if (Active && !InMenu && GameMode == gmPlaying && GameCommandLine.Play != cpReplay && DemoPlaying) {
        GameMode = gmBusy;
        FlagBoard->SetOff(flMouseLeft);
        GoTitleClick();
        DemoPlaying = false;
    }
}
