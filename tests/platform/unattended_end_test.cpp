// The ways a program ends that nobody watches, each run in a child process of its own:
// the ending signals' watcher (a second signal, a game that does not end, exit()), and
// files that could make a read wait for ever.
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include "platform/core/shared_library.h"
#include "platform/sdl/quit_signals.h"

namespace {

using TClock = std::chrono::steady_clock;

struct TChildEnd {
    bool Ended = false;  // within the time given
    int Status = -1;     // the exit status, or -1 when a signal ended it
    int Signal = 0;      // the signal that ended it
    TClock::duration After{};
    std::string Stderr;
};

// Runs Body in a child process that ends with status 0 after it (unless Body ends it),
// its stderr kept; waits up to Seconds, then kills it.
TChildEnd RunChild(const std::function<void()>& Body, int Seconds) {
    const std::string ErrFile = std::filesystem::temp_directory_path() /
                                ("mirvo-child-" + std::to_string(getpid()) + ".err");
    TChildEnd End;
    const TClock::time_point Start = TClock::now();
    const pid_t Pid = fork();
    if (Pid == 0) {
        const int Err = open(ErrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(Err, 2);
        for (int Sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) signal(Sig, SIG_DFL);
        Body();
        _exit(0);
    }
    int Status = 0;
    while (TClock::now() - Start < std::chrono::seconds(Seconds)) {
        if (waitpid(Pid, &Status, WNOHANG) == Pid) {
            End.Ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    End.After = TClock::now() - Start;
    if (!End.Ended) {
        kill(Pid, SIGKILL);
        waitpid(Pid, &Status, 0);
    }
    End.Status = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    End.Signal = WIFSIGNALED(Status) ? WTERMSIG(Status) : 0;
    std::FILE* F = std::fopen(ErrFile.c_str(), "r");
    for (int C; F && (C = std::fgetc(F)) != EOF;) End.Stderr += char(C);
    if (F) std::fclose(F);
    std::filesystem::remove(ErrFile);
    return End;
}

bool Says(const TChildEnd& End, const std::string& Text) { return End.Stderr.find(Text) != std::string::npos; }

// A game that does not take the quit event of an ending signal gets its grace, then
// ends at once; a second signal ends it without waiting; status 1 both ways. A game
// that took the event ends on its own, however long that takes.
TEST(QuitSignals, AGameThatDoesNotAnswerASignalIsEndedAtOnce) {
    using std::chrono::milliseconds;
    const struct {
        const char* What;
        int Signals;
        bool Heard;
        int Status;
        const char* Told;
    } Cases[] = {{"one signal", 1, false, 1, "did not answer an ending signal"},
                 {"two signals", 2, false, 1, "a second ending signal"},
                 {"one signal, taken", 1, true, 0, ""}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        const TChildEnd End = RunChild(
            [&] {
                TQuitSignals Signals;
                for (int N = 0; N < C.Signals; ++N) {
                    kill(getpid(), SIGTERM);
                    std::this_thread::sleep_for(milliseconds(100));
                }
                if (!C.Heard) std::this_thread::sleep_for(std::chrono::seconds(30));
                TQuitSignals::Heard();
                std::this_thread::sleep_for(milliseconds(TQuitSignals::EndGraceMs + 1000));
                std::exit(0);
            },
            20);
        ASSERT_TRUE(End.Ended) << "the signals did not end it";
        EXPECT_EQ(End.Status, C.Status) << End.Stderr;
        EXPECT_TRUE(Says(End, C.Told)) << End.Stderr;
        if (C.Signals == 2) {
            EXPECT_LT(End.After, milliseconds(TQuitSignals::EndGraceMs)) << "the second signal waited";
        } else {
            EXPECT_GE(End.After, milliseconds(TQuitSignals::EndGraceMs)) << "no grace was given";
        }
    }
}

// exit() while the signals are caught (Xlib's way out, or any library's) stops the
// watcher before the exit handlers registered earlier run: the signals have their
// default action back there, and the program ends with its status, no std::terminate.
TEST(QuitSignals, ExitWhileTheSignalsAreCaughtStopsTheWatcher) {
    const TChildEnd End = RunChild(
        [] {
            std::atexit([] {
                struct sigaction Now {};
                sigaction(SIGTERM, nullptr, &Now);
                std::_Exit(Now.sa_handler == SIG_DFL ? 3 : 4);
            });
            [[maybe_unused]] auto* Owner = new TQuitSignals;
            std::exit(0);
        },
        10);
    ASSERT_TRUE(End.Ended);
    EXPECT_EQ(End.Signal, 0) << End.Stderr;
    EXPECT_EQ(End.Status, 3) << "the signals were still caught";
}

// A FIFO where a library is looked for is refused with its name, never waited on.
TEST(SharedLibrary, AFifoIsRefusedWithoutWaiting) {
    const std::string Fifo = std::filesystem::temp_directory_path() / ("mirvo-fifo-" + std::to_string(getpid()) + ".so");
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
    const TChildEnd End = RunChild(
        [&] {
            TSharedLibrary Lib;
            if (!Lib.Load(Fifo)) std::fprintf(stderr, "%s\n", Lib.Error().c_str());
        },
        10);
    std::filesystem::remove(Fifo);
    ASSERT_TRUE(End.Ended) << "the load waited on the FIFO";
    EXPECT_TRUE(Says(End, Fifo + ": is a FIFO (named pipe), not a plain file")) << End.Stderr;
}

}  // namespace
