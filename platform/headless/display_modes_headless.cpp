/*
 * Fakes mode switching for tests: each request is logged before it is judged. When Screen is set,
 * an accepted change resizes that point and a restore puts it back.
 */
#include "platform/headless/display_modes_headless.h"

#include <algorithm>

bool THeadlessDisplayModes::EnumMode(int32_t N, TDisplayMode& Mode)
{
    if (N < 0 || size_t(N) >= Modes.size())
        return false;
    Mode = Modes[size_t(N)];
    return true;
}

bool THeadlessDisplayModes::TestMode(const TDisplayMode& Mode)
{
    return Accepted.empty() || std::find(Accepted.begin(), Accepted.end(), Mode.BitsPerPixel) != Accepted.end();
}

bool THeadlessDisplayModes::ChangeMode(const TDisplayMode& Mode)
{
    Calls.push_back("change " + std::to_string(Mode.Width) + "x" + std::to_string(Mode.Height) + "x" +
                    std::to_string(Mode.BitsPerPixel));
    if (!TestMode(Mode))
        return false;
    if (Screen) {
        // Only the first change saves the desktop size, so after 800x600 and then 640x480 a
        // restore still gives the original size.
        if (!Changed)
            Desktop = *Screen;
        *Screen = {Mode.Width, Mode.Height};
    }
    Changed = true;
    return true;
}

bool THeadlessDisplayModes::RestoreMode()
{
    Calls.push_back("restore");
    if (!RestoreAccepted)
        return false;
    if (Screen && Changed)
        *Screen = Desktop;
    Changed = false;
    return true;
}

bool THeadlessDisplayModes::LeaveMode()
{
    Calls.push_back("leave");
    // Leaving forgets the change without touching Screen, so the switched size stays and a later
    // restore does not undo it.
    Changed = false;
    return true;
}
