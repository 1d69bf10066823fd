#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>

class TMemManager;

// The pooled allocator as installed: the manager created at the first request,
// one lock taken once the program runs more than one thread, and the shutdown
// that gives the manager back when nothing is allocated any more. After that
// every call goes straight to the operating-system layer.
class TPoolMemory {
public:
    enum TState : uint8_t { psInstalled, psCreated, psShuttingDown, psReleased };

    constexpr TPoolMemory() = default;

    void* GetMem(size_t Size);
    // 0 on success, 1 for an address that is no live block.
    int FreeMem(void* P);
    // Null leaves the old block untouched. A block is never grown in place.
    void* ReallocMem(void* P, size_t Size);
    void Shutdown();

    TState State() const { return FState; }
    // The manager's running sum of handed-out rounded sizes; 0 once released.
    uint64_t MemAllocated() const;

private:
    void Release();
    size_t UsableSize(const void* P) const;

    TMemManager* FManager = nullptr;
    TState FState = psInstalled;
    mutable std::mutex FLock;
};

// The program's one allocator, behind the global allocation functions of the game.
void* PoolGetMem(size_t Size);
int PoolFreeMem(void* P);
void* PoolReallocMem(void* P, size_t Size);
void PoolShutdown();
uint64_t PoolMemAllocated();
