/*
 * Brings the base library's shared state up and takes it down again, with Started guarding against
 * repeated calls. FlagBoard is created before every step that reads or writes flags. The display
 * checks may pin flNoModeChange. BaseShutDown releases the sounds, FlagBoard, the video mode list
 * and ExeDir.
 */
#include "base/startup.h"
#include "base/display_mode.h"
#include "base/flags.h"
#include "base/timers.h"
#include "base/wave_sound.h"
#include "platform/core/audio_device.h"
#include "platform/core/application.h"
#include "platform/core/exe_dir.h"
#include "platform/core/keys.h"
#include "platform/core/platform.h"

std::string ExeDir;

namespace {
bool Started = false;

void RegisterCursors() {
    static const struct {
        int32_t Number;
        const char* Resource;
    } Cursors[] = {{1, "CURSOR1"}, {2, "CURSOR2"}, {7, "CURSOR3"}, {3, "RC"}, {5, "UC"}, {4, "LC"}, {6, "DC"}};
    for (const auto& C : Cursors) Application().RegisterCursor(C.Number, C.Resource);
}

void PinNoModeChange() { FlagBoard->Configure(flNoModeChange, true, false); }

void CheckScreenSize() {
    const TPoint Screen = Platform().ScreenSize();
    // The check needs both dimensions at most 640 and 480; for example, 800x480 does not pin.
    if (Screen.X <= 640 && Screen.Y <= 480) PinNoModeChange();
}

// The monotonic clock and the 1 ms sleep are exact to the millisecond here.
void SetTimerPeriod() { TimerPeriod = 1; }
}

void BaseStartUp() {
    if (Started) return;
    Started = true;
    Timers = {};
    RegisterCursors();
    // CheckScreenSize, PinNoModeChange and the flag writes below all dereference FlagBoard, so it
    // must exist first.
    FlagBoard = new TFlag(FlagBoardSize);
    ExeDir = ExecutableDir();
    CheckScreenSize();
    // Without a 640x480 mode to switch to, the switch is unavailable too.
    if (EnumVideoModes() == 0 || !GameDisplayModeListed()) PinNoModeChange();
    // PlayArchiveSound and SoundDeviceIdle read this count, and 0 silences the effects.
    WaveOutDevices = AudioDevice().OutputCount();
    SetTimerPeriod();
    LoadClickSounds();
    FlagBoard->Put(flCapsLock, KeyTable().CapsLock());
    FlagBoard->Put(flNoPaint, false);
}

void BaseShutDown() {
    if (!Started) return;
    Started = false;
    ReleaseClickSounds();
    delete FlagBoard;
    // Clearing the pointer lets a later BaseStartUp allocate a fresh board.
    FlagBoard = nullptr;
    ClearVideoModes();
    ExeDir.clear();
}
