#pragma once
#include <SDL.h>
#include <memory>

#include "platform/core/display_modes.h"
#include "platform/sdl/x11_mode_guard.h"

// The modes of SDL's first display; changes go through the game's window.
class TSdlDisplayModes : public TDisplayModes {
public:
    TSdlDisplayModes();
    ~TSdlDisplayModes() override;

    // The window that full-screen changes apply to; none refuses every change.
    void SetWindow(SDL_Window* Window) { FWindow = Window; }
    SDL_Window* Window() const { return FWindow; }

    int32_t DesktopBitsPerPixel() override;
    bool EnumMode(int32_t N, TDisplayMode& Mode) override;
    bool TestMode(const TDisplayMode& Mode) override;
    bool ChangeMode(const TDisplayMode& Mode) override;
    bool RestoreMode() override;
    bool LeaveMode() override;

private:
    bool FindMode(const TDisplayMode& Mode, SDL_DisplayMode& Found);
    bool OnX11() const;
    SDL_Window* FWindow = nullptr;
    // The game's mode was set through RandR, which restoring undoes: every monitor back
    // to the layout it had before.
    bool X11ModeSet = false;
    std::unique_ptr<TX11Layout> Desktop;
    TX11ModeGuard Guard;
};
