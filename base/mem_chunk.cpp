/*
 * Gives the allocator's classes operator new and delete backed by OSAlloc. It also builds each
 * chunk as a single operating-system block: the chunk header first, then its blocks.
 */
#include "base/mem_chunk.h"
#include <algorithm>
#include "base/mem_os.h"

void* TClassUseOSMemory::operator new(size_t Size) noexcept { return OSAlloc(Size); }

void* TClassUseOSMemory::operator new(size_t Size, size_t Extra) noexcept
{
    // The test is written as Extra > OSMaxRequest - Size so that Size + Extra cannot wrap; too
    // large a request gives null.
    return Extra > OSMaxRequest - Size ? nullptr : OSAlloc(Size + Extra);
}

void TClassUseOSMemory::operator delete(void* P) noexcept { OSFree(P); }

void TClassUseOSMemory::operator delete(void* P, size_t) noexcept { OSFree(P); }

// A ring head: it links to itself and owns no blocks.
TChunk::TChunk() : Next(this), Prev(this) {}

TChunk::TChunk(uint32_t ABlockSize, uint32_t ACapacity)
    : Next(this),
      Prev(this),
      BlockSize(uint16_t(ABlockSize)),
      Capacity(ACapacity),
      ReuseThreshold(std::max<uint32_t>(ACapacity / 10, 1)),
      FreeCount(ACapacity),
      Bump(reinterpret_cast<char*>(this) + ChunkMemoryOffset),
      Memory(Bump)
{
}

TChunk::~TChunk() { Unlink(); }

TChunk* TChunk::Create(uint32_t BlockSize, uint32_t Capacity)
{
    // The extra bytes put the first block at this + ChunkMemoryOffset; 200 blocks of 32 bytes add
    // 6400 bytes after that offset.
    return new (ChunkMemoryOffset - sizeof(TChunk) + size_t(Capacity) * BlockSize) TChunk(BlockSize, Capacity);
}
