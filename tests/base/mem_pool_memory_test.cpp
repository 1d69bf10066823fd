/*
 * Checks the pool allocator TPoolMemory: the sizes MemAllocated counts, copying on reallocation,
 * the result of a double free, the states it passes through on shutdown, and use from several
 * threads. The helpers write a byte pattern chosen by a seed into each block and check it later. A
 * block that another allocation overwrote, or that a reallocation copied wrongly, then shows up as
 * a mismatch. Most tests end with Shutdown, which reaches psReleased only once no block is left.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <random>
#include <thread>
#include <vector>
#include "base/mem_os.h"
#include "base/mem_pool_memory.h"

namespace {

// Byte i gets Seed + 7*i, cut to 8 bits. For seed 3 that is 3, 10, 17, and so on. Since 7 is odd,
// the pattern does not repeat within 256 bytes, so a block copied to a shifted place does not
// match.
uint8_t PatternByte(size_t i, uint8_t Seed) { return uint8_t(Seed + i * 7); }

void Fill(void* P, size_t Size, uint8_t Seed)
{
    for (size_t i = 0; i < Size; ++i)
        static_cast<uint8_t*>(P)[i] = PatternByte(i, Seed);
}

// A zero-size check always succeeds, because the loop never runs.
bool Holds(const void* P, size_t Size, uint8_t Seed)
{
    for (size_t i = 0; i < Size; ++i)
        if (static_cast<const uint8_t*>(P)[i] != PatternByte(i, Seed))
            return false;
    return true;
}

// A refused request returns null without filling anything, so callers must test for null first.
void* Filled(TPoolMemory& Pool, size_t Size, uint8_t Seed)
{
    void* P = Pool.GetMem(Size);
    if (P)
        Fill(P, Size, Seed);
    return P;
}

}  // namespace

TEST(PoolMemory, ReallocKeepsTheOldUsableBytesThatFitAndNeverGrowsInPlace)
{
    TPoolMemory Pool;
    // Usable is what the test takes a From-byte request to hand out, and all of it is filled. For
    // example, 20 gives 24, 100 gives 104, 20000 gives 20016, 0 gives 8 and 9 gives 24.
    const struct {
        size_t From, Usable, To;
    } Cases[] = {{20, 24, 100}, {100, 104, 20}, {20000, 20016, 30000}, {30000, 30016, 100}, {0, 8, 8}, {9, 24, 9}};
    for (const auto& C : Cases) {
        void* P = Pool.GetMem(C.From);
        ASSERT_NE(P, nullptr);
        Fill(P, C.Usable, 3);
        void* Q = Pool.ReallocMem(P, C.To);
        ASSERT_NE(Q, nullptr);
        // Reallocation always moves the block, even when it shrinks (100 to 20) or keeps its size
        // (9 to 9).
        EXPECT_NE(Q, P);
        // Only the smaller of Usable and To must survive. 100 to 20 keeps 20 bytes, while 20 to
        // 100 keeps all 24 usable bytes, including the 4 past the request.
        EXPECT_TRUE(Holds(Q, std::min(C.Usable, C.To), 3)) << C.From << " -> " << C.To;
        EXPECT_EQ(Pool.FreeMem(Q), 0);
    }
    // Every case freed its block, so the count must be back to zero.
    EXPECT_EQ(Pool.MemAllocated(), 0u);
    Pool.Shutdown();
}

TEST(PoolMemory, AFailedReallocLeavesTheOldBlock)
{
    TPoolMemory Pool;
    void* P = Filled(Pool, 40, 9);
    // A request for SIZE_MAX cannot be met, so null comes back. The old block stays live, keeps
    // its bytes, and is still counted as 48 bytes for a 40-byte request.
    EXPECT_EQ(Pool.ReallocMem(P, SIZE_MAX), nullptr);
    EXPECT_TRUE(Holds(P, 40, 9));
    EXPECT_EQ(Pool.MemAllocated(), 48u);
    EXPECT_EQ(Pool.FreeMem(P), 0);
    Pool.Shutdown();
}

TEST(PoolMemory, FreeingNothingIsFineAndFreeingTwiceFails)
{
    TPoolMemory Pool;
    // Freeing null reports success (0). A second free of the same block reports 1.
    EXPECT_EQ(Pool.FreeMem(nullptr), 0);
    // Keep stays allocated throughout, so the pool still holds a live block when P is freed the
    // second time.
    void* Keep = Pool.GetMem(1);
    void* P = Pool.GetMem(1);
    EXPECT_EQ(Pool.FreeMem(P), 0);
    EXPECT_EQ(Pool.FreeMem(P), 1);
    EXPECT_EQ(Pool.FreeMem(Keep), 0);
    Pool.Shutdown();
}

TEST(PoolMemory, ShutdownWaitsForTheLastBlockThenEverythingGoesToTheSystem)
{
    TPoolMemory Pool;
    // A fresh pool is psInstalled and turns psCreated with its first allocation.
    EXPECT_EQ(Pool.State(), TPoolMemory::psInstalled);
    void* Small = Filled(Pool, 30, 1);
    void* Large = Filled(Pool, 100000, 2);
    EXPECT_EQ(Pool.State(), TPoolMemory::psCreated);
    Pool.Shutdown();
    // With blocks still live, Shutdown only reaches psShuttingDown, and new requests are still
    // served from the pool (Late).
    EXPECT_EQ(Pool.State(), TPoolMemory::psShuttingDown);
    void* Late = Filled(Pool, 30, 3);
    // Counted sizes: 30 bytes count as 48 and 100000 as 100016.
    EXPECT_EQ(Pool.MemAllocated(), 48u + 100016u + 48u);
    EXPECT_EQ(Pool.FreeMem(Small), 0);
    EXPECT_EQ(Pool.FreeMem(Late), 0);
    // The pool leaves psShuttingDown only when the last live block, Large, is freed. Its bytes
    // stay whole until then.
    EXPECT_EQ(Pool.State(), TPoolMemory::psShuttingDown);
    EXPECT_TRUE(Holds(Large, 100000, 2));
    EXPECT_EQ(Pool.FreeMem(Large), 0);
    EXPECT_EQ(Pool.State(), TPoolMemory::psReleased);

    // Once the pool is released, requests go straight to the system. Sizes are not rounded there,
    // and a 70000-byte reallocation lands in whole pages with the first 30 bytes copied.
    void* After = Filled(Pool, 30, 4);
    ASSERT_NE(After, nullptr);
    EXPECT_EQ(OSBlockSize(After), 30u) << "straight from the system, its size unrounded";
    void* Moved = Pool.ReallocMem(After, 70000);
    ASSERT_NE(Moved, nullptr);
    EXPECT_TRUE(Holds(Moved, 30, 4));
    EXPECT_TRUE(OSBlockInPages(Moved));
    EXPECT_EQ(Pool.FreeMem(Moved), 0);
    EXPECT_EQ(Pool.MemAllocated(), 0u);
}

TEST(PoolMemory, ShutdownWithNothingAllocatedReleasesAtOnce)
{
    // A pool whose allocations are all freed again, or that never allocated, goes straight to
    // psReleased on Shutdown. It can still allocate and free afterwards.
    TPoolMemory Created;
    Created.FreeMem(Created.GetMem(10));
    Created.Shutdown();
    EXPECT_EQ(Created.State(), TPoolMemory::psReleased);

    TPoolMemory Unused;
    Unused.Shutdown();
    EXPECT_EQ(Unused.State(), TPoolMemory::psReleased);
    void* P = Unused.GetMem(10);
    EXPECT_EQ(Unused.FreeMem(P), 0);
}

// Threads allocate, fill, check and free blocks of mixed sizes through one
// allocator; every block must keep its own bytes until it is freed.
TEST(PoolMemory, ThreadsShareTheAllocatorSafely)
{
    TPoolMemory Pool;
    constexpr int ThreadCount = 4;
    constexpr int Rounds = 20000;
    // Damaged counts pattern mismatches and failed frees. Refused counts null results. Both must
    // stay zero.
    std::atomic<int> Damaged{0}, Refused{0};
    auto Work = [&](int Id) {
        // Each thread gets a fixed seed of its own, so the threads follow different but repeatable
        // sequences.
        std::mt19937 Random(uint32_t(Id) * 7919u + 1u);
        struct TLive {
            void* P;
            size_t Size;
            uint8_t Seed;
        };
        std::vector<TLive> Live;
        for (int r = 0; r < Rounds; ++r) {
            const uint32_t Pick = Random();
            // Allocate on two picks in three while fewer than 64 blocks are live, and always when
            // none is live.
            if (Live.size() < 64 && (Pick % 3 != 0 || Live.empty())) {
                // One pick in 97 asks for a large block of 16384 to 86383 bytes. Otherwise the
                // size is below 2000 when Pick % 5 is 0 and below 100 otherwise, and a size of 0
                // is possible.
                const size_t Size = Pick % 97 == 0 ? 16384 + Random() % 70000 : Random() % (Pick % 5 == 0 ? 2000 : 100);
                const uint8_t Seed = uint8_t(Random());
                void* P = Filled(Pool, Size, Seed);
                if (!P) {
                    ++Refused;
                    continue;
                }
                Live.push_back({P, Size, Seed});
                continue;
            }
            const size_t At = Random() % Live.size();
            TLive& L = Live[At];
            if (!Holds(L.P, L.Size, L.Seed))
                ++Damaged;
            // One time in seven the block is reallocated to below 3000 bytes. The surviving prefix
            // is checked, then the whole new size is refilled so later checks cover all of it.
            if (Pick % 7 == 0) {
                const size_t NewSize = Random() % 3000;
                void* Q = Pool.ReallocMem(L.P, NewSize);
                if (!Q) {
                    ++Refused;
                    continue;
                }
                if (!Holds(Q, std::min(L.Size, NewSize), L.Seed))
                    ++Damaged;
                Fill(Q, NewSize, L.Seed);
                L = {Q, NewSize, L.Seed};
                continue;
            }
            if (Pool.FreeMem(L.P) != 0)
                ++Damaged;
            // The freed entry is overwritten by the last one before popping. When At is the last
            // entry, it is copied onto itself and then removed.
            L = Live.back();
            Live.pop_back();
        }
        // Blocks still live at the end are checked and freed, so the pool count can return to
        // zero.
        for (const TLive& L : Live) {
            if (!Holds(L.P, L.Size, L.Seed) || Pool.FreeMem(L.P) != 0)
                ++Damaged;
        }
    };
    std::vector<std::thread> Threads;
    for (int i = 0; i < ThreadCount; ++i)
        Threads.emplace_back(Work, i);
    for (std::thread& T : Threads)
        T.join();
    EXPECT_EQ(Damaged.load(), 0);
    EXPECT_EQ(Refused.load(), 0);
    EXPECT_EQ(Pool.MemAllocated(), 0u);
    Pool.Shutdown();
    EXPECT_EQ(Pool.State(), TPoolMemory::psReleased);
}
