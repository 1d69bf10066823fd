/*
 * Sends each request by its rounded size. Sizes up to LargestPooled go to the pool of that 16-byte
 * class, with the size written into word 1 of the block. Larger sizes go to OSAlloc, whose header
 * keeps the size word in the same place. Free and UsableSize tell the two kinds apart by reading
 * the word just before the address. MemAllocated sums the rounded sizes of the live blocks.
 */
#include "base/mem_manager.h"
#include <new>
#include "base/mem_os.h"

namespace {

// This is block word 1 for a pooled block and TOSHeader::SizeWord for an OS block.
uint32_t SizeWordOf(const void* P) { return static_cast<const uint32_t*>(P)[-1]; }

}  // namespace

TMemManager::TMemManager()
{
    // Pool(i) counts from 1; pool i is built in place with blocks of i x 16 bytes.
    for (uint32_t i = 1; i <= PoolCount; ++i)
        ::new (&Pool(i)) TFixedSizePool(i * 16);
}

TMemManager::~TMemManager()
{
    for (uint32_t i = 1; i <= PoolCount; ++i)
        Pool(i).~TFixedSizePool();
}

void* TMemManager::Alloc(size_t Size)
{
    if (Size > MaxRequest)
        return nullptr;
    // The header is added, then the size is rounded up to 16: a request of 20 gives 20 + 8 = 28,
    // rounded to 32, so it goes to pool 2. Requests of 0 and 8 both give 16.
    const size_t A = (Size + BlockHeaderSize + 15) & ~size_t(15);
    void* P;
    if (A <= LargestPooled) {
        void* Block = Pool(uint32_t(A / 16)).Alloc();
        if (!Block)
            return nullptr;
        BlockWord(Block, 1) = uint32_t(A);
        P = static_cast<char*>(Block) + BlockHeaderSize;
    } else {
        // OSAlloc records A as the block's size, so Free later takes off the same amount.
        P = OSAlloc(A);
        if (!P)
            return nullptr;
    }
    MemAllocated += A;
    return P;
}

bool TMemManager::Free(void* P)
{
    const uint32_t A = SizeWordOf(P);
    if (A > LargestPooled) {
        const size_t Large = OSBlockSize(P);
        if (!OSFree(P))
            return false;
        MemAllocated -= Large;
        return true;
    }
    void* Block = static_cast<char*>(P) - BlockHeaderSize;
    // A refused address has a size word that is not a positive multiple of 16, or a block word 0
    // of zero (the block is already free), or a chunk whose block size differs from the size word.
    if (A == 0 || A % 16 != 0 || BlockWord(Block, 0) == 0 || TChunk::OfBlock(Block)->BlockSize != A)
        return false;
    Pool(A / 16).Free(Block);
    MemAllocated -= A;
    return true;
}

size_t TMemManager::UsableSize(const void* P)
{
    const uint32_t A = SizeWordOf(P);
    // For a pooled block, usable bytes are the size less the header: 32 gives 24.
    return A > LargestPooled ? OSBlockSize(P) : A - BlockHeaderSize;
}
