/*
 * Holds the process-wide display backend that DisplayModes returns. Until one is installed, or
 * after a null install, it is a fixed display that reports a 32-bit desktop, lists no modes and
 * refuses every change. The installed object is not owned, so it must outlive its use.
 */
#include "platform/core/display_modes.h"

namespace {

class TFixedDisplay : public TDisplayModes {
public:
    int32_t DesktopBitsPerPixel() override { return 32; }
    bool EnumMode(int32_t, TDisplayMode&) override { return false; }
    bool TestMode(const TDisplayMode&) override { return false; }
    bool ChangeMode(const TDisplayMode&) override { return false; }
    bool RestoreMode() override { return false; }
    bool LeaveMode() override { return false; }
};

TFixedDisplay Fixed;
TDisplayModes* Current = &Fixed;

} // namespace

TDisplayModes& DisplayModes() { return *Current; }

void SetDisplayModes(TDisplayModes* Modes) { Current = Modes ? Modes : &Fixed; }
