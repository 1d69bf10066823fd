#include "platform/sdl/quit_signals.h"
#include <SDL.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int QuitSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
constexpr char QuitMark = 1, StopMark = 0;

// The handler only writes a mark into the pipe; a thread of ours reads it and pushes the
// quit event, which SDL may not be asked for inside a handler.
int Pipe[2] = {-1, -1};
std::thread Watcher;

void MarkQuit(int) {
    const int Saved = errno;
    [[maybe_unused]] const ssize_t Written = write(Pipe[1], &QuitMark, 1);
    errno = Saved;
}

void Watch() {
    for (;;) {
        char Mark = StopMark;
        const ssize_t Read = read(Pipe[0], &Mark, 1);
        if (Read < 0 && errno == EINTR) continue;
        if (Read <= 0 || Mark == StopMark) return;
        SDL_Event Quit{};
        Quit.type = SDL_QUIT;
        SDL_PushEvent(&Quit);
    }
}

} // namespace

void CatchQuitSignals() {
    if (Pipe[0] >= 0 || pipe2(Pipe, O_CLOEXEC) != 0) return;
    // A handler never blocks, should signals fill the pipe.
    fcntl(Pipe[1], F_SETFL, fcntl(Pipe[1], F_GETFL) | O_NONBLOCK);
    Watcher = std::thread(Watch);
    for (int Sig : QuitSignals) {
        struct sigaction Old {};
        if (sigaction(Sig, nullptr, &Old) != 0 || Old.sa_handler != SIG_DFL) continue;
        struct sigaction Act {};
        Act.sa_handler = MarkQuit;
        Act.sa_flags = SA_RESTART;
        sigemptyset(&Act.sa_mask);
        sigaction(Sig, &Act, nullptr);
    }
}

void ReleaseQuitSignals() {
    if (Pipe[0] < 0) return;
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
}
