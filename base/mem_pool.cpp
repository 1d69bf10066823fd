/*
 * Keeps the chunks of one block size in two rings. Allocations come from the tail of Available,
 * and a new chunk is made only when Available is empty. Chunks that are full or larger than the
 * current target move to Retired. A chunk is destroyed as soon as its last block is freed.
 * ChunkCount, InUse, TotalBlocks and FreeBlocks mirror the chunks' own counts.
 */
#include "base/mem_pool.h"
#include <algorithm>

TFixedSizePool::TFixedSizePool(uint32_t ABlockSize)
    : BlockSize(ABlockSize), MaxChunkBlocks(std::min<uint32_t>(65536 / ABlockSize, 20))
{
    ComputeNextChunkBlocks();
}

TFixedSizePool::~TFixedSizePool()
{
    // Destroys every chunk, including chunks whose blocks are still in use.
    while (!Available.Alone())
        DestroyChunk(Available.Next);
    while (!Retired.Alone())
        DestroyChunk(Retired.Next);
}

void TFixedSizePool::ComputeNextChunkBlocks()
{
    // Blocks of 64 bytes or less always get 200 per chunk. Larger ones get a quarter of InUse,
    // clamped: 40 in use gives 10, and 4 in use gives 1, raised to 3.
    NextChunkBlocks = BlockSize <= 64 ? 200 : std::clamp<uint32_t>((InUse * 2) >> 3, 3, MaxChunkBlocks);
}

void* TFixedSizePool::Alloc()
{
    void* Block;
    if (Available.Alone()) {
        TChunk* Chunk = TChunk::Create(BlockSize, NextChunkBlocks);
        if (!Chunk)
            return nullptr;
        ++ChunkCount;
        TotalBlocks += Chunk->Capacity;
        FreeBlocks += Chunk->Capacity;
        Block = Chunk->AllocBlock();
        // Inserted after the empty head, the chunk is also Available.Prev, so it serves the next
        // allocations.
        Chunk->InsertAfter(&Available);
    } else {
        TChunk* Chunk = Available.Prev;
        Block = Chunk->AllocBlock();
        // For example, a 20-block chunk moves to Retired once the target has dropped to 5, even
        // when it still has free blocks.
        if (Chunk->FreeCount == 0 || Chunk->Capacity > NextChunkBlocks) {
            Chunk->Unlink();
            Chunk->InsertAfter(Retired.Prev);
            Chunk->Full = true;
        }
    }
    ++InUse;
    --FreeBlocks;
    ComputeNextChunkBlocks();
    return Block;
}

void TFixedSizePool::Free(void* Block)
{
    TChunk* Chunk = TChunk::OfBlock(Block);
    Chunk->FreeBlock(Block);
    --InUse;
    ++FreeBlocks;
    // An empty chunk is freed at once, in either ring.
    if (Chunk->InUse == 0) {
        DestroyChunk(Chunk);
    } else if (Chunk->Full) {
        // The chunk comes back only when more than a tenth of it is free and it is not oversized.
        // It goes after the tail if the tail is less busy, so it becomes the new tail; otherwise
        // it goes just before the tail.
        if (Chunk->FreeCount > Chunk->ReuseThreshold && Chunk->Capacity <= NextChunkBlocks) {
            Chunk->Full = false;
            Chunk->Unlink();
            if (Available.Alone()) {
                Chunk->InsertAfter(&Available);
            } else {
                TChunk* Last = Available.Prev;
                Chunk->InsertAfter(Last->InUse < Chunk->InUse ? Last : Last->Prev);
            }
        }
    } else if (Chunk->InUse > Available.Prev->InUse) {
        Chunk->Unlink();
        Chunk->InsertAfter(Available.Prev);
    }
    ComputeNextChunkBlocks();
}

void TFixedSizePool::DestroyChunk(TChunk* Chunk)
{
    --ChunkCount;
    TotalBlocks -= Chunk->Capacity;
    FreeBlocks -= Chunk->FreeCount;
    InUse -= Chunk->InUse;
    // delete runs ~TChunk, which unlinks the chunk from its ring.
    delete Chunk;
}
