#pragma once
#include "base/mem_os.h"
#include "base/mem_pool.h"

// Requests rounded to size classes of 16 bytes: pool i (1..1024) serves blocks
// of i x 16 bytes, its 8-byte header included; larger requests go straight to
// the operating-system layer.
class TMemManager : public TClassUseOSMemory {
public:
    static constexpr uint32_t PoolCount = 1024;
    static constexpr uint32_t LargestPooled = PoolCount * 16;
    // The largest request the manager takes; larger ones fail.
    static constexpr size_t MaxRequest = OSMaxRequest;

    TMemManager();
    ~TMemManager();
    TMemManager(const TMemManager&) = delete;
    TMemManager& operator=(const TMemManager&) = delete;

    // Null when the request is too large or the system refuses memory.
    void* Alloc(size_t Size);
    // False for an address that is no live block of this manager.
    bool Free(void* P);
    // The bytes the caller may use in a live block.
    static size_t UsableSize(const void* P);

    TFixedSizePool& Pool(uint32_t i) { return reinterpret_cast<TFixedSizePool*>(PoolSpace)[i - 1]; }

    // Sum of the rounded sizes of all blocks handed out.
    uint64_t MemAllocated = 0;

private:
    alignas(TFixedSizePool) unsigned char PoolSpace[PoolCount * sizeof(TFixedSizePool)];
};
