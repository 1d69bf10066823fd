#pragma once
#include <SDL.h>

#include "platform/core/display_modes.h"

// The modes of SDL's first display; changes go through the game's window.
class TSdlDisplayModes : public TDisplayModes {
public:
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
    SDL_Window* FWindow = nullptr;
    // The game's mode was set through RandR, which restoring undoes.
    bool X11ModeSet = false;
};
