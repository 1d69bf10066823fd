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

// Opens the lock file Path, made with Mode if missing, when it is a plain file; a
// link is never followed. Why gets the reason when it is not.
int OpenLockFile(const std::string& Path, mode_t Mode, std::string& Why, struct stat& St)
{
    const int Fd = open(Path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, Mode);
    if (Fd < 0) {
        const int Code = errno;
        Why += Path + ": " + (Code == ELOOP ? "is a link" : std::strerror(Code)) + "\n";
        return -1;
    }
    if (fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode)) {
        Why += Path + ": is not a plain file\n";
        close(Fd);
        return -1;
    }
    return Fd;
}

// The lock file of a name, only when it is a file of this user with no other name:
// a file that someone else placed in a shared folder is refused.
int OpenOwnLockFile(const std::string& Path, std::string& Why)
{
    struct stat St;
    const int Fd = OpenLockFile(Path, 0600, Why, St);
    if (Fd >= 0 && (St.st_uid != geteuid() || St.st_nlink != 1)) {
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

// Locks File and keeps it in Held, or closes it: the code LockFile gives, a failure
// other than another holder told in Why with Path.
int Hold(int File, int& Held, const std::string& Path, TClock::time_point Until, std::string& Why)
{
    const int Code = LockFile(File, Until);
    if (Code == 0) {
        Held = File;
        return 0;
    }
    close(File);
    if (Code != EWOULDBLOCK)
        Why += Path + ": " + std::strerror(Code) + "\n";
    return Code;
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

// Both are tried: a file system that locks no folder (NFS, which locks only what is
// open for writing) still locks the file, and a folder where no file can be made
// still locks itself. Any user's lock file serves: every run on the folder meets there.
bool TSingleInstance::LockFolder(const std::string& FolderLock, TClock::time_point Until)
{
    struct stat St;
    const int File = OpenLockFile(FolderLock, 0666, Why, St);
    if (File >= 0 && Hold(File, FolderFileFd, FolderLock, Until, Why) == EWOULDBLOCK) {
        Elsewhere = true;
        return false;
    }
    const std::string Folder = FolderLock.substr(0, FolderLock.find_last_of('/') + 1);
    const int Dir = open(Folder.empty() ? "." : Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Dir < 0)
        Why += Folder + ": " + std::strerror(errno) + "\n";
    else if (Hold(Dir, FolderFd, Folder, Until, Why) == EWOULDBLOCK) {
        Elsewhere = true;
        return false;
    }
    if (FolderFileFd < 0 && FolderFd < 0)
        return false;
    Why.clear();
    return true;
}

TSingleInstance::TSingleInstance(const std::string& Name, const std::string& FolderLock)
{
    const TClock::time_point Until = TClock::now() + EndingWait;
    if (FolderLock.empty() || LockFolder(FolderLock, Until)) {
        for (const std::string& Path : LockPaths(Name)) {
            const int File = OpenOwnLockFile(Path, Why);
            if (File < 0)
                continue;
            const int Code = Hold(File, Fd, Path, Until, Why);
            if (Code == 0) {
                ++HeldLocks;
                Why.clear();
                return;
            }
            if (Code == EWOULDBLOCK) {
                Elsewhere = true;
                break;
            }
        }
    }
    if (Elsewhere)
        Why.clear();
    Release();
    if (!Why.empty() && Why.back() == '\n')
        Why.pop_back();
}

TSingleInstance::~TSingleInstance() { Release(); }

// In the reverse order of taking: a run that gets the folder finds the name shared.
// Where another run takes a lock while it changes, this one has given it up.
void TSingleInstance::Ending()
{
    for (int File : {Fd, FolderFd, FolderFileFd})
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
    for (int* Folder : {&FolderFd, &FolderFileFd})
        if (*Folder >= 0) {
            close(*Folder);
            *Folder = -1;
        }
}
