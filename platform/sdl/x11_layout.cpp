/*
 * Reads, changes, derives and serializes RandR screen layouts. ReadX11Layout takes a snapshot of
 * every lit CRTC and the root window's size. ApplyX11Layout compares the wanted layout with that
 * snapshot and runs Change under a server grab: it turns off CRTCs that differ or would not fit,
 * resizes the screen, then sets the new CRTCs. A failed change is undone by reading what the
 * server now shows and changing from that back to the snapshot. X11LayoutWithMode derives a target
 * layout for one CRTC's new mode, and Format/Parse turn a layout into one line of numbers for the
 * mode guard's command line.
 */
#include "platform/sdl/x11_layout.h"
#include <algorithm>
#include <charconv>
#include <sstream>
#include "platform/sdl/x11_error_trap.h"

namespace {

// The resources of the default screen, freed with the holder.
struct TResources {
    XRRScreenResources* Res = nullptr;
    // The Current variant returns the server's present configuration without probing outputs; it
    // yields null on failure, which every user checks.
    TResources(::Display* D) : Res(XRRGetScreenResourcesCurrent(D, DefaultRootWindow(D))) {}
    ~TResources() {
        if (Res) XRRFreeScreenResources(Res);
    }
    TResources(const TResources&) = delete;
    TResources& operator=(const TResources&) = delete;
};

bool Fits(const TX11Crtc& C, const TX11Layout& L) {
    // Widens to 64 bits so a large place plus width cannot overflow. For example, a 1920-wide CRTC
    // at X=1920 fits a 3840-wide screen exactly (1920+1920 = 3840) but not a 3000-wide one.
    return C.X >= 0 && C.Y >= 0 && int64_t(C.X) + C.Width <= L.Width && int64_t(C.Y) + C.Height <= L.Height;
}

bool SetCrtc(::Display* D, XRRScreenResources* Res, RRCrtc Crtc, const TX11Crtc* To) {
    // The outputs are copied because XRRSetCrtcConfig takes a non-const pointer. With To null the
    // CRTC is switched off: no mode and no outputs at 0,0.
    std::vector<RROutput> Outputs = To ? To->Outputs : std::vector<RROutput>();
    return XRRSetCrtcConfig(D, Res, Crtc, CurrentTime, To ? To->X : 0, To ? To->Y : 0, To ? To->Mode : None,
                            To ? To->Rotate : RR_Rotate_0, Outputs.data(), int(Outputs.size())) == RRSetConfigSuccess;
}

// From the layout that is to the one wanted; false at the first step refused.
bool Change(::Display* D, XRRScreenResources* Res, const TX11Layout& From, const TX11Layout& To, TX11ErrorTrap& Trap) {
    // Records the CRTCs switched off here, so the last loop knows which ones it must set again.
    std::vector<RRCrtc> Off;
    for (const TX11Crtc& C : From.Crtcs) {
        const TX11Crtc* Wanted = To.Find(C.Crtc);
        // A CRTC that keeps its exact config and still lies within the new screen stays lit
        // throughout. Any other CRTC goes dark before the resize, since lit CRTCs must lie inside
        // the screen.
        if (Wanted && Wanted->Shows(C) && Fits(C, To)) continue;
        if (!SetCrtc(D, Res, C.Crtc, nullptr) || Trap.Failed()) return false;
        Off.push_back(C.Crtc);
    }
    if (From.Width != To.Width || From.Height != To.Height) {
        // XRRSetScreenSize reports failure only as an X error, so the trap is checked right after
        // it.
        XRRSetScreenSize(D, DefaultRootWindow(D), To.Width, To.Height, To.WidthMm, To.HeightMm);
        if (Trap.Failed()) return false;
    }
    for (const TX11Crtc& C : To.Crtcs) {
        const TX11Crtc* Was = From.Find(C.Crtc);
        // A CRTC left lit by the first loop already shows its wanted config. All others, new ones
        // included, are set here.
        const bool Shown = Was && std::find(Off.begin(), Off.end(), C.Crtc) == Off.end();
        if (!Shown && (!SetCrtc(D, Res, C.Crtc, &C) || Trap.Failed())) return false;
    }
    return true;
}

bool ReadCrtcs(::Display* D, XRRScreenResources* Res, TX11Layout& Layout) {
    Layout.Crtcs.clear();
    // Only CRTCs with a mode are kept, so a layout lists just what is lit.
    for (int N = 0; N < Res->ncrtc; ++N) {
        XRRCrtcInfo* Info = XRRGetCrtcInfo(D, Res, Res->crtcs[N]);
        // On failure the layout keeps the CRTCs read so far.
        if (!Info) return false;
        if (Info->mode != None) {
            TX11Crtc C;
            C.Crtc = Res->crtcs[N];
            C.X = Info->x;
            C.Y = Info->y;
            C.Width = Info->width;
            C.Height = Info->height;
            C.Mode = Info->mode;
            C.Rotate = Info->rotation;
            C.Outputs.assign(Info->outputs, Info->outputs + Info->noutput);
            Layout.Crtcs.push_back(std::move(C));
        }
        XRRFreeCrtcInfo(Info);
    }
    return true;
}

template <typename T> bool ReadNumber(std::istringstream& In, T& Value) {
    std::string Word;
    if (!(In >> Word)) return false;
    // Requiring the whole word to be consumed rejects trailing junk, and from_chars rejects
    // out-of-range values and a minus sign for unsigned types, e.g. "12x" or "-1" for a size_t.
    const auto [End, Error] = std::from_chars(Word.data(), Word.data() + Word.size(), Value);
    return Error == std::errc() && End == Word.data() + Word.size();
}

} // namespace

