/*
 * Finds the RandR CRTC that shows the SDL window and plans or sets a mode change for that CRTC
 * alone. Each call gets the X display from SDL and reads the current layout with ReadX11Layout.
 * GameMonitor picks the CRTC, and ModeOfSize picks a mode from that CRTC's first output.
 * X11LayoutWithMode then builds the switched layout. X errors during the queries are caught by
 * TX11ErrorTrap and turn a result into a fallback or None.
 */
#include "platform/sdl/x11_screen_mode.h"
#include <SDL_syswm.h>
#include <cmath>
#include "platform/sdl/x11_error_trap.h"

namespace {

::Display* X11DisplayOf(SDL_Window* Window, ::Window* Own = nullptr) {
    SDL_SysWMinfo Info;
    SDL_VERSION(&Info.version);
    // Null when there is no window, when SDL cannot give its WM info, or when the backend is not
    // X11; Own is written only on success.
    if (!Window || !SDL_GetWindowWMInfo(Window, &Info) || Info.subsystem != SDL_SYSWM_X11) return nullptr;
    if (Own) *Own = Info.info.x11.window;
    return Info.info.x11.display;
}

bool Holds(const TX11Crtc& C, int64_t X, int64_t Y) {
    // The test is half-open: a CRTC at X 1920 with width 1920 holds x from 1920 to 3839. The sums
    // are widened so that a large position plus a large size cannot overflow.
    return X >= C.X && Y >= C.Y && X < C.X + int64_t(C.Width) && Y < C.Y + int64_t(C.Height);
}

// The CRTC of the game's monitor in Layout, or null.
const TX11Crtc* GameMonitor(::Display* D, ::Window Own, const TX11Layout& Layout) {
    TX11ErrorTrap Trap(D);
    XWindowAttributes A;
    int X = 0, Y = 0;
    ::Window Child = None;
    // This tests the window's centre in root coordinates. If the window is gone, the trap reports
    // failure and the search falls through to the primary output.
    if (XGetWindowAttributes(D, Own, &A) &&
        XTranslateCoordinates(D, Own, DefaultRootWindow(D), 0, 0, &X, &Y, &Child) && !Trap.Failed())
        for (const TX11Crtc& C : Layout.Crtcs)
            if (Holds(C, int64_t(X) + A.width / 2, int64_t(Y) + A.height / 2)) return &C;
    const RROutput Primary = XRRGetOutputPrimary(D, DefaultRootWindow(D));
    for (const TX11Crtc& C : Layout.Crtcs)
        for (RROutput O : C.Outputs)
            if (O == Primary) return &C;
    return Layout.Crtcs.empty() ? nullptr : &Layout.Crtcs.front();
}

double RefreshOf(const XRRModeInfo& M) {
    // Pixel clock over pixels per frame, for example 148500000 / (2200 × 1125) = 60 Hz; a zero
    // total gives 0.
    return M.hTotal && M.vTotal ? double(M.dotClock) / (double(M.hTotal) * double(M.vTotal)) : 0.0;
}

// The mode of that size that every output of the CRTC has, with the refresh rate
// nearest RefreshHz, or None.
RRMode ModeOfSize(::Display* D, const TX11Crtc& Crtc, int32_t Width, int32_t Height, int32_t RefreshHz) {
    TX11ErrorTrap Trap(D);
    XRRScreenResources* Res = XRRGetScreenResourcesCurrent(D, DefaultRootWindow(D));
    if (!Res || Crtc.Outputs.empty()) {
        if (Res) XRRFreeScreenResources(Res);
        return None;
    }
    XRROutputInfo* Out = XRRGetOutputInfo(D, Res, Crtc.Outputs.front());
    RRMode Best = None;
    double BestGap = 0;
    for (int N = 0; Out && N < Out->nmode; ++N) {
        for (int M = 0; M < Res->nmode; ++M) {
            const XRRModeInfo& Info = Res->modes[M];
            if (Info.id != Out->modes[N] || int32_t(Info.width) != Width || int32_t(Info.height) != Height ||
                (Info.modeFlags & RR_Interlace))
                continue;
            // With RefreshHz at 0 or below every gap is 0. Only a strictly smaller gap replaces
            // Best, so the first matching mode listed wins, and ties also keep the earlier mode.
            const double Gap = RefreshHz > 0 ? std::fabs(RefreshOf(Info) - RefreshHz) : 0.0;
            if (Best == None || Gap < BestGap) {
                Best = Info.id;
                BestGap = Gap;
            }
        }
    }
    if (Out) XRRFreeOutputInfo(Out);
    XRRFreeScreenResources(Res);
    return Trap.Failed() ? None : Best;
}

} // namespace

bool X11MonitorOfWindow(SDL_Window* Window, TRect& Monitor) {
    ::Window Own = None;
    ::Display* D = X11DisplayOf(Window, &Own);
    TX11Layout Layout;
    if (!D || !ReadX11Layout(D, Layout)) return false;
    const TX11Crtc* C = GameMonitor(D, Own, Layout);
    if (!C) return false;
    Monitor = {C->X, C->Y, C->X + int32_t(C->Width), C->Y + int32_t(C->Height)};
    return true;
}

bool PlanX11MonitorMode(SDL_Window* Window, int32_t Width, int32_t Height, int32_t RefreshHz, TX11Layout& Desktop,
                        TX11Layout& Switched) {
    ::Window Own = None;
    ::Display* D = X11DisplayOf(Window, &Own);
    if (!D || !ReadX11Layout(D, Desktop)) return false;
    const TX11Crtc* C = GameMonitor(D, Own, Desktop);
    const RRMode Mode = C ? ModeOfSize(D, *C, Width, Height, RefreshHz) : None;
    // Desktop is already filled in when the plan fails for lack of a mode.
    return Mode != None && X11LayoutWithMode(D, Desktop, C->Crtc, Mode, Switched);
}

bool SetX11Layout(SDL_Window* Window, const TX11Layout& Layout) {
    ::Display* D = X11DisplayOf(Window);
    return D && ApplyX11Layout(D, Layout);
}

std::string X11DisplayName(SDL_Window* Window) {
    ::Display* D = X11DisplayOf(Window);
    return D ? DisplayString(D) : "";
}
