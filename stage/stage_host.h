#pragma once
#include <cstdint>

class TBitmapX;
class TCanvas;

// The items of the in-game menu that the stage switches.
constexpr int32_t GameMenuBackOne = 1;
constexpr int32_t GameMenuUndo = 2;

// What the stage engine needs of the game's main form. The game's form implements
// it; tests fake it.
class TStageHost {
public:
    virtual ~TStageHost() = default;
    // Cursor 2 while busy, 1 while waiting for the player; Show False gives the default cursor.
    virtual void ChangeCursor(int32_t Cursor, bool Show) = 0;
    // The form's canvas: the window's front buffer. Writes show at once.
    virtual TCanvas& FormCanvas() = 0;
    // The 640x480 picture that a repaint copies onto the form.
    virtual TBitmapX& BackBuffer() = 0;
    // Copies the back buffer onto the form.
    virtual void Repaint() = 0;
    // The scenes before (Stage >= 0) and after (Stage < 0, the negated stage) a stage.
    virtual void ShowVisual(int32_t Stage, int32_t Flags) = 0;
    // Leaves the stage for the title; the stage then runs the idle handler once itself.
    virtual void GoTitleClick() = 0;
    // Ends the program after a command-line test play or replay.
    virtual void EndGameClick() = 0;
    // Switches the 110 ms animation timer that drives TStage::IdleAnimTick.
    virtual void SetAnimCtrl(bool Enabled) = 0;
    // TBtnMenu::ItemEnabled of the in-game menu (GameMenuBackOne, GameMenuUndo).
    virtual void SetGameMenuItem(int32_t Item, bool Enabled) = 0;
    // Posts WM_STARTSTAGE with wParam Stage and lParam 0 to the form.
    virtual void PostStartStage(int32_t Stage) = 0;
};
