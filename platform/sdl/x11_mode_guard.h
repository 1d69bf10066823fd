#pragma once
#include <string>
#include <sys/types.h>

struct TX11Layout;

// A switched X screen never outlives the game: before the switch a small process of
// the game's own program is started with the desktop's layout and the switched one,
// and reads a socket from the game. When the socket ends without a word from the game (the
// game was killed or crashed) and the monitors still show the switched layout, it puts
// the desktop's layout back; once the game has put it back or left it to another
// program, the game dismisses it and it ends without touching anything.
class TX11ModeGuard {
public:
    TX11ModeGuard() = default;
    ~TX11ModeGuard() { Dismiss(); }
    TX11ModeGuard(const TX11ModeGuard&) = delete;
    TX11ModeGuard& operator=(const TX11ModeGuard&) = delete;

    // Starts the guard for a switch on Display; a guard already running is dismissed.
    bool Start(const std::string& Display, const TX11Layout& Desktop, const TX11Layout& Switched);
    void Dismiss();

private:
    pid_t Pid = -1;
    int Socket = -1;
};

// Whether the program was started as a guard; then RunX11ModeGuard is all it does.
bool IsX11ModeGuardCall(int Argc, const char* const* Argv);
// The guard's life; its exit status.
int RunX11ModeGuard(int Argc, const char* const* Argv);
