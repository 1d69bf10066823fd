#pragma once
#include <SDL.h>
#include <cstdint>
#include <string>
#include "platform/core/geometry.h"
#include "platform/sdl/x11_layout.h"

// The game's monitor on X11 is the one that holds the centre of its window, else the
// primary, else the first that shows something. Each call is false when the window is
// not on X11 or RandR cannot tell.

// Where the game's monitor is on the X screen, and its size.
bool X11MonitorOfWindow(SDL_Window* Window, TRect& Monitor);

// Plans the switch of the game's monitor alone to its mode of Width x Height, the one
// whose refresh rate is nearest RefreshHz (0: the first listed), at the same place; the
// other monitors stay as they are and the X screen takes the size they then cover.
// Desktop gets the layout now, Switched the one to set. Nothing changes yet; false when
// that monitor has no such mode.
bool PlanX11MonitorMode(SDL_Window* Window, int32_t Width, int32_t Height, int32_t RefreshHz, TX11Layout& Desktop,
                        TX11Layout& Switched);

// Sets a layout on the window's X server through RandR's CRTC calls (ApplyX11Layout).
// SDL's own idea of the display's mode stays as it was.
bool SetX11Layout(SDL_Window* Window, const TX11Layout& Layout);

// The name of the window's X display, as a program started now would open it.
std::string X11DisplayName(SDL_Window* Window);
