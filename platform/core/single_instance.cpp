#include "platform/core/single_instance.h"
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
std::atomic<int> HeldLocks{0};
}

bool TSingleInstance::HeldByThisProcess() { return HeldLocks > 0; }

std::string TSingleInstance::LockPath(const std::string& Name) {
    std::string Safe;
    for (char C : Name) Safe.push_back(C == '/' || C == '\0' ? '_' : C);
    const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
    if (Runtime && *Runtime) return std::string(Runtime) + "/" + Safe + ".lock";
    return "/tmp/" + Safe + "-" + std::to_string(getuid()) + ".lock";
}

TSingleInstance::TSingleInstance(const std::string& Name) {
    Fd = open(LockPath(Name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (Fd < 0) return;
    while (flock(Fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        IsAcquired = errno != EWOULDBLOCK;
        close(Fd);
        Fd = -1;
        return;
    }
    ++HeldLocks;
}

TSingleInstance::~TSingleInstance() {
    if (Fd < 0) return;
    close(Fd);
    --HeldLocks;
}
