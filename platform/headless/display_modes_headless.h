#pragma once
#include <string>
#include <vector>

#include "platform/core/display_modes.h"
#include "platform/core/geometry.h"

// A display for tests: the modes it lists, those it accepts, and a log of the changes asked.
class THeadlessDisplayModes : public TDisplayModes {
public:
    int32_t DesktopBitsPerPixel() override { return DesktopBits; }
    bool EnumMode(int32_t N, TDisplayMode& Mode) override;
    bool TestMode(const TDisplayMode& Mode) override;
    bool ChangeMode(const TDisplayMode& Mode) override;
    bool RestoreMode() override;
    bool LeaveMode() override;

    int32_t DesktopBits = 32;
    std::vector<TDisplayMode> Modes;
    // Bits per pixel that a test or a change accepts at 640x480; empty: all of them.
    std::vector<int32_t> Accepted;
    // "change WxHxB", "restore" and "leave", in the order asked.
    std::vector<std::string> Calls;
    bool RestoreAccepted = true;
    // The screen size that an accepted change sets and a restore puts back; none: untouched.
    TPoint* Screen = nullptr;

private:
    TPoint Desktop{0, 0};
    bool Changed = false;
};
