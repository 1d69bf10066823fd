#include "game/game_form.h"

#include <cstring>
#include <utility>

#include "base/archive.h"
#include "base/display_mode.h"
#include "base/flags.h"
#include "base/music_names.h"
#include "base/startup.h"
#include "base/timers.h"
#include "game/command_line.h"
#include "game/game_state.h"
#include "game/program.h"
#include "graphics/core/bitmap.h"
#include "graphics/core/canvas.h"
#include "platform/core/application.h"
#include "platform/core/keys.h"
#include "platform/core/platform.h"
#include "platform/core/window.h"
#include "platform/core/window_timer.h"
#include "sound/ddsd.h"
#include "sound/music.h"
#include "stage/game_mode.h"
#include "stage/stage.h"

TGame* Game = nullptr;

namespace {
constexpr int32_t FormWidth = 640, FormHeight = 480;
constexpr uint32_t AnimInterval = 110;
constexpr int32_t QuitFadeMs = 150;
}

TGame::TGame(std::string HistFileName) : HistFile(std::move(HistFileName)) {
    Game = this;
    Form = Platform().CreateWindow("Game", FormWidth, FormHeight);
    // The window has no frame: its title is what the desktop shows of the game.
    if (!Application().Title.empty()) Form->SetCaption(Application().Title);
    Canvas = std::make_unique<TCanvas>(Form->Canvas());
    AnimCtrl = std::make_unique<TWindowTimer>(AnimInterval);
    AnimCtrl->OnTimer = [this] { AnimCtrlTimer(); };
    DDSD1 = std::make_unique<TDDSD>();
    DDSD1->DebugOption = dsoHaltOnError;
    DDSD1->Loaded();
    BindEvents();
    FormCreate();
}

TGame::~TGame() {
    UnbindEvents();
    FormDestroy();
    AnimCtrl.reset();
    Canvas.reset();
    Form.reset();
    DDSD1.reset();
    if (Game == this) Game = nullptr;
}

void TGame::BindEvents() {
    TWindow& W = *Form;
    W.OnPaint = [this] { FormPaint(); };
    W.OnKeyDown = [this](uint16_t Key, TShiftState Shift) { FormKey(Key, Shift); };
    W.OnKeyUp = [this](uint16_t Key, TShiftState Shift) { FormKey(Key, Shift); };
    W.OnSysKeyDown = [this](uint16_t Key, TShiftState Shift) { return WMSysKeyDown(Key, Shift); };
    W.OnMouseDown = [this](TMouseButton, TShiftState Shift, int32_t X, int32_t Y) { FormMouseTreat(Shift, X, Y); };
    W.OnMouseUp = [this](TMouseButton, TShiftState Shift, int32_t X, int32_t Y) { FormMouseTreat(Shift, X, Y); };
    W.OnMouseMove = [this](TShiftState Shift, int32_t X, int32_t Y) { FormMouseMove(Shift, X, Y); };
    W.OnClick = [this] { FormClick(); };
    W.OnMessage = [this](uint32_t Msg, intptr_t WParam, intptr_t LParam) { DispatchMessage(Msg, WParam, LParam); };
    W.OnClose = [] { throw EProgramEnd{}; };
    Application().OnActivate = [this] { FormActivate(); };
    Application().OnDeactivate = [this] { FormDeactivate(); };
}

// The teardown pumps (the sound fades out): what comes meanwhile, such as the second
// close request of a window manager or a key still held, no longer reaches the form.
void TGame::UnbindEvents() {
    TWindow& W = *Form;
    W.OnKeyDown = nullptr;
    W.OnKeyUp = nullptr;
    W.OnSysKeyDown = nullptr;
    W.OnMouseDown = nullptr;
    W.OnMouseUp = nullptr;
    W.OnMouseMove = nullptr;
    W.OnClick = nullptr;
    W.OnMessage = nullptr;
    W.OnClose = [] {};
    Application().OnActivate = nullptr;
    Application().OnDeactivate = nullptr;
}

void TGame::FormCreate() {
    SetCursor(crHourGlass);
    // The cursors were put in the application's table under their numbers at start-up.
    CreateSoundCtrl(DDSD1.get(), true);
    GameStage = std::make_unique<TStage>(*this, HistFile);
    if (!GameCommandLine.Params.empty()) GameStage->MapFileName = GameCommandLine.Params[0];
    PlayMusic(MusicFileName(mtTitle), true, 100);
    if (!GameStage->HistoryOk) {
        Application().ExitCode = 1;
        Application().Terminate();
    }
    Back = TBitmapX::CreateBlank(FormWidth, FormHeight, 0, false);
    StaffNext = false;
    TitleBtnMenu.Archive = GameArchive.get();
    StageBtnMenu.Archive = GameArchive.get();
    TitleBtnMenu.ItemEnabled[3] = !FlagBoard->Get(flNoModeChange);
    std::string Kind;
    uint32_t Offset = 0, Size = 0;
    if (GameArchive && GameArchive->GetEntryInfo("DEMOSTEP", Kind, Offset, Size) >= 0) {
        DemoStepOffset = Offset;
        DemoStepSize = Size;
    }
    SetCursor(crDefault);
    FormResize();
    InMenu = false;
    Application().OnIdle = [this](bool& Done) { MyIdleHandler(Done); };
}

