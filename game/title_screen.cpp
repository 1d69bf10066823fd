/*
 * The splash, the title screen and the title menu. ShowTitle draws the title picture with the data
 * version and posts WM_TITLEMENU. WMTitleMenu then runs the button menu, and it either leaves by a
 * blinds effect and a posted WM_STARTSTAGE, quits, or falls back to the high scores with GameMode
 * set to gmTitle. Menu timeouts alternate between the staff roll and the demo, through StaffNext
 * and TitleCycle.
 */
#include <string>

#include "base/archive.h"
#include "base/effect_skip.h"
#include "base/music_names.h"
#include "base/timers.h"
#include "base/waits.h"
#include "game/game_form.h"
#include "game/game_state.h"
#include "game/version_text.h"
#include "graphics/core/bitmap.h"
#include "graphics/fills/fill_effects.h"
#include "graphics/transitions/transition.h"
#include "platform/core/window.h"
#include "sound/music.h"
#include "stage/game_mode.h"
#include "stage/stage.h"

namespace {

// Results of the title menu.
constexpr int32_t TitleStart = 0, TitleContinue = 1, TitleSelect = 3, TitleQuit = 4, TitleScreenMode = 5;
// The title menu's position on Back.
constexpr int32_t TitleMenuX = 60, TitleMenuY = 30;

std::unique_ptr<TBitmapX> Picture(const std::string& Name) {
    return TBitmapX::CreateFromArchive(GameArchive.get(), Name);
}

} // namespace

void TGame::ShowSplash() {
    ChangeCursor(2, true);
    auto Logo = Picture("logo");
    auto Maker = Picture("MARLEK");
    CrossFade(*Back, 0, 0, *Logo, 24, 20, this);
    DelayOrInput(2000);
    Back->Clear(0xFFFFFF, this);
    CrossFade(*Back, 0, 0, *Maker, 24, 0, this);
    SplashShown = true;
}

void TGame::ShowTitle() {
    ChangeCursor(2, true);
    auto Title = Picture("MVTEST");
    const std::string Version = "Ver." + std::to_string(GameStage->DataVersion);
    // Two black copies offset by a pixel go under the white one, as a shadow behind the text.
    DrawVersionText(*Title, 8, 464, Version, 0x000000);
    DrawVersionText(*Title, 6, 463, Version, 0x000000);
    DrawVersionText(*Title, 7, 463, Version, 0xFFFFFF);
    // The first title dissolves in by blocks; later ones come in as blinds.
    if (FirstTitle)
        BlockDissolve(*Back, 0, 0, *Title, 20, 5, 8, this);
    else
        Transition(*Back, 0, 0, {0, 0, 640, 480}, *Title, trBlindsDown, 24, 30, this);
    FirstTitle = false;
    PostMessage(WM_TITLEMENU, 0, 0);
}

void TGame::WMTitleMenu() {
    TStage& S = *GameStage;
    // When the history could not be used, the game closes without a menu.
    if (!S.HistoryOk) {
        Close();
        return;
    }
    PlayMusic(MusicFileName(mtTitle), true, 100);
    GameMode = gmMenu;
    WaitRelease(true, true, true);
    ChangeCursor(2, false);
    auto Leave = [this](intptr_t W, intptr_t L) {
        FillEffect(*Back, feBlindsLeft, 30, 10, 0, this);
        PostMessage(WM_STARTSTAGE, W, L);
    };
    for (;;) {
        const int32_t R = ExecBtnMenu(*Back, TitleMenuX, TitleMenuY, TitleBtnMenu, *this, 0, true);
        if (R == TitleStart) {
            // (0, 0) starts stage 0 as StartNew, with its scenes; (-1, 2) asks for ContinueStage.
            Leave(0, 0);
            return;
        }
        if (R == TitleContinue) {
            S.ResetCounters();
            Leave(-1, 2);
            return;
        }
        if (R == TitleSelect) {
            const int32_t N = SelectStage(200, 200);
            if (N >= 0 && N <= S.StageCount) {
                S.ResetCounters();
                // A chosen stage starts with its scenes skipped (L 2).
                Leave(N, 2);
                return;
            }
            // A cancelled select waits for release, then shows the menu again.
            WaitRelease(false, true, false);
            continue;
        }
        if (R == TitleQuit) {
            S.SaveHistory();
            Close();
            return;
        }
        if (R == TitleScreenMode) {
            ChangeResoMenuClick();
            continue;
        }
        // A timeout acts only when TitleCycle is on or no high score exists yet. For example, with
        // TitleCycle off and a score present, the timeout falls through to ShowHiScore, TitleCycle
        // turns on, and the next timeout shows the staff roll or the demo.
        if (R == mrTimeout && (TitleCycle || S.HighScores[0] == 0)) {
            if (StaffNext) {
                ShowStaffRoll();
                GameMode = gmTitle;
            } else {
                EnableEffectSkip();
                FillEffect(*Back, feFadeOut, 16, 70, 0, this);
                GameMode = gmDemo;
                PostMessage(WM_STARTSTAGE, StageDemo, 0);
            }
            StaffNext = !StaffNext;
            TitleCycle = !TitleCycle;
            return;
        }
        // Any other result, including a timeout not acted on, ends in the high scores.
        break;
    }
    ShowHiScore();
    GameMode = gmTitle;
    TitleCycle = !TitleCycle;
}
