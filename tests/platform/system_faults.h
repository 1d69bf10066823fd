#pragma once
#include <functional>

// Faults put into this test program's own calls of the system, where a test cannot
// make the system fail so. A hook runs while it is set; TScopedFaults clears them all.
namespace system_faults {

// Before rename(Old, New): an error number fails the call with it, 0 lets it run.
inline std::function<int(const char* Old, const char* New)> BeforeRename;
// Before flock(Fd, Operation): likewise.
inline std::function<int(int Fd, int Operation)> BeforeFlock;
// After a successful fsync(Fd).
inline std::function<void(int Fd)> AfterFsync;

struct TScopedFaults {
    TScopedFaults() = default;
    TScopedFaults(const TScopedFaults&) = delete;
    TScopedFaults& operator=(const TScopedFaults&) = delete;
    ~TScopedFaults()
    {
        BeforeRename = nullptr;
        BeforeFlock = nullptr;
        AfterFsync = nullptr;
    }
};

}  // namespace system_faults
