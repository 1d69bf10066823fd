#include "platform/sdl/x11_window.h"
#include <SDL_syswm.h>
#include <X11/extensions/Xrandr.h>
#include <cstdio>
#include <cstring>

namespace {

XErrorHandler NextX11ErrorHandler = nullptr;
// Where RandR's events begin, once the screen is watched; -1 without RandR.
int RandrEventBase = -1;

// A window gone between a request and the server's answer (a frame the window manager
// dropped while the game's window was hidden or torn down) is passed over; any other
// error goes on to the handler that was there before, SDL's, which ends the program.
int PassOverGoneWindows(::Display* D, XErrorEvent* E) {
    if (E->error_code == BadWindow || E->error_code == BadDrawable) {
        std::fprintf(stderr, "X11: request %d on window 0x%lx, which is gone; passed over\n", int(E->request_code),
                     E->resourceid);
        return 0;
    }
    return NextX11ErrorHandler ? NextX11ErrorHandler(D, E) : 0;
}

bool X11Info(SDL_Window* Window, SDL_SysWMinfo& Info) {
    SDL_VERSION(&Info.version);
    return SDL_GetWindowWMInfo(Window, &Info) && Info.subsystem == SDL_SYSWM_X11;
}

} // namespace

void PassOverGoneX11Windows() {
    const char* Driver = SDL_GetCurrentVideoDriver();
    if (!Driver || std::strcmp(Driver, "x11") != 0) return;
    const XErrorHandler Previous = XSetErrorHandler(PassOverGoneWindows);
    if (Previous != PassOverGoneWindows) NextX11ErrorHandler = Previous;
}

bool WithdrawX11Window(SDL_Window* Window) {
    SDL_SysWMinfo Info;
    if (!X11Info(Window, Info)) return false;
    ::Display* D = Info.info.x11.display;
    XWithdrawWindow(D, Info.info.x11.window, DefaultScreen(D));
    XSync(D, False);
    return true;
}

bool MoveX11Window(SDL_Window* Window, int32_t Left, int32_t Top) {
    SDL_SysWMinfo Info;
    if (!X11Info(Window, Info)) return false;
    XMoveWindow(Info.info.x11.display, Info.info.x11.window, Left, Top);
    XFlush(Info.info.x11.display);
    return true;
}

bool IsX11FocusChange(const SDL_Event& Event, SDL_Window* Window, bool& In) {
    if (Event.type != SDL_SYSWMEVENT || !Event.syswm.msg || Event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& E = Event.syswm.msg->msg.x11.event;
    SDL_SysWMinfo Info;
    if ((E.type != FocusIn && E.type != FocusOut) || !X11Info(Window, Info) || E.xfocus.window != Info.info.x11.window)
        return false;
    // Focus moving between the window and its parts, or following the pointer, is no change.
    if (E.xfocus.detail == NotifyInferior || E.xfocus.detail == NotifyPointer) return false;
    In = E.type == FocusIn;
    return true;
}

bool X11Pointer(SDL_Window* Window, TPoint& At, bool& LeftDown) {
    SDL_SysWMinfo Info;
    if (!X11Info(Window, Info)) return false;
    ::Display* D = Info.info.x11.display;
    ::Window Root = None, Child = None;
    int RootX = 0, RootY = 0, X = 0, Y = 0;
    unsigned int Mask = 0;
    if (!XQueryPointer(D, DefaultRootWindow(D), &Root, &Child, &RootX, &RootY, &X, &Y, &Mask)) return false;
    At = {RootX, RootY};
    LeftDown = (Mask & Button1Mask) != 0;
    return true;
}

bool WatchX11Screen(SDL_Window* Window) {
    SDL_SysWMinfo Info;
    if (!X11Info(Window, Info)) return false;
    ::Display* D = Info.info.x11.display;
    XWindowAttributes Root;
    if (!XGetWindowAttributes(D, DefaultRootWindow(D), &Root)) return false;
    XSelectInput(D, DefaultRootWindow(D), Root.your_event_mask | StructureNotifyMask);
    int ErrorBase = 0;
    if (XRRQueryExtension(D, &RandrEventBase, &ErrorBase))
        // SDL hears of outputs coming and going through the same mask.
        XRRSelectInput(D, DefaultRootWindow(D),
                       RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    else
        RandrEventBase = -1;
    XFlush(D);
    return true;
}

bool IsX11ScreenChange(const SDL_Event& Event) {
    if (Event.type != SDL_SYSWMEVENT || !Event.syswm.msg || Event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& E = Event.syswm.msg->msg.x11.event;
    if (RandrEventBase >= 0 &&
        (E.type == RandrEventBase + RRScreenChangeNotify ||
         (E.type == RandrEventBase + RRNotify && reinterpret_cast<const XRRNotifyEvent&>(E).subtype == RRNotify_CrtcChange)))
        return true;
    return E.type == ConfigureNotify && E.xconfigure.window == E.xconfigure.event &&
           E.xconfigure.window == DefaultRootWindow(E.xconfigure.display);
}
