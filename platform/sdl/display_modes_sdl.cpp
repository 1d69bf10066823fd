#include "platform/sdl/display_modes_sdl.h"

#include <cstring>

#include "platform/sdl/x11_screen_mode.h"

TSdlDisplayModes::TSdlDisplayModes() : Desktop(std::make_unique<TX11Layout>()) {}

TSdlDisplayModes::~TSdlDisplayModes() = default;

int32_t TSdlDisplayModes::DesktopBitsPerPixel()
{
    SDL_DisplayMode M;
    return SDL_GetDesktopDisplayMode(0, &M) == 0 ? int32_t(SDL_BITSPERPIXEL(M.format)) : 0;
}

bool TSdlDisplayModes::EnumMode(int32_t N, TDisplayMode& Mode)
{
    SDL_DisplayMode M;
    if (N < 0 || N >= SDL_GetNumDisplayModes(0) || SDL_GetDisplayMode(0, N, &M) != 0)
        return false;
    Mode = {M.w, M.h, int32_t(SDL_BITSPERPIXEL(M.format))};
    return true;
}

bool TSdlDisplayModes::FindMode(const TDisplayMode& Mode, SDL_DisplayMode& Found)
{
    // SDL lists only modes that the display can show, so a listed mode is accepted.
    SDL_DisplayMode M;
    for (int N = 0; N < SDL_GetNumDisplayModes(0); ++N) {
        if (SDL_GetDisplayMode(0, N, &M) == 0 && M.w == Mode.Width && M.h == Mode.Height &&
            int32_t(SDL_BITSPERPIXEL(M.format)) == Mode.BitsPerPixel) {
            Found = M;
            return true;
        }
    }
    return false;
}

bool TSdlDisplayModes::TestMode(const TDisplayMode& Mode)
{
    SDL_DisplayMode M;
    return FindMode(Mode, M);
}

bool TSdlDisplayModes::OnX11() const
{
    const char* Driver = SDL_GetCurrentVideoDriver();
    return Driver && std::strcmp(Driver, "x11") == 0;
}

// On X11 the game's monitor alone is set through RandR, with a guard that puts the
// desktop back should the game end without doing so, and SDL's window goes full screen
// at the size SDL believes the display has, the desktop's, so that SDL itself never sets
// a mode: leaving full screen then leaves the screen as it is. Where RandR cannot, the
// switch is refused. Elsewhere SDL switches as it does.
bool TSdlDisplayModes::ChangeMode(const TDisplayMode& Mode)
{
    SDL_DisplayMode M;
    if (FWindow == nullptr || !FindMode(Mode, M))
        return false;
    if (!OnX11())
        return SDL_SetWindowDisplayMode(FWindow, &M) == 0 && SDL_SetWindowFullscreen(FWindow, SDL_WINDOW_FULLSCREEN) == 0;
    TX11Layout Switched;
    if (!PlanX11MonitorMode(FWindow, M.w, M.h, M.refresh_rate, *Desktop, Switched) ||
        !Guard.Start(X11DisplayName(FWindow), *Desktop, Switched))
        return false;
    if (!SetX11Layout(FWindow, Switched)) {
        Guard.Dismiss();
        return false;
    }
    X11ModeSet = true;
    if (SDL_SetWindowFullscreen(FWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
        return true;
    RestoreMode();
    return false;
}

bool TSdlDisplayModes::RestoreMode()
{
    if (FWindow == nullptr || SDL_SetWindowFullscreen(FWindow, 0) != 0)
        return false;
    if (!X11ModeSet)
        return true;
    if (!SetX11Layout(FWindow, *Desktop))
        return false;
    X11ModeSet = false;
    Guard.Dismiss();
    return true;
}

bool TSdlDisplayModes::LeaveMode()
{
    if (FWindow == nullptr || SDL_SetWindowFullscreen(FWindow, 0) != 0)
        return false;
    X11ModeSet = false;
    Guard.Dismiss();
    return true;
}
