/*
 * Two file-wide flags let traps nest. Only the outermost trap clears Trapped, and inner traps
 * share it.
 */
#include "platform/sdl/x11_error_trap.h"
#include <cstdio>

namespace {

bool Trapping = false;
bool Trapped = false;

int NoteError(::Display* D, XErrorEvent* E) {
    char Text[128] = "";
    XGetErrorText(D, E->error_code, Text, sizeof Text);
    std::fprintf(stderr, "X11: request %d.%d refused: %s\n", int(E->request_code), int(E->minor_code), Text);
    Trapped = true;
    return 0;
}

} // namespace

TX11ErrorTrap::TX11ErrorTrap(::Display* Display) : D(Display), WasTrapping(Trapping) {
    XSync(D, False);
    Before = XSetErrorHandler(NoteError);
    if (!Trapping) Trapped = false;
    Trapping = true;
}

TX11ErrorTrap::~TX11ErrorTrap() {
    // Syncs first so errors from this trap's last requests still reach NoteError and not the
    // handler being put back.
    XSync(D, False);
    XSetErrorHandler(Before);
    Trapping = WasTrapping;
}

bool TX11ErrorTrap::Failed() {
    XSync(D, False);
    return Trapped;
}
