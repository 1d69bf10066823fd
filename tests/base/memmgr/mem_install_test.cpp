/*
 * Checks that global new and delete go through the pools, by watching how PoolMemAllocated changes
 * around allocations. The fixture skips every test in builds where MIRVO_POOL_ALLOCATOR is zero.
 */
#include <gtest/gtest.h>
#include <array>
#include <new>
#include <string>
#include <thread>
#include <vector>
#include "base/mem_pool_memory.h"
#include "base/memmgr/mem_install.h"

namespace {

// Storing each pointer into a volatile variable is a side effect, so the allocation cannot be
// treated as dead.
void* volatile Sink;

// Keeps the compiler from leaving out an allocation it can see is unused.
void Keep(void* P) { Sink = P; }

}  // namespace

class MemInstall : public testing::Test {
protected:
    void SetUp() override
    {
        if (!MIRVO_POOL_ALLOCATOR)
            GTEST_SKIP() << "sanitizer builds keep their own allocator";
    }
};

TEST_F(MemInstall, NewAndDeleteGoThroughThePools)
{
    const uint64_t Before = PoolMemAllocated();
    auto* P = new std::array<char, 24>;
    Keep(P);
    // A 24-byte object counts as 32 bytes and comes back 16-byte aligned. 100000 bytes count as
    // 100016.
    EXPECT_EQ(PoolMemAllocated() - Before, 32u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(P) % 16, 0u);
    delete P;
    auto* Many = new std::array<char, 100000>;
    Keep(Many);
    EXPECT_EQ(PoolMemAllocated() - Before, 100016u);
    delete Many;
    EXPECT_EQ(PoolMemAllocated(), Before);
}

TEST_F(MemInstall, ARefusedRequestThrowsOrGivesNull)
{
    // Because Huge is volatile, its size is known only at run time. Plain new[] must throw
    // bad_alloc, and the nothrow form must return null.
    volatile size_t Huge = SIZE_MAX / 2;
    EXPECT_THROW(Keep(new char[Huge]), std::bad_alloc);
    char* Refused = new (std::nothrow) char[Huge];
    Keep(Refused);
    EXPECT_EQ(Refused, nullptr);
}

TEST_F(MemInstall, ThreadsAllocateUnderTheLock)
{
    const uint64_t Before = PoolMemAllocated();
    std::vector<std::thread> Threads;
    for (int t = 0; t < 4; ++t)
        Threads.emplace_back([t] {
            for (int i = 0; i < 2000; ++i) {
                std::vector<std::string> Words(size_t(i % 50), std::string(size_t(i % 40 + t), 'x'));
                Keep(Words.data());
            }
        });
    for (std::thread& T : Threads)
        T.join();
    // Clearing and shrinking the thread vector frees its buffer, which is also pool memory, so the
    // count can match Before.
    Threads.clear();
    Threads.shrink_to_fit();
    EXPECT_EQ(PoolMemAllocated(), Before);
}
