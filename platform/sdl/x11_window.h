#pragma once
#include <SDL.h>
#include <cstdint>

// Moves the X window under an SDL window, past SDL's own bookkeeping; false when
// the window is not on X11.
bool MoveX11Window(SDL_Window* Window, int32_t Left, int32_t Top);
