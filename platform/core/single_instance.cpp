#include "platform/core/single_instance.h"
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int> HeldLocks{0};

// A variable of the environment, empty when it is not set.
std::string Environment(const char* Name)
{
    const char* Value = std::getenv(Name);
    return Value ? Value : "";
}

// Opens the lock file Path, made if missing, only when it is a plain file of this
// user with no other name: a file or link that someone else placed is refused.
int OpenLockFile(const std::string& Path, std::string& Why)
{
    const int Fd = open(Path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (Fd < 0) {
        const int Code = errno;
        Why += Path + ": " + (Code == ELOOP ? "is a link" : std::strerror(Code)) + "\n";
        return -1;
    }
    struct stat St;
    if (fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode) || St.st_uid != geteuid() || St.st_nlink != 1) {
        Why += Path + ": is not a lock file of this user\n";
        close(Fd);
        return -1;
    }
    return Fd;
}

}  // namespace

bool TSingleInstance::HeldByThisProcess() { return HeldLocks > 0; }

std::vector<std::string> TSingleInstance::LockPaths(const std::string& Name)
{
    std::string Safe;
    for (char C : Name)
        Safe.push_back(C == '/' || C == '\0' ? '_' : C);
    std::vector<std::string> Paths;
    const std::string Runtime = Environment("XDG_RUNTIME_DIR");
    if (!Runtime.empty())
        Paths.push_back(Runtime + "/" + Safe + ".lock");
    const std::string Temp = Environment("TMPDIR");
    Paths.push_back((Temp.empty() ? std::string("/tmp") : Temp) + "/" + Safe + "-" + std::to_string(geteuid()) +
                    ".lock");
    return Paths;
}

TSingleInstance::TSingleInstance(const std::string& Name)
{
    for (const std::string& Path : LockPaths(Name)) {
        const int File = OpenLockFile(Path, Why);
        if (File < 0)
            continue;
        int Locked;
        while ((Locked = flock(File, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (Locked == 0) {
            Fd = File;
            ++HeldLocks;
            Why.clear();
            return;
        }
        const int Code = errno;
        close(File);
        if (Code == EWOULDBLOCK) {
            Elsewhere = true;
            Why.clear();
            return;
        }
        Why += Path + ": " + std::strerror(Code) + "\n";
    }
    if (!Why.empty() && Why.back() == '\n')
        Why.pop_back();
}

TSingleInstance::~TSingleInstance()
{
    if (Fd < 0)
        return;
    close(Fd);
    --HeldLocks;
}
