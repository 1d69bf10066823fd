// The pooled small-block allocator against the system allocator.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>
#include "base/mem_pool_memory.h"

namespace {

struct TSystem {
    void* Get(size_t Size) { return std::malloc(Size); }
    void Free(void* P) { std::free(P); }
};

struct TPooled {
    TPoolMemory Pool;
    void* Get(size_t Size) { return Pool.GetMem(Size); }
    void Free(void* P) { Pool.FreeMem(P); }
};

// One block at a time: the allocation and its release.
template <class TAllocator>
void Pair(benchmark::State& State)
{
    TAllocator A;
    const size_t Size = size_t(State.range(0));
    for (auto _ : State) {
        void* P = A.Get(Size);
        benchmark::DoNotOptimize(P);
        A.Free(P);
    }
}

// A thousand blocks of one size, released in a scattered order.
template <class TAllocator>
void Batch(benchmark::State& State)
{
    TAllocator A;
    const size_t Size = size_t(State.range(0));
    std::vector<void*> Blocks(1000);
    std::vector<size_t> Order(Blocks.size());
    std::iota(Order.begin(), Order.end(), size_t(0));
    std::shuffle(Order.begin(), Order.end(), std::mt19937(7));
    for (auto _ : State) {
        for (void*& P : Blocks)
            P = A.Get(Size);
        for (size_t i : Order)
            A.Free(Blocks[i]);
    }
    State.SetItemsProcessed(State.iterations() * int64_t(Blocks.size()));
}

// A live set of 4096 blocks of mixed small sizes, one replaced at a time.
template <class TAllocator>
void Churn(benchmark::State& State)
{
    TAllocator A;
    std::mt19937 Random(11);
    std::vector<void*> Live(4096);
    for (void*& P : Live)
        P = A.Get(Random() % 512);
    for (auto _ : State) {
        void*& P = Live[Random() % Live.size()];
        A.Free(P);
        P = A.Get(Random() % 512);
        benchmark::DoNotOptimize(P);
    }
    for (void* P : Live)
        A.Free(P);
}

}  // namespace

BENCHMARK(Pair<TSystem>)->Arg(16)->Arg(200)->Arg(4000)->Arg(100000);
BENCHMARK(Pair<TPooled>)->Arg(16)->Arg(200)->Arg(4000)->Arg(100000);
BENCHMARK(Batch<TSystem>)->Arg(24)->Arg(200)->Arg(4000);
BENCHMARK(Batch<TPooled>)->Arg(24)->Arg(200)->Arg(4000);
BENCHMARK(Churn<TSystem>);
BENCHMARK(Churn<TPooled>);
