/*
 * Shows the in-game menu over the lower right of the back buffer while a stage takes input. It
 * then restores what the menu covered and carries out the chosen item: retry, back one, undo, the
 * music switch or the title.
 */
#include "base/archive.h"
#include "base/flags.h"
#include "base/music_names.h"
#include "base/waits.h"
#include "game/game_form.h"
#include "game/game_state.h"
#include "graphics/core/bitmap.h"
#include "graphics/transitions/transition.h"
#include "sound/music.h"
#include "stage/game_mode.h"

namespace {
constexpr int32_t MenuX = 500, MenuY = 286;
constexpr TRect MusicOn{0, 0, 40, 15}, MusicOff{0, 15, 40, 30};
// These match GameBtnMenu's results, which equal each item's index; gmResume has no case and only
// closes the menu.
enum : int32_t { gmRetry, gmBackOne, gmUndo, gmMusic, gmToTitle, gmResume };
}

void TGame::ShowGameMenu() {
    if (GameMode != gmPlaying) return;
    // The saved area is 136 by 158 pixels from the menu's origin and is put back whatever the
    // result, so a cancel or a timeout leaves the board as it was.
    auto Saved = Back->CopyToNew({MenuX, MenuY, 636, 444});
    WaitRelease(true, true, true);
    if (auto Panel = TBitmapX::CreateFromArchive(GameArchive.get(), "GameMENU")) ShowSprite(*Back, MenuX, MenuY, *Panel, nullptr);
    // ONOFF stacks both switch states 15 pixels apart; the music flag picks the lower half when
    // off, the upper when on.
    if (auto OnOff = TBitmapX::CreateFromArchive(GameArchive.get(), "ONOFF"))
        Back->BlitCopy(587, 390, FlagBoard->Get(flMusicOff) ? MusicOff : MusicOn, *OnOff, false);
    const int32_t R = ExecBtnMenu(*Back, MenuX, MenuY, GameBtnMenu, *this, 0, true);
    Back->BlitCopy(MenuX, MenuY, Saved->BoundsRect, *Saved, false);
    Repaint();
    switch (R) {
    case gmRetry: ReTryClick(); break;
    case gmBackOne: BackOneClick(); break;
    case gmUndo: UnDoClick(); break;
    case gmMusic:
        FlagBoard->Put(flMusicOff, !FlagBoard->Get(flMusicOff));
        if (FlagBoard->Get(flMusicOff))
            StopMusic();
        else
            PlayMusic(MusicFileName(mtPlaying), true, 100);
        break;
    case gmToTitle: GoTitleClick(); break;
    // The menu's own results, such as cancel or timeout, also end here with nothing to do.
    default: break;
    }
}