void TGame::FormDestroy() {
    Application().OnIdle = nullptr;
    // The game is gone for the player before the sound's teardown waits: a game that
    // starts from now on waits for this one, the window leaves the screen, then a
    // switched display goes back, the progress is saved and another game may start
    // (on the desktop's own mode), and the music fades.
    MarkGameEnding();
    Form->Hide();
    RestoreDisplayMode();
    SaveAndReleaseLock();
    FadeOutMusic(QuitFadeMs);
    StopSound(254);
    FreeSoundCtrl();
    GameStage.reset();
    Back.reset();
}

void TGame::Close() { Application().Terminate(); }

void TGame::FormPaint() {
    if (FlagBoard->Get(flNoPaint) || !Back) return;
    TFrontBuffer& F = Form->Canvas();
    const size_t Bytes = size_t(FormWidth) * 3;
    for (int32_t Y = 0; Y < FormHeight; ++Y) std::memcpy(F.SurfaceRow(Y), Back->Row(Y), Bytes);
    F.SurfaceChanged({0, 0, FormWidth, FormHeight});
}

void TGame::Repaint() { Form->Repaint(); }

// Centred on the monitor the window is on.
void TGame::FormResize() {
    const TPoint Screen = Platform().ScreenSize(), Origin = Platform().ScreenOrigin();
    Form->MoveTo(Origin.X + (Screen.X - FormWidth) / 2, Origin.Y + (Screen.Y - FormHeight) / 2);
}

void TGame::SetCursor(int32_t Cursor) {
    if (Cursor == ShownCursor) return;
    ShownCursor = Cursor;
    Form->SetCursor(Cursor);
}

// The pointer is put back where it is, which makes the new shape show at once.
void TGame::ChangeCursor(int32_t Cursor, bool Show) {
    SetCursor(Show ? Cursor : crDefault);
    if (Active && MousePos != TPoint{0, 0}) {
        const TPoint At = Form->Position();
        Platform().SetCursorPos(At.X + MousePos.X, At.Y + MousePos.Y);
    }
    Form->Invalidate();
    HandleMessages();
}

void TGame::SwitchDisplayMode() {
    if (FlagBoard->Get(flModeSwitched))
        RestoreDisplayMode();
    else
        SetGameDisplayMode();
    HandleMessages();
    FormResize();
}

void TGame::ChangeResoMenuClick() {
    AnimCtrl->SetEnabled(false);
    SwitchDisplayMode();
    AnimCtrl->SetEnabled(true);
}

bool TGame::WMSysKeyDown(uint16_t Key, TShiftState Shift) {
    if (!(Shift & ssAlt)) return true;
    if (Key == VK_F4) {
        StopSound(254);
        throw EProgramEnd{};
    }
    if (Key == VK_RETURN) SwitchDisplayMode();
    return true;
}

// A new screen size. When it is not the game's 640x480 while the game has switched,
// the game's mode is gone: its full-screen state goes too (a window manager would keep
// the window in the corner), then the window is centred. The desktop's own mode is
// restored as such; a mode that another program set is left as it is.
void TGame::WMDisplayChange() {
    const TPoint Screen = Platform().ScreenSize();
    if (FlagBoard->Get(flModeSwitched) && (Screen.X != FormWidth || Screen.Y != FormHeight)) {
        if (Screen.X == VideoModes[0].Width && Screen.Y == VideoModes[0].Height)
            RestoreDisplayMode();
        else
            LeaveGameDisplayMode();
    }
    FormResize();
}

void TGame::SendMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam) { DispatchMessage(Msg, WParam, LParam); }

void TGame::PostMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam) { Form->PostMessage(Msg, WParam, LParam); }

// The menus' own messages are left to the default handling: nothing.
void TGame::DispatchMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam) {
    if (Msg == WM_DISPLAYCHANGE)
        WMDisplayChange();
    else if (Msg == WM_TITLEMENU)
        WMTitleMenu();
    else if (Msg == WM_STARTSTAGE)
        WMStartStage(WParam, LParam);
}

void TGame::SetAnimCtrl(bool Enabled) { AnimCtrl->SetEnabled(Enabled); }

void TGame::SetGameMenuItem(int32_t Item, bool Enabled) {
    if (Item >= 0 && Item <= GameBtnMenu.LastItem) GameBtnMenu.ItemEnabled[size_t(Item)] = Enabled;
}

void TGame::PostStartStage(int32_t Stage) { PostMessage(WM_STARTSTAGE, Stage, 0); }
