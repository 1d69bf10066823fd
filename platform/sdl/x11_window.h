#pragma once
#include <SDL.h>
#include <cstdint>
#include "platform/core/geometry.h"

// What the game needs of X11 below SDL; each is false when the window is not on X11.

// Lets the program live through X errors about windows that are gone (BadWindow,
// BadDrawable) from now until SDL's video closes: for a window that is hidden and torn
// down, while a window manager drops its frame. Every other error, and every error
// before, goes to SDL's handler, which ends the program.
void PassOverGoneX11Windows();
// Takes the X window under an SDL window off the screen now, telling the window manager
// (XWithdrawWindow); SDL hides a full-screen window only after waiting up to 100 ms for
// a window manager to answer its leaving full screen.
bool WithdrawX11Window(SDL_Window* Window);
// Moves the X window under an SDL window, past SDL's own bookkeeping.
bool MoveX11Window(SDL_Window* Window, int32_t Left, int32_t Top);
// Whether an SDL_SYSWMEVENT moves the keyboard focus to the X window under Window or away
// from it, and which way (In). SDL tells of it up to 200 ms later, and only as far as
// its own record of the focused window agrees.
bool IsX11FocusChange(const SDL_Event& Event, SDL_Window* Window, bool& In);
// Where the mouse pointer is on the screen and whether its left button is down, asked
// of the X server now.
bool X11Pointer(SDL_Window* Window, TPoint& At, bool& LeftDown);
// Has the X server report changes of the screen's size and of its monitors' modes and
// places, which SDL then hands on as SDL_SYSWMEVENTs.
bool WatchX11Screen(SDL_Window* Window);
// Whether an SDL_SYSWMEVENT is such a change.
bool IsX11ScreenChange(const SDL_Event& Event);
