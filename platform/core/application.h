#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "platform/core/input_event.h"

class TWindow;
class TWindowTimer;

// The application object: the message queue of the main thread, the pump, the idle
// loop, the window timers and the table of numbered cursors.
class TApplication {
public:
    // Called when the queue is empty; Done comes in True. Left True, the loop then
    // blocks until the next event or timer tick; set False, it is called again at once.
    std::function<void(bool& Done)> OnIdle;
    std::function<void()> OnActivate, OnDeactivate;
    std::string Title;
    // The status the program ends with; whatever makes it stop on a failure sets it.
    int ExitCode = 0;

    // Dispatches everything pending (posted messages, then input, then paint, then
    // timer ticks) and returns. Re-entrant; never runs the idle handler.
    void ProcessMessages();
    // The idle loop: runs until Terminate.
    void Run();
    void Terminate() { IsTerminated = true; }
    bool Terminated() const { return IsTerminated; }

    // Sleeps on the backend's clock after presenting what was drawn.
    void Sleep(uint32_t Ms);
    // A sleep of Ms after presenting, which then, unless input, a paint or a timer
    // tick is pending, goes on until one is or LimitMs (counted from the call, -1: no
    // limit) passes; dispatches nothing. A loop that sleeps Ms a pass and only acts on
    // input and timers wakes no more often than it has something to do.
    void WaitInput(uint32_t Ms, int64_t LimitMs);
    // Presents, then blocks until a message, an input event, a paint or a timer tick is
    // pending, or TimeoutMs passes (-1: no limit). Dispatches nothing. False when
    // nothing can ever arrive (a headless script that has run out).
    bool WaitMessage(int64_t TimeoutMs);
    // Shows every window's changed pixels.
    void PresentAll();

    void PostMessage(TWindow* Target, uint32_t Msg, intptr_t WParam, intptr_t LParam);
    // Backends queue the system's input here.
    void QueueInput(TWindow* Target, const TInputEvent& Event);

    // Cursor numbers name cursor resources of the program.
    void RegisterCursor(int32_t Number, const std::string& ResourceName);
    std::string CursorResource(int32_t Number) const;

    // Drops queued messages and events, handlers, title, exit code and the Terminated state.
    void Reset();

    // Bookkeeping of windows and timers, called by their constructors and destructors.
    void AddWindow(TWindow* W);
    void RemoveWindow(TWindow* W);
    void AddTimer(TWindowTimer* T);
    void RemoveTimer(TWindowTimer* T);
    void DispatchActivation(bool Active);

private:
    struct TPosted {
        TWindow* Target;
        uint32_t Msg;
        intptr_t WParam, LParam;
    };
    struct TQueuedInput {
        TWindow* Target;
        TInputEvent Event;
    };

    bool HandleOne();
    void CheckTimers();
    // Something to dispatch; posted messages count only with CountPosted.
    bool HasPending(bool CountPosted) const;
    // Milliseconds until the next running window timer is due, -1 with none.
    int64_t NextTimerMs() const;

    std::deque<TPosted> Posted;
    std::deque<TQueuedInput> Input;
    std::vector<TWindow*> Windows;
    std::vector<TWindowTimer*> Timers;
    std::map<int32_t, std::string> Cursors;
    bool IsTerminated = false;
};

TApplication& Application();
