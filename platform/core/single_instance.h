#pragma once
#include <string>

// A name held by one process at a time, in place of a named mutex: a lock file
// named after it in $XDG_RUNTIME_DIR (or /tmp), opened close-on-exec and locked
// with flock for the life of the object.
class TSingleInstance {
public:
    explicit TSingleInstance(const std::string& Name);
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // False only when another holder has the name; a lock file that cannot be
    // made at all does not stop the program.
    bool Acquired() const { return IsAcquired; }
    // The lock is really held (the lock file could be made and locked).
    bool Held() const { return Fd >= 0; }
    // Some TSingleInstance of this process holds its lock: no other run of this
    // program is going on.
    static bool HeldByThisProcess();
    // The lock file of a name.
    static std::string LockPath(const std::string& Name);

private:
    int Fd = -1;
    bool IsAcquired = true;
};
