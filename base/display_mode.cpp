/*
 * Builds a table of distinct display modes that the display accepts, with slot 0 kept for the
 * desktop, and uses it to pick a 640x480 mode for the game by depth preference. EnumVideoModes
 * fills the table that Candidates reads, so it should run first. flModeSwitched on the shared flag
 * board records that a switch is in force: SetGameDisplayMode sets it, and RestoreDisplayMode or
 * LeaveGameDisplayMode clears it.
 */
#include "base/display_mode.h"

#include "base/flags.h"
#include "platform/core/display_modes.h"
#include "platform/core/platform.h"

std::array<TVideoMode, MaxVideoModes + 1> VideoModes{};
// Starts at 1 because slot 0 is the desktop.
int32_t VideoModeCount = 1;

namespace {

// Depth groups in the order of preference.
constexpr struct {
    int32_t Min, Max;
} DepthGroups[] = {{24, 24}, {16, 16}, {9, 15}, {32, 32}, {33, 128}};

// The first listed 640x480 mode of each group, or -1.
std::array<int32_t, 5> Candidates()
{
    std::array<int32_t, 5> Found;
    Found.fill(-1);
    for (size_t G = 0; G < Found.size(); ++G) {
        // Starts at 1, so the desktop entry is never a candidate.
        for (int32_t I = 1; I < VideoModeCount; ++I) {
            const TVideoMode& M = VideoModes[size_t(I)];
            if (M.Width == 640 && M.Height == 480 && M.BitsPerPixel >= DepthGroups[G].Min &&
                M.BitsPerPixel <= DepthGroups[G].Max) {
                Found[G] = I;
                break;
            }
        }
    }
    return Found;
}

} // namespace

int32_t EnumVideoModes()
{
    const TPoint Screen = Platform().ScreenSize();
    VideoModes[0] = {Screen.X, Screen.Y, DisplayModes().DesktopBitsPerPixel()};
    int32_t Listed = 0;
    TDisplayMode Mode;
    // Listed counts every mode the display reports, including duplicates and refused ones, so it
    // can exceed VideoModeCount - 1.
    while (VideoModeCount < MaxVideoModes && DisplayModes().EnumMode(Listed, Mode)) {
        AddVideoMode({Mode.Width, Mode.Height, Mode.BitsPerPixel});
        ++Listed;
    }
    return Listed;
}

bool AddVideoMode(const TVideoMode& Mode)
{
    for (int32_t I = 1; I < VideoModeCount; ++I) {
        const TVideoMode& M = VideoModes[size_t(I)];
        if (M.BitsPerPixel == Mode.BitsPerPixel && M.Width == Mode.Width && M.Height == Mode.Height)
            return false;
    }
    // The duplicate check comes first, so the same mode is never tested twice.
    if (VideoModeCount >= MaxVideoModes || !DisplayModes().TestMode({Mode.Width, Mode.Height, Mode.BitsPerPixel}))
        return false;
    VideoModes[size_t(VideoModeCount++)] = Mode;
    return true;
}

bool GameDisplayModeListed()
{
    for (int32_t I : Candidates())
        if (I > 0)
            return true;
    return false;
}

bool SetGameDisplayMode()
{
    // A pinned no-change flag, or a switch already in force, refuses another switch.
    if (FlagBoard->Get(flNoModeChange) || FlagBoard->Get(flModeSwitched))
        return false;
    for (int32_t I : Candidates()) {
        // Groups are tried in order of preference; if ChangeMode fails, the next group gets its
        // turn.
        if (I > 0 && DisplayModes().ChangeMode({640, 480, VideoModes[size_t(I)].BitsPerPixel})) {
            FlagBoard->SetOn(flModeSwitched);
            return true;
        }
    }
    return false;
}

bool RestoreDisplayMode()
{
    // When the restore fails, the flag stays on, so the call can be tried again.
    if (!FlagBoard->Get(flModeSwitched) || !DisplayModes().RestoreMode())
        return false;
    FlagBoard->SetOff(flModeSwitched);
    return true;
}

bool LeaveGameDisplayMode()
{
    if (!FlagBoard->Get(flModeSwitched) || !DisplayModes().LeaveMode())
        return false;
    FlagBoard->SetOff(flModeSwitched);
    return true;
}

void ClearVideoModes()
{
    // Also clears the desktop slot.
    VideoModes = {};
    VideoModeCount = 1;
}
