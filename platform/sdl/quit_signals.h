#pragma once

// The signals that end a program (hangup, interrupt, quit, terminate) end the game as
// a quit: each reaches the game as SDL's quit event, as a window's close request does,
// and wakes any wait for events. A signal that was ignored when the program started
// stays ignored. Call once SDL's events are up, and release before they go.
void CatchQuitSignals();
// Gives the signals their default action back.
void ReleaseQuitSignals();
