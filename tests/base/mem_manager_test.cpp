/*
 * Tests TMemManager, which serves small requests from fixed-size pools and larger ones from the
 * system. A request plus an 8-byte header is rounded up to a multiple of 16. Class N is Pool(N),
 * with blocks of N*16 bytes carved from chunks that sit on an Available ring, or on a Retired ring
 * when full. A chunk is given back once none of its blocks is in use. The tests read pool
 * counters, chunk fields and the size word before each block to check rounding, alignment, large
 * and huge requests, double free, and when and in what order chunks return to use.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>
#include "base/mem_manager.h"
#include "base/mem_os.h"

namespace {

struct ManagerDeleter {
    void operator()(TMemManager* M) const { delete M; }
};

class MemManager : public testing::Test {
protected:
    std::unique_ptr<TMemManager, ManagerDeleter> Manager{new TMemManager};
    TMemManager& M = *Manager;

    // The 32-bit word just before a pool block holds its rounded size.
    uint32_t SizeWord(const void* P) { return static_cast<const uint32_t*>(P)[-1]; }
    // Steps back over the block header to the block's start, which TChunk::OfBlock maps to its
    // owning chunk.
    TChunk* ChunkOf(void* P) { return TChunk::OfBlock(static_cast<char*>(P) - BlockHeaderSize); }
};

bool InRing(const TChunk& Head, const TChunk* Chunk)
{
    // Each ring is circular with Head as a sentinel; the walk starts after Head and stops on
    // coming back to it, so Head never counts as a member.
    for (const TChunk* C = Head.Next; C != &Head; C = C->Next)
        if (C == Chunk)
            return true;
    return false;
}

}  // namespace

TEST_F(MemManager, RequestsAreRoundedToSixteenByteClassesWithAnEightByteHeader)
{
    const struct {
        size_t Size;
        uint32_t Rounded;
    } Cases[] = {{0, 16}, {1, 16}, {8, 16}, {9, 32}, {24, 32}, {25, 48}, {16376, 16384}};
    for (const auto& C : Cases) {
        void* P = M.Alloc(C.Size);
        ASSERT_NE(P, nullptr) << C.Size;
        EXPECT_EQ(SizeWord(P), C.Rounded) << C.Size;
        // The class index is the rounded size over 16, so 32 bytes is Pool(2).
        EXPECT_EQ(M.Pool(C.Rounded / 16).InUse, 1u) << C.Size;
        EXPECT_EQ(ChunkOf(P)->BlockSize, C.Rounded) << C.Size;
        EXPECT_EQ(TMemManager::UsableSize(P), C.Rounded - 8u) << C.Size;
        EXPECT_EQ(M.MemAllocated, C.Rounded) << C.Size;
        EXPECT_TRUE(M.Free(P));
        EXPECT_EQ(M.MemAllocated, 0u);
        // Freeing the only block gives its chunk back.
        EXPECT_EQ(M.Pool(C.Rounded / 16).ChunkCount, 0u);
    }
}

TEST_F(MemManager, LargeRequestsGoToTheSystemWithTheirRoundedSize)
{
    const struct {
        size_t Size;
        size_t Rounded;
        bool Pages;
    } Cases[] = {{16377, 16400, false}, {65508, 65520, false}, {65521, 65536, true}, {1 << 20, (1 << 20) + 16, true}};
    for (const auto& C : Cases) {
        char* P = static_cast<char*>(M.Alloc(C.Size));
        ASSERT_NE(P, nullptr) << C.Size;
        EXPECT_EQ(OSBlockSize(P), C.Rounded) << C.Size;
        EXPECT_EQ(OSBlockInPages(P), C.Pages) << C.Size;
        // For a system block the whole rounded size is usable, which the memset below relies on.
        EXPECT_EQ(TMemManager::UsableSize(P), C.Rounded) << C.Size;
        EXPECT_EQ(M.MemAllocated, C.Rounded);
        std::memset(P, 0x5A, C.Rounded);
        EXPECT_TRUE(M.Free(P));
        EXPECT_EQ(M.MemAllocated, 0u);
    }
    // No large request touched any pool.
    for (uint32_t i = 1; i <= TMemManager::PoolCount; ++i)
        ASSERT_EQ(M.Pool(i).ChunkCount, 0u) << i;
}

TEST_F(MemManager, EveryBlockIsAlignedForAnyType)
{
    std::vector<void*> Blocks;
    // Sizes run through every value up to 299 and then every 997th up to 70000, three times each,
    // spanning the pool classes and system blocks.
    for (size_t Size = 0; Size < 70000; Size += Size < 300 ? 1 : 997)
        for (int k = 0; k < 3; ++k) {
            void* P = M.Alloc(Size);
            ASSERT_NE(P, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(P) % alignof(std::max_align_t), 0u) << Size;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(P) % 16, 0u) << Size;
            std::memset(P, 0xA5, Size);
            Blocks.push_back(P);
        }
    for (void* P : Blocks)
        EXPECT_TRUE(M.Free(P));
    EXPECT_EQ(M.MemAllocated, 0u);
}

TEST_F(MemManager, HugeRequestsFailWithoutWrappingAround)
{
    // Sizes near SIZE_MAX are the ones that could wrap when the header and rounding are added, and
    // each must give null without changing the count.
    for (size_t Size : {SIZE_MAX, SIZE_MAX - 8, SIZE_MAX - 23, TMemManager::MaxRequest + 1})
        EXPECT_EQ(M.Alloc(Size), nullptr) << Size;
    EXPECT_EQ(M.MemAllocated, 0u);
}

TEST_F(MemManager, DoubleFreeIsRefusedAndLeavesThePoolAlone)
{
    // Keep holds the 48-byte class's chunk alive, so after P is freed its chunk stays and the
    // second Free meets a block that is already free.
    void* Keep = M.Alloc(40);
    void* P = M.Alloc(40);
    ASSERT_TRUE(M.Free(P));
    const TFixedSizePool& Pool = M.Pool(3);
    EXPECT_EQ(Pool.InUse, 1u);
    EXPECT_FALSE(M.Free(P));
    EXPECT_EQ(Pool.InUse, 1u);
    // Only Keep is counted, since 40 plus 8 rounds to 48.
    EXPECT_EQ(M.MemAllocated, 48u);
    void* A = M.Alloc(40);
    void* B = M.Alloc(40);
    // Had P gone onto the free list twice, the two allocations could have shared one block.
    EXPECT_NE(A, B);
    for (void* Q : {Keep, A, B})
        EXPECT_TRUE(M.Free(Q));

    void* Large = M.Alloc(100000);
    ASSERT_TRUE(M.Free(Large));
    EXPECT_EQ(M.MemAllocated, 0u);
}

TEST_F(MemManager, SmallClassesTakeChunksOfTwoHundredAndGiveThemBackWhenEmpty)
{
    TFixedSizePool& Pool = M.Pool(4);
    void* First = M.Alloc(50);
    EXPECT_EQ(Pool.ChunkCount, 1u);
    EXPECT_EQ(Pool.TotalBlocks, 200u);
    // The 64-byte class takes 200-block chunks, and the reuse threshold is a tenth of that.
    EXPECT_EQ(Pool.FreeBlocks, 199u);
    EXPECT_EQ(ChunkOf(First)->Capacity, 200u);
    EXPECT_EQ(ChunkOf(First)->ReuseThreshold, 20u);
    ASSERT_TRUE(M.Free(First));
    EXPECT_EQ(Pool.ChunkCount, 0u);
    EXPECT_EQ(Pool.TotalBlocks, 0u);
    EXPECT_EQ(Pool.FreeBlocks, 0u);
    // The emptied chunk was given back, leaving only the ring's sentinel.
    EXPECT_TRUE(Pool.Available.Alone());
}

TEST_F(MemManager, AFullChunkReturnsToUseOnlyWhenMoreThanATenthIsFree)
{
    TFixedSizePool& Pool = M.Pool(2);
    std::vector<void*> Blocks;
    for (int i = 0; i < 200; ++i)
        Blocks.push_back(M.Alloc(20));
    TChunk* First = ChunkOf(Blocks[0]);
    EXPECT_TRUE(First->Full);
    EXPECT_TRUE(InRing(Pool.Retired, First));
    void* Other = M.Alloc(20);
    TChunk* Second = ChunkOf(Other);
    EXPECT_NE(Second, First);
    EXPECT_EQ(Pool.ChunkCount, 2u);

    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(M.Free(Blocks[size_t(i)]));
    EXPECT_TRUE(First->Full) << "20 free blocks are not more than a tenth of 200";
    ASSERT_TRUE(M.Free(Blocks[20]));
    // After 21 frees, 21 blocks are free, which is above the threshold of 20, so First is back on
    // Available.
    EXPECT_FALSE(First->Full);
    EXPECT_TRUE(InRing(Pool.Available, First));
    EXPECT_EQ(Pool.Available.Prev, First) << "the busier chunk is allocated from";
    void* Next = M.Alloc(20);
    // Allocation draws from Available.Prev, which is now First with 179 in use against 1 in the
    // other chunk.
    EXPECT_EQ(ChunkOf(Next), First);

    ASSERT_TRUE(M.Free(Next));
    ASSERT_TRUE(M.Free(Other));
    // The second chunk emptied and was given back.
    EXPECT_EQ(Pool.ChunkCount, 1u);
    for (size_t i = 21; i < Blocks.size(); ++i)
        ASSERT_TRUE(M.Free(Blocks[i]));
    EXPECT_EQ(Pool.ChunkCount, 0u);
    EXPECT_EQ(Pool.InUse, 0u);
}

TEST_F(MemManager, AChunkBusierThanTheLastMovesBehindIt)
{
    // 8 plus 8 is 16 bytes, which is Pool(1); A fills with 200 blocks and B holds 190.
    TFixedSizePool& Pool = M.Pool(1);
    std::vector<void*> InA, InB;
    for (int i = 0; i < 200; ++i)
        InA.push_back(M.Alloc(8));
    for (int i = 0; i < 190; ++i)
        InB.push_back(M.Alloc(8));
    TChunk* A = ChunkOf(InA[0]);
    TChunk* B = ChunkOf(InB[0]);
    auto FreeLast = [&](std::vector<void*>& Blocks, int Count) {
        for (int i = 0; i < Count; ++i) {
            ASSERT_TRUE(M.Free(Blocks.back()));
            Blocks.pop_back();
        }
    };
    FreeLast(InA, 21);
    EXPECT_FALSE(A->Full);
    // A returns with 179 in use, fewer than B's 190, so B stays last.
    EXPECT_EQ(Pool.Available.Prev, B) << "the returning chunk is less busy: it goes before the last";
    EXPECT_EQ(Pool.Available.Prev->Prev, A);
    FreeLast(InA, 29);
    FreeLast(InB, 90);
    // A now has 150 in use and B 100, yet B is still last, because B's own frees did not reorder
    // the ring.
    EXPECT_EQ(Pool.Available.Prev, B);
    FreeLast(InA, 1);
    // A's next free leaves it with more blocks in use than B, so A moves behind B and becomes
    // last.
    EXPECT_EQ(Pool.Available.Prev, A) << "149 in use against 100";
    void* Next = M.Alloc(8);
    // Allocation takes the busier chunk.
    EXPECT_EQ(ChunkOf(Next), A);
    InA.push_back(Next);
    FreeLast(InA, int(InA.size()));
    FreeLast(InB, int(InB.size()));
    EXPECT_EQ(Pool.ChunkCount, 0u);
}

TEST_F(MemManager, AnOversizedChunkRestsUntilTheClassNeedsSuchChunksAgain)
{
    // 240 plus 8 rounds to 256.
    TFixedSizePool& Pool = M.Pool(16);  // 256-byte blocks, chunks of 3 to 20
    std::vector<void*> Blocks;
    for (int i = 0; i < 80; ++i)
        Blocks.push_back(M.Alloc(240));
    void* Last = Blocks.back();
    TChunk* Big = ChunkOf(Last);
    EXPECT_GT(Big->Capacity, 3u);
    // With 80 blocks in use, the size for new chunks has risen to its cap of 20.
    EXPECT_EQ(Pool.NextChunkBlocks, 20u);
    for (int i = 0; i < 79; ++i)
        ASSERT_TRUE(M.Free(Blocks[size_t(i)]));
    // With one block in use, the size for the next chunk falls back to 3.
    EXPECT_EQ(Pool.NextChunkBlocks, 3u);
    EXPECT_EQ(Pool.ChunkCount, 1u);
    void* Again = M.Alloc(240);
    // Big is the only chunk left, so it serves this request and is then retired even though it
    // still has free blocks.
    EXPECT_EQ(ChunkOf(Again), Big);
    EXPECT_TRUE(Big->Full) << "more blocks than the pool now wants per chunk";
    EXPECT_TRUE(InRing(Pool.Retired, Big));
    void* Fresh = M.Alloc(240);
    EXPECT_NE(ChunkOf(Fresh), Big);
    // Because Big is retired, a fresh chunk is made at the current size of 3.
    EXPECT_EQ(ChunkOf(Fresh)->Capacity, 3u);
    for (void* P : {Last, Again, Fresh})
        ASSERT_TRUE(M.Free(P));
    EXPECT_EQ(Pool.ChunkCount, 0u);
}

TEST(MemPool, NextChunkSizeFollowsTheBlocksInUse)
{
    // The 16- and 64-byte classes stay at 200 whatever InUse is. For 80-byte blocks the count is 3
    // up to 15 in use, 4 at 16, 10 at 40 and 20 at 1000. For 16384-byte blocks it goes from 3 at
    // none to 4 at 100, and 4096-byte blocks reach 16 at 1000.
    const struct {
        uint32_t BlockSize, InUse, Expected;
    } Cases[] = {{16, 0, 200},   {64, 5000, 200}, {80, 0, 3},      {80, 15, 3},   {80, 16, 4},
                 {80, 40, 10},   {80, 1000, 20},  {4096, 1000, 16}, {16384, 0, 3}, {16384, 100, 4}};
    for (const auto& C : Cases) {
        TFixedSizePool Pool(C.BlockSize);
        Pool.InUse = C.InUse;
        Pool.ComputeNextChunkBlocks();
        EXPECT_EQ(Pool.NextChunkBlocks, C.Expected) << C.BlockSize << " " << C.InUse;
        Pool.InUse = 0;
    }
}
