#pragma once
#include "base/mem_chunk.h"

// All chunks of one block size. Allocations go to the busiest chunk of the
// pool, lightly used chunks drain and are given back as soon as they are empty,
// and oversized or nearly full chunks rest in the Retired ring until more than a
// tenth of their blocks are free again.
class TFixedSizePool : public TClassUseOSMemory {
public:
    explicit TFixedSizePool(uint32_t ABlockSize = 16);
    ~TFixedSizePool();

    // A block (its header included), or null when the system refuses a chunk.
    void* Alloc();
    void Free(void* Block);
    void ComputeNextChunkBlocks();

    uint32_t BlockSize;
    uint32_t ChunkCount = 0;
    TChunk Available;
    TChunk Retired;
    uint32_t InUse = 0;
    uint32_t TotalBlocks = 0;
    uint32_t MaxChunkBlocks;
    uint32_t NextChunkBlocks = 0;
    uint32_t FreeBlocks = 0;

private:
    void DestroyChunk(TChunk* Chunk);
};
