#include "platform/core/single_instance.h"
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;

// How long a run that starts waits for a holder that is ending, and how often it looks.
constexpr auto EndingWait = std::chrono::seconds(3);
constexpr auto EndingPoll = std::chrono::milliseconds(10);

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

int Flock(int Fd, int Operation)
{
    int Result;
    while ((Result = flock(Fd, Operation)) != 0 && errno == EINTR) {
    }
    return Result;
}

// Locks Fd for this process: 0, or the system's error. A holder that is ending keeps
// a shared lock only, which lets a shared one in: then the lock is tried again until
// Until. EWOULDBLOCK: another run holds it and goes on.
int LockFile(int Fd, TClock::time_point Until)
{
    for (;;) {
        if (Flock(Fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        if (errno != EWOULDBLOCK)
            return errno;
        if (Flock(Fd, LOCK_SH | LOCK_NB) != 0)
            return errno;
        Flock(Fd, LOCK_UN);
        if (TClock::now() >= Until)
            return EWOULDBLOCK;
        std::this_thread::sleep_for(EndingPoll);
    }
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

TSingleInstance::TSingleInstance(const std::string& Name, const std::string& Folder)
{
    const TClock::time_point Until = TClock::now() + EndingWait;
    if (!Folder.empty()) {
        // The folder itself is locked: nothing is made in it that someone could plant.
        const int Dir = open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (Dir >= 0) {
            const int Code = LockFile(Dir, Until);
            if (Code == 0) {
                FolderFd = Dir;
            } else {
                close(Dir);
                if (Code == EWOULDBLOCK) {
                    Elsewhere = true;
                    return;
                }
                // A file system that locks no folder: the name's lock alone.
            }
        }
    }
    for (const std::string& Path : LockPaths(Name)) {
        const int File = OpenLockFile(Path, Why);
        if (File < 0)
            continue;
        const int Code = LockFile(File, Until);
        if (Code == 0) {
            Fd = File;
            ++HeldLocks;
            Why.clear();
            return;
        }
        close(File);
        if (Code == EWOULDBLOCK) {
            Elsewhere = true;
            Why.clear();
            Release();
            return;
        }
        Why += Path + ": " + std::strerror(Code) + "\n";
    }
    Release();
    if (!Why.empty() && Why.back() == '\n')
        Why.pop_back();
}

TSingleInstance::~TSingleInstance() { Release(); }

// In the reverse order of taking: a run that gets the folder finds the name shared.
// Where another run takes a lock while it changes, this one has given it up.
void TSingleInstance::Ending()
{
    for (int File : {Fd, FolderFd})
        if (File >= 0)
            Flock(File, LOCK_SH | LOCK_NB);
}

void TSingleInstance::Release()
{
    if (Fd >= 0) {
        close(Fd);
        Fd = -1;
        --HeldLocks;
    }
    if (FolderFd >= 0) {
        close(FolderFd);
        FolderFd = -1;
    }
}
