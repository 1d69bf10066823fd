/*
 * Both sides of the mode guard live here. Start spawns the program's own executable with the guard
 * argument, the display name and both formatted layouts, giving it one end of a socket pair as
 * standard input. Dismiss writes one byte and closes the game's end. In the guard, RunX11ModeGuard
 * blocks on that input. The dismiss byte ends it at once. End of file or any other byte makes it
 * open the display and restore the desktop layout, but only if the CRTCs still show the switched
 * one.
 */
#include "platform/sdl/x11_mode_guard.h"
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "platform/sdl/x11_layout.h"

extern char** environ;

namespace {

constexpr const char* GuardArgument = "--x11-mode-guard";
// The one byte Dismiss sends; any other read result, end of file included, is taken as the game
// being gone.
constexpr char Dismissed = 'D';

bool Spawn(const std::vector<std::string>& Args, int Input, pid_t& Pid) {
    std::vector<char*> Argv;
    for (const std::string& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
    Argv.push_back(nullptr);
    posix_spawn_file_actions_t Files;
    posix_spawnattr_t Attributes;
    posix_spawn_file_actions_init(&Files);
    posix_spawnattr_init(&Attributes);
    // The pipe is its input, and it holds nothing else of the game's: no lock, no file.
    posix_spawn_file_actions_adddup2(&Files, Input, 0);
    posix_spawn_file_actions_addopen(&Files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&Files, 3);
    // Its own session: a terminal's Ctrl+C or hang-up does not end it before the game.
    sigset_t Unblocked, Defaults;
    sigemptyset(&Unblocked);
    sigemptyset(&Defaults);
    for (int Sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE}) sigaddset(&Defaults, Sig);
    // The mask is emptied and these signals are reset to default, so whatever the game blocks or
    // ignores does not carry over into the guard.
    posix_spawnattr_setsigmask(&Attributes, &Unblocked);
    posix_spawnattr_setsigdefault(&Attributes, &Defaults);
    posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // /proc/self/exe starts the very executable the game runs from, even if its path has changed
    // since.
    const int Error = posix_spawn(&Pid, "/proc/self/exe", &Files, &Attributes, Argv.data(), environ);
    posix_spawnattr_destroy(&Attributes);
    posix_spawn_file_actions_destroy(&Files);
    if (Error != 0) std::fprintf(stderr, "mirvo: cannot start the display-mode guard: %s\n", std::strerror(Error));
    return Error == 0;
}

} // namespace

bool TX11ModeGuard::Start(const std::string& Display, const TX11Layout& Desktop, const TX11Layout& Switched) {
    Dismiss();
    int Ends[2];
    // SOCK_CLOEXEC keeps both ends out of any other program the game starts; the dup2 in Spawn
    // gives the guard an inheritable copy as descriptor 0.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Ends) != 0) return false;
    const bool Started =
        Spawn({"mirvo", GuardArgument, Display, FormatX11Layout(Desktop), FormatX11Layout(Switched)}, Ends[0], Pid);
    // The game drops its copy of the guard's end, so once the game's own end closes, by Dismiss or
    // by the game dying, the guard reads end of file.
    close(Ends[0]);
    if (!Started) {
        close(Ends[1]);
        Pid = -1;
        return false;
    }
    Socket = Ends[1];
    return true;
}

// Tells the guard that the game has seen to the display itself. It ends as soon as it
// reads the word: it is waited for a little, and otherwise left to end on its own.
void TX11ModeGuard::Dismiss() {
    if (Socket < 0) return;
    // MSG_NOSIGNAL keeps a guard that has already ended from raising SIGPIPE in the game. A lost
    // byte only makes the guard see end of file and check the layout.
    [[maybe_unused]] const ssize_t Sent = send(Socket, &Dismissed, 1, MSG_NOSIGNAL);
    close(Socket);
    Socket = -1;
    // Up to 50 polls 10 ms apart, about half a second, reaping the guard once it has ended. A
    // guard still running is left alone.
    for (int N = 0; N < 50 && waitpid(Pid, nullptr, WNOHANG) == 0; ++N)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Pid = -1;
}

bool IsX11ModeGuardCall(int Argc, const char* const* Argv) {
    // Argument 1 is the guard flag, 2 the display name, and 3 and 4 the two formatted layouts, as
    // Start passes them.
    return Argc == 5 && std::strcmp(Argv[1], GuardArgument) == 0;
}

int RunX11ModeGuard(int Argc, const char* const* Argv) {
    TX11Layout Desktop, Switched;
    if (Argc != 5 || !ParseX11Layout(Argv[3], Desktop) || !ParseX11Layout(Argv[4], Switched)) {
        std::fprintf(stderr, "mirvo: the display-mode guard was started without its layouts\n");
        return 1;
    }
    char Word = 0;
    ssize_t Read;
    // Blocks until the game writes the byte or its end closes; a read cut short by a signal is
    // retried.
    do Read = read(0, &Word, 1);
    while (Read < 0 && errno == EINTR);
    // Only the dismiss byte ends the guard untouched. End of file, a failed read or any other byte
    // goes on to check the screen.
    if (Read == 1 && Word == Dismissed) return 0;
    ::Display* D = XOpenDisplay(Argv[2]);
    if (!D) return 1;
    TX11Layout Now;
    int Result = 0;
    // The desktop goes back only while the CRTCs still show the switched layout, so a layout set
    // since by another program is left alone. An unreadable layout ends the guard with status 0.
    if (ReadX11Layout(D, Now) && Now.SameCrtcs(Switched)) {
        if (ApplyX11Layout(D, Desktop)) {
            std::fprintf(stderr, "mirvo: the game ended on its display mode; the desktop's is back\n");
        } else {
            std::fprintf(stderr, "mirvo: the game ended on its display mode, and the desktop's cannot be set\n");
            Result = 1;
        }
    }
    XCloseDisplay(D);
    return Result;
}
