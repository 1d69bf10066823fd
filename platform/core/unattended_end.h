#pragma once
#include <string>

// An end that nobody watches: an ending signal, or a display that is gone. From the
// moment one begins, messages go to stderr only, so that no box waits for an answer.
void BeginUnattendedEnd();
bool EndingUnattended();

// The program's last save, for EndAtOnce: it writes what a quit would write and must
// not touch the display.
void SetLastSave(void (*Save)());

// Ends the process at once with status 1: Why on stderr, then the last save when
// WithLastSave. Nothing else runs, no destructor and no exit handler: the threads may
// be anywhere, the display may be gone.
[[noreturn]] void EndAtOnce(const std::string& Why, bool WithLastSave);
