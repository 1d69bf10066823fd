/*
 * Installs an Xlib I/O-error handler that ends the program through EndAtOnce, naming the display
 * when it is known.
 */
#include "platform/sdl/x11_lost_display.h"
#include <X11/Xlib.h>
#include <string>
#include "platform/core/unattended_end.h"

namespace {

int LostDisplay(::Display* D) {
    const char* Name = D ? DisplayString(D) : nullptr;
    EndAtOnce(std::string("lost the display ") + (Name ? Name : "") + "; the game ends", true);
}

} // namespace

void EndOnLostDisplay() { XSetIOErrorHandler(LostDisplay); }
