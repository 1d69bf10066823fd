#pragma once
#include <thread>

// The signals that end a program (hangup, interrupt, quit, terminate) end the game as
// a quit: each reaches the game as SDL's quit event, as a window's close request does,
// and wakes any wait for events. From the first one on, the end is unattended
// (unattended_end.h); a second one, or a game that has not taken the quit event
// (Heard) EndGraceMs after the first, ends the process at once with status 1. A
// signal that was ignored when the program started stays ignored.
//
// One object at a time catches them, from once SDL's events are up until it is
// destroyed, or until exit() is called, whichever comes first: its watcher thread is
// stopped on every way out.
class TQuitSignals {
public:
    static constexpr int EndGraceMs = 3000;

    TQuitSignals();
    // Gives the signals their default action back.
    ~TQuitSignals();
    // The program has taken a quit event from its queue: it is ending on its own.
    static void Heard();
    TQuitSignals(const TQuitSignals&) = delete;
    TQuitSignals& operator=(const TQuitSignals&) = delete;

private:
    void Stop();
    static void StopOnExit();

    std::thread Watcher;
};
