#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/archive.h"
#include "base/music_names.h"
#include "base/timers.h"
#include "base/waits.h"
#include "game/game_form.h"
#include "graphics/core/bitmap.h"
#include "graphics/fills/fill_effects.h"
#include "graphics/transitions/transition.h"
#include "sound/music.h"

namespace {

constexpr TRect TextBand{0, 300, 640, 446};

std::string SceneName(int32_t Stage, bool After, int32_t Scene) {
    char Name[32];
    std::snprintf(Name, sizeof Name, After ? "VisP%3.3d%d" : "Vis_%3.3d%d", Stage, Scene);
    return Name;
}

std::string PageName(int32_t Stage, bool After, int32_t Scene, int32_t Page) {
    char Name[32];
    std::snprintf(Name, sizeof Name, After ? "TxtP%3.3d%d_%d" : "Txt_%3.3d%d_%d", Stage, Scene, Page);
    return Name;
}

} // namespace

// The scenes after a stage come with the negated stage, and with the stage's whole
// visual-map byte, which is above 15: after stage 0 (-0) that byte tells them apart.
void TGame::ShowVisual(int32_t Stage, int32_t Flags) {
    const bool After = Stage < 0 || Flags > 15;
    PlayMusic(MusicFileName(mtVisual), true, 100);
    for (int32_t I = 0; I < 4; ++I) {
        HandleMessages();
        const int32_t Bit = After ? 4 + I : I;
        if (!((Flags >> Bit) & 1)) break;
        ShowVisualPage(std::abs(Stage), After, I);
    }
    FillEffect(*Back, feFadeOut, 32, 10, 0, this);
}

void TGame::ShowVisualPage(int32_t Stage, bool After, int32_t Scene) {
    ChangeCursor(2, true);
    TransitionFromArchive(*Back, 0, 0, *GameArchive, SceneName(Stage, After, Scene), trCrossFade, 32, 20, this);
    ChangeCursor(1, true);
    WaitForInput(false);
    // A key still held from the scene would pass over the first page at once.
    WaitRelease(true, false, true);
    auto Band = Back->CopyToNew(TextBand);
    for (int32_t Page = 0;; ++Page) {
        const std::string Name = PageName(Stage, After, Scene, Page);
        if (!GameArchive->EntryExists(Name)) break;
        Back->DarkenHalf(TextBand, false, nullptr);
        TransitionFromArchive(*Back, 0, 0, *GameArchive, Name, trAdd, 1, 0, nullptr);
        Repaint();
        WaitForInput(false);
        Back->BlitCopy(TextBand.Left, TextBand.Top, Band->BoundsRect, *Band, false);
        WaitRelease(true, false, true);
    }
    ChangeCursor(2, false);
}