bool TX11Crtc::Shows(const TX11Crtc& O) const {
    return Crtc == O.Crtc && X == O.X && Y == O.Y && Mode == O.Mode && Rotate == O.Rotate && Outputs == O.Outputs;
}

bool TX11Layout::SameCrtcs(const TX11Layout& Other) const {
    if (Crtcs.size() != Other.Crtcs.size()) return false;
    for (const TX11Crtc& C : Crtcs) {
        const TX11Crtc* O = Other.Find(C.Crtc);
        if (!O || !O->Shows(C)) return false;
    }
    return true;
}

const TX11Crtc* TX11Layout::Find(RRCrtc Crtc) const {
    for (const TX11Crtc& C : Crtcs)
        if (C.Crtc == Crtc) return &C;
    return nullptr;
}

bool ReadX11Layout(::Display* D, TX11Layout& Layout) {
    int EventBase = 0, ErrorBase = 0, Major = 0, Minor = 0;
    // RandR 1.2 is the version that brought the CRTC calls used below.
    if (!XRRQueryExtension(D, &EventBase, &ErrorBase) || !XRRQueryVersion(D, &Major, &Minor) ||
        (Major == 1 && Minor < 2))
        return false;
    // The trap is set before the resources are fetched so their errors count too, and it is
    // destroyed after R.
    TX11ErrorTrap Trap(D);
    TResources R(D);
    if (!R.Res || !ReadCrtcs(D, R.Res, Layout)) return false;
    const int Screen = DefaultScreen(D);
    XWindowAttributes Root;
    // The pixel size comes from the root window as the server has it now; the millimetre sizes
    // come from Xlib's screen record.
    if (!XGetWindowAttributes(D, DefaultRootWindow(D), &Root)) return false;
    Layout.Width = Root.width;
    Layout.Height = Root.height;
    Layout.WidthMm = DisplayWidthMM(D, Screen);
    Layout.HeightMm = DisplayHeightMM(D, Screen);
    return !Trap.Failed();
}

bool ApplyX11Layout(::Display* D, const TX11Layout& Layout) {
    TX11Layout Was;
    if (!ReadX11Layout(D, Was)) return false;
    // Nothing is done when every CRTC and the screen size already match; millimetre sizes are not
    // compared.
    if (Was.SameCrtcs(Layout) && Was.Width == Layout.Width && Was.Height == Layout.Height) return true;
    TX11ErrorTrap Trap(D);
    // The grab keeps other clients from seeing or acting on the half-changed layout between steps.
    XGrabServer(D);
    bool Done = false;
    {
        // These resources are freed before any rollback, which fetches fresh ones because the
        // failed steps may have changed them.
        TResources R(D);
        Done = R.Res && Change(D, R.Res, Was, Layout, Trap);
    }
    if (!Done) {
        // Back to what was, as far as the server lets it.
        TX11Layout Now;
        TResources R(D);
        // The rollback starts from what the server shows now rather than from Was, because Change
        // may have stopped halfway. The rollback's own result is ignored.
        if (R.Res && ReadCrtcs(D, R.Res, Now)) {
            XWindowAttributes Root;
            if (XGetWindowAttributes(D, DefaultRootWindow(D), &Root)) {
                Now.Width = Root.width;
                Now.Height = Root.height;
            }
            Change(D, R.Res, Now, Was, Trap);
        }
    }
    // The sync makes the ungrab and the last requests reach the server before returning.
    XUngrabServer(D);
    XSync(D, False);
    return Done;
}

