#pragma once
#include <array>
#include <cstdint>

struct TVideoMode {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BitsPerPixel = 0;
};

constexpr int32_t MaxVideoModes = 400;

// Entry 0 is the desktop at start-up; 1 .. VideoModeCount-1 the distinct accepted modes.
extern std::array<TVideoMode, MaxVideoModes + 1> VideoModes;
extern int32_t VideoModeCount;

// Fills VideoModes from the display; returns how many modes the display listed.
int32_t EnumVideoModes();
// Appends a listed mode when it is new and accepted.
bool AddVideoMode(const TVideoMode& Mode);
// Whether some listed 640x480 mode has a depth that SetGameDisplayMode would choose.
bool GameDisplayModeListed();
// Switches the display to 640x480 full screen; sets flModeSwitched on success.
bool SetGameDisplayMode();
// Returns the display to the desktop's mode after a switch; clears flModeSwitched.
bool RestoreDisplayMode();
// Ends a switch that another program's mode has replaced: the display keeps that mode;
// clears flModeSwitched.
bool LeaveGameDisplayMode();
// Forgets the listed modes (shutdown).
void ClearVideoModes();
