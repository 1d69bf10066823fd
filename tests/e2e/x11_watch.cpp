#include "tests/e2e/x11_watch.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <thread>

namespace {

// Windows may go while they are looked at; such errors are no reason to end the test.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

bool Named(Display* D, Window W, const std::string& Name) {
    char* Text = nullptr;
    if (!XFetchName(D, W, &Text) || !Text) return false;
    const bool Same = Name == Text;
    XFree(Text);
    return Same;
}

// A shown window of that name and size among the children of Parent, or inside them
// (a window manager puts each window into a frame of its own); 0 when there is none.
Window FindIn(Display* D, Window Parent, const std::string& Name, int32_t Width, int32_t Height, int Depth) {
    Window Root = 0, Up = 0, *Children = nullptr;
    unsigned Count = 0;
    if (!XQueryTree(D, Parent, &Root, &Up, &Children, &Count)) return 0;
    Window Found = 0;
    for (unsigned I = 0; I < Count && !Found; ++I) {
        XWindowAttributes A;
        if (XGetWindowAttributes(D, Children[I], &A) && A.map_state == IsViewable && A.width == Width &&
            A.height == Height && Named(D, Children[I], Name))
            Found = Children[I];
        else if (Depth > 0)
            Found = FindIn(D, Children[I], Name, Width, Height, Depth - 1);
    }
    if (Children) XFree(Children);
    return Found;
}

} // namespace

TWindowWatch::TWindowWatch() : Connection(XOpenDisplay(nullptr)) { XSetErrorHandler(IgnoreErrors); }

TWindowWatch::~TWindowWatch() {
    if (Connection) XCloseDisplay(Connection);
}

bool TWindowWatch::Find(const std::string& Name, int32_t Width, int32_t Height, int32_t Seconds) {
    if (!Connection) return false;
    const auto Until = TClock::now() + std::chrono::seconds(Seconds);
    while (TClock::now() < Until) {
        Watched = FindIn(Connection, DefaultRootWindow(Connection), Name, Width, Height, 1);
        if (Watched) {
            XSelectInput(Connection, Watched, StructureNotifyMask);
            XSelectInput(Connection, DefaultRootWindow(Connection), StructureNotifyMask);
            XSync(Connection, False);
            // It may have gone between the look and the selection.
            XWindowAttributes A;
            return XGetWindowAttributes(Connection, Watched, &A) && A.map_state == IsViewable;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::optional<TWindowWatch::TClock::time_point> TWindowWatch::WaitGone(int32_t Seconds) {
    if (!Connection || !Watched) return std::nullopt;
    const auto Until = TClock::now() + std::chrono::seconds(Seconds);
    while (TClock::now() < Until) {
        while (XPending(Connection)) {
            XEvent E;
            XNextEvent(Connection, &E);
            if (E.type == ConfigureNotify && E.xconfigure.window == DefaultRootWindow(Connection))
                ScreenChangedFirst = true;
            if ((E.type == UnmapNotify && E.xunmap.window == Watched) ||
                (E.type == DestroyNotify && E.xdestroywindow.window == Watched))
                return TClock::now();
        }
        pollfd P{ConnectionNumber(Connection), POLLIN, 0};
        poll(&P, 1, 5);
    }
    return std::nullopt;
}
