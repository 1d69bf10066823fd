#pragma once
#include <SDL.h>
#include <map>
#include <optional>
#include "platform/core/input_event.h"
#include "platform/core/platform.h"
#include "platform/sdl/display_modes_sdl.h"
#include "platform/sdl/quit_signals.h"

class TSdlWindow;

// The backend on SDL's video subsystem: the monotonic clock, blocking waits for
// events, windows, cursors from the program's resources and message boxes.
class TSdlPlatform : public TPlatform {
public:
    // Opens SDL's video; throws when there is no display.
    TSdlPlatform();
    ~TSdlPlatform() override;
    TSdlPlatform(const TSdlPlatform&) = delete;
    TSdlPlatform& operator=(const TSdlPlatform&) = delete;

    uint64_t Milliseconds() override;
    void Sleep(uint32_t Ms) override;
    void PollEvents() override;
    bool WaitEvents(int64_t TimeoutMs) override;
    std::unique_ptr<TWindow> CreateWindow(const std::string& Caption, int32_t ClientWidth,
                                          int32_t ClientHeight) override;
    TPoint ScreenSize() override;
    TPoint ScreenOrigin() override;
    void SetCursorPos(int32_t X, int32_t Y) override;
    void ShowMessageBox(const std::string& Title, const std::string& Text) override;

    void WindowOpened(TSdlWindow* W);
    void WindowClosed(TSdlWindow* W);
    void BeginMoveDrag(TSdlWindow* W, int32_t X, int32_t Y);
    void ShowCursorNumber(int32_t Number);

private:
    void Translate(const SDL_Event& E);
    void QueueTo(uint32_t WindowId, const TInputEvent& Event);
    TShiftState ShiftState(uint16_t Mod) const;
    SDL_Cursor* CursorFor(int32_t Number);
    bool DragMove(const SDL_Event& E);
    // Moves the dragged window with the mouse; whether the left button is down.
    bool FollowMouse();
    void EndMoveDrag();
    TRect Monitor();

    // Display-mode changes apply to the first window opened.
    TSdlDisplayModes Display;
    std::map<uint32_t, TSdlWindow*> Windows;
    std::map<int32_t, SDL_Cursor*> Cursors;
    TShiftState Buttons = 0;
    TSdlWindow* Dragged = nullptr;
    TPoint DragGrab{0, 0};  // the point of the window grabbed
    TRect LastScreen{0, 0, 0, 0};  // the monitor the windows were last told of
    std::optional<TQuitSignals> QuitSignals;
};
