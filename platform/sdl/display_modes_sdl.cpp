#include "platform/sdl/display_modes_sdl.h"

#include "platform/sdl/x11_screen_mode.h"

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

// On X11 the mode is set through RandR and SDL's window goes full screen at the size SDL
// believes the display has, the desktop's, so that SDL itself never sets a mode: leaving
// full screen then leaves the screen as it is. Elsewhere SDL switches as it does.
bool TSdlDisplayModes::ChangeMode(const TDisplayMode& Mode)
{
    SDL_DisplayMode M;
    if (FWindow == nullptr || !FindMode(Mode, M))
        return false;
    if (!SetX11ScreenMode(FWindow, M.w, M.h, M.refresh_rate))
        return SDL_SetWindowDisplayMode(FWindow, &M) == 0 && SDL_SetWindowFullscreen(FWindow, SDL_WINDOW_FULLSCREEN) == 0;
    X11ModeSet = true;
    if (SDL_SetWindowFullscreen(FWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
        return true;
    RestoreMode();
    return false;
}

bool TSdlDisplayModes::RestoreMode()
{
    SDL_DisplayMode Desktop;
    if (FWindow == nullptr || SDL_SetWindowFullscreen(FWindow, 0) != 0)
        return false;
    if (!X11ModeSet)
        return true;
    X11ModeSet = SDL_GetDesktopDisplayMode(0, &Desktop) != 0 ||
                 !SetX11ScreenMode(FWindow, Desktop.w, Desktop.h, Desktop.refresh_rate);
    return !X11ModeSet;
}

bool TSdlDisplayModes::LeaveMode()
{
    if (FWindow == nullptr || SDL_SetWindowFullscreen(FWindow, 0) != 0)
        return false;
    X11ModeSet = false;
    return true;
}
