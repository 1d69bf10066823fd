/*
 * The SDL window that TSdlPlatform opens. Its canvas pixels are wrapped in a 24-bit surface, and
 * Present copies only the dirty rectangles to the window. Drags and cursor changes go to the
 * owner, which is told when each window opens and closes.
 */
#pragma once
#include <SDL.h>
#include <string>
#include "platform/core/window.h"

class TSdlPlatform;

// The game's window: a borderless SDL window whose surface shows the front buffer.
class TSdlWindow : public TWindow {
public:
    TSdlWindow(TSdlPlatform* Owner, const std::string& Caption, int32_t ClientWidth, int32_t ClientHeight);
    ~TSdlWindow() override;

    TPoint Position() const override;
    void MoveTo(int32_t Left, int32_t Top) override;
    void SetCaption(const std::string& Caption) override;
    void Hide() override;
    void BeginMoveDrag(int32_t X, int32_t Y) override;
    void Present() override;

    SDL_Window* Handle() const { return Window; }
    uint32_t Id() const { return SDL_GetWindowID(Window); }

protected:
    void ApplyCursor(int32_t Number) override;

private:
    TSdlPlatform* Owner;
    SDL_Window* Window = nullptr;
    // Wraps the canvas's pixels without copying them, so it is freed before the window in the
    // destructor.
    SDL_Surface* Source = nullptr;
};
