#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/btn_menu.h"
#include "platform/core/input_event.h"
#include "stage/stage_host.h"

class TBitmapX;
class TCanvas;
class TDDSD;
class TWindow;
class TWindowTimer;

// Raised to end the program at once (Alt+F4, the window's close request) from inside
// any nested loop; the program block catches it and tears the form down as usual.
struct EProgramEnd {};

// The main form: its window, the back buffer every screen draws into, the animation
// timer, the input handlers, the main loop and the screens outside a stage.
class TGame : public TStageHost, public TMenuControl {
public:
    // Creates the window and runs FormCreate; the stage keeps its save file in HistFileName.
    explicit TGame(std::string HistFileName);
    // FormDestroy.
    ~TGame() override;
    TGame(const TGame&) = delete;
    TGame& operator=(const TGame&) = delete;

    // The stage engine's view of the form.
    void ChangeCursor(int32_t Cursor, bool Show) override;
    TCanvas& FormCanvas() override { return *Canvas; }
    TBitmapX& BackBuffer() override { return *Back; }
    void Repaint() override;
    void ShowVisual(int32_t Stage, int32_t Flags) override;
    void GoTitleClick() override;
    void EndGameClick() override;
    void SetAnimCtrl(bool Enabled) override;
    void SetGameMenuItem(int32_t Item, bool Enabled) override;
    void PostStartStage(int32_t Stage) override;

    // The button menus' view of the form.
    void SetCursor(int32_t Cursor) override;
    void SendMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam) override;
    void PostMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam) override;

    TWindow& Window() { return *Form; }
    // Closes the form: the message loop ends and the program with it.
    void Close();

    // Form events.
    void FormPaint();
    void FormResize();
    void FormKey(uint16_t Key, TShiftState Shift);
    void FormMouseTreat(TShiftState Shift, int32_t X, int32_t Y);
    void FormMouseMove(TShiftState Shift, int32_t X, int32_t Y);
    void FormClick();
    void FormActivate() { Active = true; }
    void FormDeactivate() { Active = false; }
    bool WMSysKeyDown(uint16_t Key, TShiftState Shift);
    void WMDisplayChange();
    void ChangeResoMenuClick();
    // Between the game's display mode and the desktop's, the form refitted.
    void SwitchDisplayMode();

    // The main loop and the stage dispatch.
    void MyIdleHandler(bool& Done);
    void WMStartStage(intptr_t W, intptr_t L);
    void AnimCtrlTimer();
    void ReTryClick();
    void UnDoClick();
    void BackOneClick();

    // Screens.
    void ShowSplash();
    void ShowTitle();
    void WMTitleMenu();
    void ShowHiScore();
    void ShowStaffRoll();
    int32_t SelectStage(int32_t X, int32_t Y);
    void ShowGameMenu();

    bool Active = false;
    bool InMenu = false;
    bool StaffNext = false;
    bool SplashShown = false;

private:
    void FormCreate();
    void FormDestroy();
    void BindEvents();
    void UnbindEvents();
    void DispatchMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam);
    void PlayerStep(bool& Done);
    void ShowVisualPage(int32_t Stage, bool After, int32_t Scene);

    std::unique_ptr<TWindow> Form;
    std::unique_ptr<TCanvas> Canvas;
    std::unique_ptr<TBitmapX> Back;
    std::unique_ptr<TWindowTimer> AnimCtrl;
    std::unique_ptr<TDDSD> DDSD1;
    int32_t ShownCursor = 0;
    std::string HistFile;
};

// The main form while it exists.
extern TGame* Game;