bool X11LayoutWithMode(::Display* D, const TX11Layout& From, RRCrtc Crtc, RRMode Mode, TX11Layout& To) {
    TResources R(D);
    // The CRTC must be lit in From, and the mode must be one the server lists.
    if (!R.Res || !From.Find(Crtc)) return false;
    const XRRModeInfo* Info = nullptr;
    for (int N = 0; N < R.Res->nmode; ++N)
        if (R.Res->modes[N].id == Mode) Info = &R.Res->modes[N];
    if (!Info) return false;
    To = From;
    int32_t Right = 0, Bottom = 0;
    for (TX11Crtc& C : To.Crtcs) {
        if (C.Crtc == Crtc) {
            // A CRTC turned a quarter turn shows its mode with width and height swapped, e.g. a
            // 1920x1080 mode on a 90-degree CRTC covers 1080x1920.
            const bool Turned = C.Rotate & (RR_Rotate_90 | RR_Rotate_270);
            C.Mode = Mode;
            C.Width = Turned ? Info->height : Info->width;
            C.Height = Turned ? Info->width : Info->height;
        }
        // The screen must reach the far edge of every CRTC. For example, CRTCs at X=0 with width
        // 1920 and at X=1920 with width 1280 give Right = 3200.
        Right = std::max<int32_t>(Right, C.X + int32_t(C.Width));
        Bottom = std::max<int32_t>(Bottom, C.Y + int32_t(C.Height));
    }
    int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
    if (!XRRGetScreenSizeRange(D, DefaultRootWindow(D), &MinWidth, &MinHeight, &MaxWidth, &MaxHeight)) return false;
    // The size is grown to the server's minimum; beyond its maximum there is no layout.
    To.Width = std::max(Right, MinWidth);
    To.Height = std::max(Bottom, MinHeight);
    if (To.Width > MaxWidth || To.Height > MaxHeight) return false;
    // The same pixels per millimetre as before.
    To.WidthMm = From.Width ? int32_t(int64_t(To.Width) * From.WidthMm / From.Width) : 0;
    To.HeightMm = From.Height ? int32_t(int64_t(To.Height) * From.HeightMm / From.Height) : 0;
    return true;
}

std::string FormatX11Layout(const TX11Layout& L) {
    std::ostringstream Out;
    // Fields are space-separated in a fixed order: the sizes, the CRTC count, then per CRTC its
    // id, place, size, mode, rotation, output count and outputs. ParseX11Layout reads them in
    // exactly this order.
    Out << L.Width << ' ' << L.Height << ' ' << L.WidthMm << ' ' << L.HeightMm << ' ' << L.Crtcs.size();
    for (const TX11Crtc& C : L.Crtcs) {
        Out << ' ' << C.Crtc << ' ' << C.X << ' ' << C.Y << ' ' << C.Width << ' ' << C.Height << ' ' << C.Mode << ' '
            << C.Rotate << ' ' << C.Outputs.size();
        for (RROutput O : C.Outputs) Out << ' ' << O;
    }
    return Out.str();
}

bool ParseX11Layout(const std::string& Text, TX11Layout& L) {
    // More CRTCs or outputs than any server has is not a layout.
    constexpr size_t MostCrtcs = 64, MostOutputs = 64;
    std::istringstream In(Text);
    size_t Crtcs = 0;
    if (!ReadNumber(In, L.Width) || !ReadNumber(In, L.Height) || !ReadNumber(In, L.WidthMm) ||
        !ReadNumber(In, L.HeightMm) || !ReadNumber(In, Crtcs) || Crtcs > MostCrtcs || L.Width <= 0 || L.Height <= 0)
        return false;
    // The counts are capped before any vector is sized, so a huge count in the text cannot cause a
    // huge allocation.
    L.Crtcs.assign(Crtcs, {});
    for (TX11Crtc& C : L.Crtcs) {
        size_t Outputs = 0;
        if (!ReadNumber(In, C.Crtc) || !ReadNumber(In, C.X) || !ReadNumber(In, C.Y) || !ReadNumber(In, C.Width) ||
            !ReadNumber(In, C.Height) || !ReadNumber(In, C.Mode) || !ReadNumber(In, C.Rotate) ||
            !ReadNumber(In, Outputs) || Outputs > MostOutputs)
            return false;
        C.Outputs.assign(Outputs, None);
        for (RROutput& O : C.Outputs)
            if (!ReadNumber(In, O)) return false;
    }
    std::string Rest;
    // Any word left after the last field makes the text malformed.
    return !(In >> Rest);
}
