#pragma once
#include <cstdint>

struct TDisplayMode {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BitsPerPixel = 0;
};

// The display's modes and the full-screen switch, as the backend offers them.
class TDisplayModes {
public:
    virtual ~TDisplayModes() = default;
    // Bits per pixel of the desktop.
    virtual int32_t DesktopBitsPerPixel() = 0;
    // Mode number N of the display; false past the last one.
    virtual bool EnumMode(int32_t N, TDisplayMode& Mode) = 0;
    // Whether a full-screen switch to the mode would be accepted.
    virtual bool TestMode(const TDisplayMode& Mode) = 0;
    // Switches the game's window to full screen in the mode.
    virtual bool ChangeMode(const TDisplayMode& Mode) = 0;
    // Returns the display to the desktop's own mode.
    virtual bool RestoreMode() = 0;
    // Ends the game's full screen and leaves the display in the mode it has now (one
    // that another program set); where the backend cannot, as RestoreMode.
    virtual bool LeaveMode() = 0;
};

// The installed backend's display; until one is installed, a display without modes
// that refuses every change.
TDisplayModes& DisplayModes();
void SetDisplayModes(TDisplayModes* Modes);
