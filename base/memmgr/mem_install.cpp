/*
 * Replaces every global operator new and delete with the pooled allocator when
 * MIRVO_POOL_ALLOCATOR is set. Each throwing new calls PoolGetMem and, while it returns null, runs
 * the installed new handler and tries again, throwing std::bad_alloc once no handler is set. The
 * nothrow forms turn any exception into null. Every delete form goes to PoolFreeMem and aborts the
 * process on a nonzero result. A namespace-scope object calls PoolShutdown during static
 * destruction.
 */
#include "base/memmgr/mem_install.h"

#if MIRVO_POOL_ALLOCATOR

#include <cstdlib>
#include <new>
#include <unistd.h>
#include "base/mem_pool_memory.h"

namespace {

void* NewBlock(size_t Size)
{
    // The loop ends only with a block or an exception, so a handler that frees nothing keeps it
    // spinning.
    for (;;) {
        if (void* P = PoolGetMem(Size))
            return P;
        std::new_handler Handler = std::get_new_handler();
        if (!Handler)
            throw std::bad_alloc();
        Handler();
    }
}

void* NewBlockOrNull(size_t Size) noexcept
{
    try {
        return NewBlock(Size);
    } catch (...) {
        return nullptr;
    }
}

void DeleteBlock(void* P) noexcept
{
    if (PoolFreeMem(P) == 0)
        return;
    static const char Message[] = "mirvo: invalid pointer freed\n";
    // The message goes out through the raw write call, and its result is ignored because the
    // process aborts next.
    [[maybe_unused]] const ssize_t Written = write(STDERR_FILENO, Message, sizeof Message - 1);
    std::abort();
}

// Ends the manager once everything else has freed its memory.
struct TShutdownAtExit {
    // Runs during static destruction, in reverse order of construction among static objects.
    ~TShutdownAtExit() { PoolShutdown(); }
} ShutdownAtExit;

}  // namespace

void* operator new(size_t Size) { return NewBlock(Size); }
void* operator new[](size_t Size) { return NewBlock(Size); }
void* operator new(size_t Size, const std::nothrow_t&) noexcept { return NewBlockOrNull(Size); }
void* operator new[](size_t Size, const std::nothrow_t&) noexcept { return NewBlockOrNull(Size); }
void operator delete(void* P) noexcept { DeleteBlock(P); }
void operator delete[](void* P) noexcept { DeleteBlock(P); }
void operator delete(void* P, size_t) noexcept { DeleteBlock(P); }
void operator delete[](void* P, size_t) noexcept { DeleteBlock(P); }
void operator delete(void* P, const std::nothrow_t&) noexcept { DeleteBlock(P); }
void operator delete[](void* P, const std::nothrow_t&) noexcept { DeleteBlock(P); }

#endif
