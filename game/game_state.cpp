/*
 * Holds the game shell's global state and builds the three button menus from fixed layouts.
 * ResetGameState puts the values back and rebuilds the menus with the same builders, so changes to
 * enabled items are undone.
 */
#include "game/game_state.h"

bool DemoPlaying = false;
bool TitleCycle = false;
int32_t LastSelectedStage = 0;
bool FirstTitle = true;
uint32_t DemoStepOffset = 0;
uint32_t DemoStepSize = 0;
TPoint DragStart{0, 0};
bool DragArmed = false;

namespace {

// Five title items are stacked 50 pixels apart and 40 tall, so item 2 spans y 100 to 140. The
// results run 0, 1, 3, 5, 4 in item order: item 3 returns 5 and alone does not blink. After 12000
// ms the menu ends by itself.
TBtnMenu MakeTitleBtnMenu() {
    TBtnMenu M;
    M.BackKind = 2;
    M.LastItem = 4;
    const int32_t Results[5] = {0, 1, 3, 5, 4};
    for (int32_t I = 0; I < 5; ++I) {
        M.ItemEnabled[size_t(I)] = true;
        M.ItemRects[size_t(I)] = {0, I * 50, 140, I * 50 + 40};
        M.ItemResults[size_t(I)] = Results[I];
        M.ItemBlink[size_t(I)] = I != 3;
    }
    M.CancelAllowed = true;
    M.HoverFrame = true;
    M.FrameColor = 0x53FFE0;
    M.BlinkCount = 3;
    M.Timeout = 12000;
    M.IdleCursor = 7;
    M.TickInterval = 0;
    return M;
}

// Items 4 and 6 both return 16, and item 5 returns -1, the same value as mrCancel. Only items 4
// and 5 blink.
TBtnMenu MakeStageBtnMenu() {
    TBtnMenu M;
    M.BackKind = 2;
    M.LastItem = 6;
    const TRect Rects[7] = {{71, 155, 97, 183},  {129, 155, 155, 183}, {71, 184, 103, 200}, {122, 184, 154, 200},
                            {100, 155, 126, 183}, {162, 170, 188, 198}, {6, 32, 186, 152}};
    const int32_t Results[7] = {0, 1, 2, 3, 16, -1, 16};
    for (int32_t I = 0; I < 7; ++I) {
        M.ItemEnabled[size_t(I)] = true;
        M.ItemRects[size_t(I)] = Rects[I];
        M.ItemResults[size_t(I)] = Results[I];
        M.ItemBlink[size_t(I)] = I == 4 || I == 5;
    }
    M.CancelAllowed = true;
    M.HoverFrame = true;
    M.FrameColor = 0xFFE345;
    M.BlinkCount = 2;
    M.RedrawChosen = true;
    M.IdleCursor = 0;
    return M;
}

// Six rows 16 pixels tall at an 18-pixel pitch from y 50; row 5 spans 140 to 156. Each result is
// the row's index, matching ShowGameMenu's cases.
TBtnMenu MakeGameBtnMenu() {
    TBtnMenu M;
    M.BackKind = 2;
    M.LastItem = 5;
    for (int32_t I = 0; I < 6; ++I) {
        M.ItemEnabled[size_t(I)] = true;
        M.ItemRects[size_t(I)] = {8, 50 + I * 18, 128, 66 + I * 18};
        M.ItemResults[size_t(I)] = I;
        M.ItemBlink[size_t(I)] = true;
    }
    M.CancelAllowed = true;
    M.HoverLighten = true;
    M.FrameColor = 0xFF0000;
    M.BlinkCount = 2;
    M.ChosenDelay = 200;
    M.IdleCursor = 7;
    return M;
}

} // namespace

// These are built at static initialisation; FormCreate later sets their Archive and the title's
// item 3.
TBtnMenu TitleBtnMenu = MakeTitleBtnMenu();
TBtnMenu StageBtnMenu = MakeStageBtnMenu();
TBtnMenu GameBtnMenu = MakeGameBtnMenu();

void ResetGameState() {
    DemoPlaying = false;
    TitleCycle = false;
    LastSelectedStage = 0;
    FirstTitle = true;
    DemoStepOffset = 0;
    DemoStepSize = 0;
    DragStart = {0, 0};
    DragArmed = false;
    TitleBtnMenu = MakeTitleBtnMenu();
    StageBtnMenu = MakeStageBtnMenu();
    GameBtnMenu = MakeGameBtnMenu();
}
