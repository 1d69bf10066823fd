#pragma once
#include <cstdint>
#include <string>
#include <sys/types.h>

// A private Xorg with the dummy video driver on a free display, without a window
// manager: a 1024x768 monitor DUMMY0 at depth 24 that can be switched to 800x600 and
// 640x480. With two monitors, DUMMY0 is the primary and DUMMY1 shows 800x600 to its
// right (the screen 1824x768). DISPLAY points at it while it lives.
class TXorg {
public:
    explicit TXorg(int32_t Monitors = 1);
    ~TXorg();
    TXorg(const TXorg&) = delete;
    TXorg& operator=(const TXorg&) = delete;

    bool Running() const { return Pid > 0; }
    // Why the server cannot run on this machine (the X server or its dummy driver is
    // not installed); empty when it can.
    std::string Missing;
    std::string Display;
    std::string Error;

private:
    pid_t Pid = -1;
    std::string Folder;
};

// Openbox on DISPLAY while it lives, with its own settings as Debian installs them
// (Alt+F4 asks the active window to close).
class TOpenbox {
public:
    // Folder: where it leaves the mark that it has started.
    explicit TOpenbox(const std::string& Folder);
    ~TOpenbox();
    TOpenbox(const TOpenbox&) = delete;
    TOpenbox& operator=(const TOpenbox&) = delete;

    bool Running() const { return Pid > 0; }
    // Why it cannot run here (not installed); empty when it can.
    std::string Missing;
    std::string Error;

private:
    pid_t Pid = -1;
};

// The screen's current mode through RandR, as "1024x768"; empty when xrandr fails.
std::string CurrentScreenMode(const std::string& Display);
// Every monitor that shows something, as "DUMMY0 1024x768+0+0, DUMMY1 800x600+1024+0";
// empty when xrandr fails.
std::string MonitorLayout(const std::string& Display);
