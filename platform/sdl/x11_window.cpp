#include "platform/sdl/x11_window.h"
#include <SDL_syswm.h>

bool MoveX11Window(SDL_Window* Window, int32_t Left, int32_t Top) {
    SDL_SysWMinfo Info;
    SDL_VERSION(&Info.version);
    if (!SDL_GetWindowWMInfo(Window, &Info) || Info.subsystem != SDL_SYSWM_X11) return false;
    XMoveWindow(Info.info.x11.display, Info.info.x11.window, Left, Top);
    XFlush(Info.info.x11.display);
    return true;
}
