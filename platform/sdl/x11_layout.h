#pragma once
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <cstdint>
#include <string>
#include <vector>

// What the monitors of an X screen show, through RandR: the screen's size and, for
// every CRTC that shows something, its mode, place, rotation and outputs.
struct TX11Crtc {
    RRCrtc Crtc = None;
    int32_t X = 0, Y = 0;
    uint32_t Width = 0, Height = 0;
    RRMode Mode = None;
    Rotation Rotate = RR_Rotate_0;
    std::vector<RROutput> Outputs;
    bool Shows(const TX11Crtc& Other) const;
};

struct TX11Layout {
    int32_t Width = 0, Height = 0, WidthMm = 0, HeightMm = 0;
    std::vector<TX11Crtc> Crtcs;
    // Whether every CRTC shows what it shows in Other (the screen's size aside).
    bool SameCrtcs(const TX11Layout& Other) const;
    const TX11Crtc* Find(RRCrtc Crtc) const;
};

// The layout of the default screen now; false where RandR 1.2 is missing or the
// server answers with an error.
bool ReadX11Layout(::Display* D, TX11Layout& Layout);
// Sets the layout under a server grab: CRTCs that change, or would not fit the new
// screen, off first, then the screen's size, then the CRTCs in their new modes. An X
// error or a refusal is a failed change, never fatal: what was is set back and false.
bool ApplyX11Layout(::Display* D, const TX11Layout& Layout);
// The layout with one CRTC in another mode of Width x Height at the same place, the
// screen sized to what the CRTCs then cover (within the server's limits).
bool X11LayoutWithMode(::Display* D, const TX11Layout& From, RRCrtc Crtc, RRMode Mode, TX11Layout& To);

// A layout as one line of text and back; parsing refuses anything malformed.
std::string FormatX11Layout(const TX11Layout& Layout);
bool ParseX11Layout(const std::string& Text, TX11Layout& Layout);
