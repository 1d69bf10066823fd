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

} // namespace

TWindowWatch::TWindowWatch() : Connection(XOpenDisplay(nullptr)) { XSetErrorHandler(IgnoreErrors); }

TWindowWatch::~TWindowWatch() {
    if (Connection) XCloseDisplay(Connection);
}

bool TWindowWatch::Find(const std::string& Name, int32_t Width, int32_t Height, int32_t Seconds) {
    if (!Connection) return false;
    const auto Until = TClock::now() + std::chrono::seconds(Seconds);
    while (TClock::now() < Until) {
        Window Root = 0, Parent = 0, *Children = nullptr;
        unsigned Count = 0;
        if (XQueryTree(Connection, DefaultRootWindow(Connection), &Root, &Parent, &Children, &Count)) {
            for (unsigned I = 0; I < Count && !Watched; ++I) {
                XWindowAttributes A;
                if (XGetWindowAttributes(Connection, Children[I], &A) && A.map_state == IsViewable &&
                    A.width == Width && A.height == Height && Named(Connection, Children[I], Name))
                    Watched = Children[I];
            }
            if (Children) XFree(Children);
        }
        if (Watched) {
            XSelectInput(Connection, Watched, StructureNotifyMask);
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
            if ((E.type == UnmapNotify && E.xunmap.window == Watched) ||
                (E.type == DestroyNotify && E.xdestroywindow.window == Watched))
                return TClock::now();
        }
        pollfd P{ConnectionNumber(Connection), POLLIN, 0};
        poll(&P, 1, 5);
    }
    return std::nullopt;
}
