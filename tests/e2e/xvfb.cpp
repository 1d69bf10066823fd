#include "tests/e2e/xvfb.h"
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
pid_t Spawn(const std::vector<std::string>& Args, posix_spawn_file_actions_t* Actions) {
    std::vector<char*> Argv;
    for (const std::string& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
    Argv.push_back(nullptr);
    pid_t Pid = -1;
    if (posix_spawnp(&Pid, Argv[0], Actions, nullptr, Argv.data(), environ) != 0) return -1;
    return Pid;
}
}

TXvfb::TXvfb() {
    int Pipe[2];
    if (pipe(Pipe) != 0) {
        Error = "pipe failed";
        return;
    }
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
    Pid = Spawn({"Xvfb", "-displayfd", std::to_string(Pipe[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                &Actions);
    posix_spawn_file_actions_destroy(&Actions);
    close(Pipe[1]);
    if (Pid <= 0) {
        Error = "cannot start Xvfb";
        close(Pipe[0]);
        return;
    }
    std::string Number;
    pollfd P{Pipe[0], POLLIN, 0};
    char C;
    while (poll(&P, 1, 20000) > 0 && read(Pipe[0], &C, 1) == 1 && C != '\n') Number.push_back(C);
    close(Pipe[0]);
    if (Number.empty()) {
        Error = "Xvfb reported no display";
        return;
    }
    Display = ":" + Number;
    setenv("DISPLAY", Display.c_str(), 1);
}

TXvfb::~TXvfb() {
    if (Pid <= 0) return;
    kill(Pid, SIGTERM);
    int Status;
    while (waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
    }
    unsetenv("DISPLAY");
}

int RunProgram(const std::vector<std::string>& Args, rusage* Usage) {
    const pid_t Pid = Spawn(Args, nullptr);
    if (Pid <= 0) return -1;
    int Status = 0;
    rusage Ignored;
    while (wait4(Pid, &Status, 0, Usage ? Usage : &Ignored) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}
