/*
 * One allocator for the whole program, with four states. In Installed it has no manager yet; the
 * first GetMem creates one. After Shutdown it is ShuttingDown until the last pooled byte is freed,
 * and then Released, when requests go straight to the operating-system layer. Each entry point
 * takes FLock only once the process has a second thread. ReallocMem always allocates a new block,
 * copies into it and frees the old one.
 */
#include "base/mem_pool_memory.h"
#include <algorithm>
#include <cstring>
#include <sys/single_threaded.h>
#include <type_traits>
#include "base/mem_manager.h"

namespace {

// The lock is taken only once the C library knows of a second thread; before
// that the one thread allocates without it.
class TLockWhenThreaded {
public:
    // The flag is read once, so the destructor unlocks exactly when the constructor locked, even
    // if a thread starts in between.
    explicit TLockWhenThreaded(std::mutex& ALock) : Lock(ALock), Locked(!__libc_single_threaded)
    {
        if (Locked)
            Lock.lock();
    }
    ~TLockWhenThreaded()
    {
        if (Locked)
            Lock.unlock();
    }
    TLockWhenThreaded(const TLockWhenThreaded&) = delete;
    TLockWhenThreaded& operator=(const TLockWhenThreaded&) = delete;

private:
    std::mutex& Lock;
    const bool Locked;
};

// Never destroyed: blocks may still be freed after every static destructor ran.
constinit TPoolMemory ProgramPool;
static_assert(std::is_trivially_destructible_v<TPoolMemory>);

}  // namespace

void* TPoolMemory::GetMem(size_t Size)
{
    TLockWhenThreaded Guard(FLock);
    if (FState == psInstalled) {
        // TMemManager's noexcept operator new gives null instead of throwing; the state stays
        // Installed, so the next call tries again.
        FManager = new TMemManager;
        if (!FManager)
            return nullptr;
        FState = psCreated;
    }
    // Blocks handed out from here on carry OS headers, which OSFree in FreeMem expects.
    if (FState == psReleased)
        return OSAlloc(Size);
    return FManager->Alloc(Size);
}

int TPoolMemory::FreeMem(void* P)
{
    // A null address counts as success.
    if (!P)
        return 0;
    TLockWhenThreaded Guard(FLock);
    bool Done;
    if (FState == psReleased) {
        Done = OSFree(P);
    } else if (FState == psInstalled) {
        // Nothing has been handed out yet, so every address is refused.
        Done = false;
    } else {
        Done = FManager->Free(P);
        // Freeing the last pooled byte during shutdown releases the manager.
        if (FState == psShuttingDown && FManager->MemAllocated == 0)
            Release();
    }
    // 0 means freed, 1 means refused.
    return Done ? 0 : 1;
}

void* TPoolMemory::ReallocMem(void* P, size_t Size)
{
    // When the new block cannot be had, P stays untouched; a null P makes this a plain GetMem.
    void* Q = GetMem(Size);
    if (!Q || !P)
        return Q;
    size_t Old;
    {
        TLockWhenThreaded Guard(FLock);
        Old = UsableSize(P);
    }
    // Copies the smaller size: a block with 24 usable bytes grown to 100 copies 24.
    std::memcpy(Q, P, std::min(Old, Size));
    FreeMem(P);
    return Q;
}

void TPoolMemory::Shutdown()
{
    TLockWhenThreaded Guard(FLock);
    if (FState == psInstalled) {
        // A shutdown before any allocation goes straight to Released.
        FState = psReleased;
    } else if (FState == psCreated) {
        FState = psShuttingDown;
        // With nothing outstanding, the manager is released at once.
        if (FManager->MemAllocated == 0)
            Release();
    }
}

uint64_t TPoolMemory::MemAllocated() const
{
    TLockWhenThreaded Guard(FLock);
    return FManager && FState != psReleased ? FManager->MemAllocated : 0;
}

void TPoolMemory::Release()
{
    delete FManager;
    FManager = nullptr;
    FState = psReleased;
}

size_t TPoolMemory::UsableSize(const void* P) const
{
    // Release happens only when nothing pooled is live, so after it every block is an OS block.
    return FState == psReleased ? OSBlockSize(P) : TMemManager::UsableSize(P);
}

void* PoolGetMem(size_t Size) { return ProgramPool.GetMem(Size); }

int PoolFreeMem(void* P) { return ProgramPool.FreeMem(P); }

void* PoolReallocMem(void* P, size_t Size) { return ProgramPool.ReallocMem(P, Size); }

void PoolShutdown() { ProgramPool.Shutdown(); }

uint64_t PoolMemAllocated() { return ProgramPool.MemAllocated(); }
