#pragma once
#include <SDL.h>
#include <cstdint>

// Sets the screen that the window is on to a mode of Width x Height through RandR,
// the one whose refresh rate is nearest RefreshHz (0: the first listed), and the
// screen's size with it; nothing is set when that is the mode already. False when
// the window is not on X11, the output has no such mode, or the server refuses.
// SDL's own idea of the display's mode stays as it was.
bool SetX11ScreenMode(SDL_Window* Window, int32_t Width, int32_t Height, int32_t RefreshHz);
