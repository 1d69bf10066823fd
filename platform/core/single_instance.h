#pragma once
#include <chrono>
#include <string>
#include <vector>

// A name held by one process at a time, in place of a named mutex: a lock file
// named after it, opened close-on-exec and locked with flock for the life of the
// object. The file lies in $XDG_RUNTIME_DIR, or, where that folder is not set or
// cannot take it, in the system's temp folder under a name of this user; a lock
// file that is a link, not a plain file, or not this user's own is never used.
// Given the lock file of a folder, the holder locks that file too (taken first), and
// the folder itself where its file system locks one, so that two runs on one folder
// exclude each other whatever their environments say; where neither can be locked
// there is no lock at all.
//
// A holder that is ending says so (Ending); a run that starts then waits for the
// locks a few seconds at most instead of giving up at once.
class TSingleInstance {
public:
    explicit TSingleInstance(const std::string& Name, const std::string& FolderLock = "");
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // This object holds the name.
    bool Acquired() const { return Fd >= 0; }
    // Another process holds the name or the folder's lock.
    bool HeldElsewhere() const { return Elsewhere; }
    // Why no lock file could be taken, when neither of the above: each place tried and its reason.
    const std::string& Error() const { return Why; }
    // The locks are still held, but a run that starts from now on waits for Release.
    void Ending();
    // Gives the locks up before the object ends.
    void Release();
    // Some TSingleInstance of this process holds its lock: no other run of this
    // program is going on.
    static bool HeldByThisProcess();
    // The lock files of a name in the order they are tried.
    static std::vector<std::string> LockPaths(const std::string& Name);

private:
    // Locks the lock file FolderLock and its folder; false when another process holds
    // them, or when neither can be locked (Why says why).
    bool LockFolder(const std::string& FolderLock, std::chrono::steady_clock::time_point Until);

    int Fd = -1;
    // The lock file in the folder, and the folder itself where its file system locks one.
    int FolderFileFd = -1;
    int FolderFd = -1;
    bool Elsewhere = false;
    std::string Why;
};
