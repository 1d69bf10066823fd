#include "platform/sdl/display_modes_sdl.h"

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

bool TSdlDisplayModes::ChangeMode(const TDisplayMode& Mode)
{
    SDL_DisplayMode M;
    return FWindow != nullptr && FindMode(Mode, M) && SDL_SetWindowDisplayMode(FWindow, &M) == 0 &&
           SDL_SetWindowFullscreen(FWindow, SDL_WINDOW_FULLSCREEN) == 0;
}

bool TSdlDisplayModes::RestoreMode()
{
    return FWindow != nullptr && SDL_SetWindowFullscreen(FWindow, 0) == 0;
}
