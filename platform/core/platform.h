#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "platform/core/geometry.h"

class TWindow;

// What a backend supplies: the clock, sleeping, the system's events, windows,
// the screen, the mouse pointer and message boxes.
class TPlatform {
public:
    virtual ~TPlatform() = default;
    // Milliseconds since the program started.
    virtual uint64_t Milliseconds() = 0;
    virtual void Sleep(uint32_t Ms) = 0;
    // Hands the events the system has to the application's queue; never blocks.
    virtual void PollEvents() = 0;
    // Blocks until an event arrives or TimeoutMs passes (-1: no limit). False when
    // nothing can ever arrive (a script that has run out).
    virtual bool WaitEvents(int64_t TimeoutMs) = 0;
    virtual std::unique_ptr<TWindow> CreateWindow(const std::string& Caption, int32_t ClientWidth,
                                                  int32_t ClientHeight) = 0;
    // Width and height of the screen in pixels: the monitor that the program's window is
    // on (the primary before there is a window).
    virtual TPoint ScreenSize() = 0;
    // Where that monitor's top left corner is on the desktop.
    virtual TPoint ScreenOrigin() { return {0, 0}; }
    // Puts the mouse pointer at a screen position.
    virtual void SetCursorPos(int32_t X, int32_t Y) = 0;
    // A modal message with UTF-8 texts.
    virtual void ShowMessageBox(const std::string& Title, const std::string& Text) = 0;
};

// The backend the program picked; set once before anything else runs.
void SetPlatform(TPlatform* Backend);
TPlatform& Platform();
bool HasPlatform();
