#include "platform/core/spawn.h"
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

bool StartProgram(const std::string& Path, const std::vector<std::string>& Args) {
    std::vector<char*> Argv;
    Argv.push_back(const_cast<char*>(Path.c_str()));
    for (const std::string& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
    Argv.push_back(nullptr);
    pid_t Pid = -1;
    if (posix_spawn(&Pid, Path.c_str(), nullptr, nullptr, Argv.data(), environ) != 0) return false;
    // Nobody waits for the program; this collects its exit status so it leaves no zombie.
    std::thread([Pid] {
        int Status;
        while (waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
