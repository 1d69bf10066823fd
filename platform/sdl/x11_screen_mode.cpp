#include "platform/sdl/x11_screen_mode.h"
#include <SDL_syswm.h>
#include <X11/extensions/Xrandr.h>
#include <cmath>

namespace {

struct TOutput {
    RROutput Output = None;
    XRROutputInfo* Info = nullptr;
};

// The primary output, or else the first connected one that shows something.
TOutput ShownOutput(::Display* D, ::Window Root, XRRScreenResources* Res) {
    const RROutput Primary = XRRGetOutputPrimary(D, Root);
    TOutput Found;
    for (int N = 0; N < Res->noutput; ++N) {
        XRROutputInfo* Info = XRRGetOutputInfo(D, Res, Res->outputs[N]);
        if (!Info) continue;
        const bool Shows = Info->connection == RR_Connected && Info->crtc != None;
        if (Shows && (!Found.Info || Res->outputs[N] == Primary)) {
            if (Found.Info) XRRFreeOutputInfo(Found.Info);
            Found = {Res->outputs[N], Info};
        } else {
            XRRFreeOutputInfo(Info);
        }
    }
    return Found;
}

double RefreshOf(const XRRModeInfo& M) {
    return M.hTotal && M.vTotal ? double(M.dotClock) / (double(M.hTotal) * double(M.vTotal)) : 0.0;
}

// The output's mode of that size with the refresh rate nearest RefreshHz, or None.
RRMode ModeOfSize(XRRScreenResources* Res, XRROutputInfo* Out, int32_t Width, int32_t Height, int32_t RefreshHz) {
    RRMode Best = None;
    double BestGap = 0;
    for (int N = 0; N < Out->nmode; ++N) {
        for (int M = 0; M < Res->nmode; ++M) {
            const XRRModeInfo& Info = Res->modes[M];
            if (Info.id != Out->modes[N] || int32_t(Info.width) != Width || int32_t(Info.height) != Height ||
                (Info.modeFlags & RR_Interlace))
                continue;
            const double Gap = RefreshHz > 0 ? std::fabs(RefreshOf(Info) - RefreshHz) : 0.0;
            if (Best == None || Gap < BestGap) {
                Best = Info.id;
                BestGap = Gap;
            }
        }
    }
    return Best;
}

bool ScreenSizeRefused = false;

int NoteRefusedSize(::Display*, XErrorEvent*) {
    ScreenSizeRefused = true;
    return 0;
}

// The screen's size; a size the server refuses (other outputs would not fit) is no
// reason to end the program: false.
bool SetScreenSize(::Display* D, ::Window Root, int32_t Width, int32_t Height) {
    const int Screen = DefaultScreen(D);
    const int WidthMm = DisplayWidth(D, Screen) ? Width * DisplayWidthMM(D, Screen) / DisplayWidth(D, Screen) : 0;
    const int HeightMm =
        DisplayHeight(D, Screen) ? Height * DisplayHeightMM(D, Screen) / DisplayHeight(D, Screen) : 0;
    XSync(D, False);
    ScreenSizeRefused = false;
    const XErrorHandler Before = XSetErrorHandler(NoteRefusedSize);
    XRRSetScreenSize(D, Root, Width, Height, WidthMm, HeightMm);
    XSync(D, False);
    XSetErrorHandler(Before);
    return !ScreenSizeRefused;
}

// Under a server grab, as other clients must not see the output off: the output off,
// the screen resized to the mode, the output on in the mode. Should the server refuse,
// the output is put back as it was.
bool SetCrtcMode(::Display* D, ::Window Root, XRRScreenResources* Res, const TOutput& Out, XRRCrtcInfo* Crtc,
                 RRMode Mode, int32_t Width, int32_t Height, int32_t OldWidth, int32_t OldHeight) {
    RROutput Output = Out.Output;
    const auto Show = [&](RRMode Shown) {
        return XRRSetCrtcConfig(D, Res, Out.Info->crtc, CurrentTime, Crtc->x, Crtc->y, Shown, Crtc->rotation,
                                &Output, 1) == RRSetConfigSuccess;
    };
    XGrabServer(D);
    bool Set = false;
    if (XRRSetCrtcConfig(D, Res, Out.Info->crtc, CurrentTime, 0, 0, None, RR_Rotate_0, nullptr, 0) ==
        RRSetConfigSuccess) {
        Set = SetScreenSize(D, Root, Width, Height) && Show(Mode);
        if (!Set) {
            SetScreenSize(D, Root, OldWidth, OldHeight);
            Show(Crtc->mode);
        }
    }
    XUngrabServer(D);
    XSync(D, False);
    return Set;
}

} // namespace

bool SetX11ScreenMode(SDL_Window* Window, int32_t Width, int32_t Height, int32_t RefreshHz) {
    SDL_SysWMinfo Info;
    SDL_VERSION(&Info.version);
    if (!SDL_GetWindowWMInfo(Window, &Info) || Info.subsystem != SDL_SYSWM_X11) return false;
    ::Display* D = Info.info.x11.display;
    int EventBase = 0, ErrorBase = 0;
    if (!XRRQueryExtension(D, &EventBase, &ErrorBase)) return false;
    const ::Window Root = DefaultRootWindow(D);
    XRRScreenResources* Res = XRRGetScreenResourcesCurrent(D, Root);
    if (!Res) return false;
    bool Set = false;
    const TOutput Out = ShownOutput(D, Root, Res);
    XRRCrtcInfo* Crtc = Out.Info ? XRRGetCrtcInfo(D, Res, Out.Info->crtc) : nullptr;
    if (Crtc) {
        const RRMode Mode = ModeOfSize(Res, Out.Info, Width, Height, RefreshHz);
        XWindowAttributes Now;
        if (Mode != None && XGetWindowAttributes(D, Root, &Now))
            Set = (Crtc->mode == Mode && Now.width == Width && Now.height == Height) ||
                  SetCrtcMode(D, Root, Res, Out, Crtc, Mode, Width, Height, Now.width, Now.height);
        XRRFreeCrtcInfo(Crtc);
    }
    if (Out.Info) XRRFreeOutputInfo(Out.Info);
    XRRFreeScreenResources(Res);
    return Set;
}
