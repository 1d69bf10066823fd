/*
 * Turns hangup, interrupt, quit and terminate into SDL's quit event through a pipe. The handler
 * writes one byte into the pipe, and a watcher thread reads it, starts the unattended end and
 * pushes SDL_QUIT. From the first signal on, the thread waits at most EndGraceMs for Heard, and a
 * timeout or a second signal calls EndAtOnce. Stop gives the handlers back and writes a stop byte
 * to end the thread. Pipe, Live and QuitHeard are shared by the handler, the thread and the main
 * thread.
 */
#include "platform/sdl/quit_signals.h"
#include <SDL.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>
#include "platform/core/unattended_end.h"

namespace {

using TClock = std::chrono::steady_clock;

constexpr int QuitSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
// One byte per mark; a stop mark, or a closed or failing pipe, ends the watcher.
constexpr char QuitMark = 1, StopMark = 0;

// The handler only writes a mark into the pipe; the watcher thread reads it and pushes
// the quit event, which SDL may not be asked for inside a handler.
int Pipe[2] = {-1, -1};
// The object that catches the signals; exit() stops its watcher.
TQuitSignals* Live = nullptr;
// Set by the main thread through Heard and read by the watcher, hence atomic.
std::atomic<bool> QuitHeard{false};

// Saves errno because write can change it under the interrupted code.
void MarkQuit(int) {
    const int Saved = errno;
    [[maybe_unused]] const ssize_t Written = write(Pipe[1], &QuitMark, 1);
    errno = Saved;
}

// Milliseconds to wait for the next mark: none once the game has had its grace.
int PollTimeout(bool Ending, TClock::time_point Deadline) {
    // -1 waits with no limit, before any signal and once the quit is heard. A deadline 1200 ms off
    // gives 1200; a passed one gives 0, and poll returns at once.
    if (!Ending || QuitHeard) return -1;
    const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - TClock::now()).count();
    return Left > 0 ? int(Left) : 0;
}

void Watch() {
    bool Ending = false;
    TClock::time_point Deadline;
    for (;;) {
        pollfd In{Pipe[0], POLLIN, 0};
        const int Ready = poll(&In, 1, PollTimeout(Ending, Deadline));
        if (Ready < 0 && errno == EINTR) continue;
        if (Ready < 0) return;
        // A timeout after the quit was heard just waits again, now with no limit.
        if (Ready == 0 && QuitHeard) continue;
        if (Ready == 0)
            EndAtOnce("the game did not answer an ending signal within " +
                          std::to_string(TQuitSignals::EndGraceMs) + " ms; it ends now",
                      false);
        char Mark = StopMark;
        const ssize_t Read = read(Pipe[0], &Mark, 1);
        if (Read < 0 && errno == EINTR) continue;
        if (Read <= 0 || Mark == StopMark) return;
        if (Ending) EndAtOnce("a second ending signal; the game ends now", false);
        Ending = true;
        // Cleared so that only a quit taken after this signal counts.
        QuitHeard = false;
        Deadline = TClock::now() + std::chrono::milliseconds(TQuitSignals::EndGraceMs);
        BeginUnattendedEnd();
        SDL_Event Quit{};
        Quit.type = SDL_QUIT;
        SDL_PushEvent(&Quit);
    }
}

} // namespace

TQuitSignals::TQuitSignals() {
    // Only one object catches the signals at a time. Without a pipe no watcher starts, and Stop
    // does nothing.
    if (Live || pipe2(Pipe, O_CLOEXEC) != 0) return;
    // A handler never blocks, should signals fill the pipe.
    fcntl(Pipe[1], F_SETFL, fcntl(Pipe[1], F_GETFL) | O_NONBLOCK);
    Watcher = std::thread(Watch);
    Live = this;
    // Registered once per process; StopOnExit stops whichever object is live at exit.
    static const bool StoppedOnExit = std::atexit(StopOnExit) == 0;
    (void)StoppedOnExit;
    for (int Sig : QuitSignals) {
        struct sigaction Old {};
        // Signals that are ignored or already handled elsewhere are left alone.
        if (sigaction(Sig, nullptr, &Old) != 0 || Old.sa_handler != SIG_DFL) continue;
        struct sigaction Act {};
        Act.sa_handler = MarkQuit;
        // Interrupted system calls in the game resume instead of failing with EINTR.
        Act.sa_flags = SA_RESTART;
        sigemptyset(&Act.sa_mask);
        sigaction(Sig, &Act, nullptr);
    }
}

TQuitSignals::~TQuitSignals() { Stop(); }

void TQuitSignals::Heard() { QuitHeard = true; }

void TQuitSignals::StopOnExit() {
    if (Live) Live->Stop();
}

void TQuitSignals::Stop() {
    // Returns at once when there is no watcher or it was already stopped. Handlers are reset
    // before the stop mark is written, and the thread is joined before the pipe is closed.
    if (!Watcher.joinable()) return;
    for (int Sig : QuitSignals) {
        struct sigaction Now {};
        if (sigaction(Sig, nullptr, &Now) != 0 || Now.sa_handler != MarkQuit) continue;
        Now.sa_handler = SIG_DFL;
        sigaction(Sig, &Now, nullptr);
    }
    [[maybe_unused]] const ssize_t Written = write(Pipe[1], &StopMark, 1);
    Watcher.join();
    close(Pipe[0]);
    close(Pipe[1]);
    Pipe[0] = Pipe[1] = -1;
    Live = nullptr;
}
