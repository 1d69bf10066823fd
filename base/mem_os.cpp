/*
 * Wraps malloc and mmap behind a 16-byte header that holds the requested size and a tag for the
 * kind. OSFree uses the tag to refuse addresses that carry neither live tag, and to choose between
 * free and munmap.
 */
#include "base/mem_os.h"
#include <cstdlib>
#include <sys/mman.h>

namespace {

enum TOSKind : uint32_t { okFreed = 0, okHeap = 0x50414548, okPages = 0x45474150 };

// The last word stands where the pooled blocks keep their rounded size, so the
// manager can tell a large block by it.
struct alignas(16) TOSHeader {
    uint64_t Size;
    uint32_t Kind;
    // SizeWord fills the last 4 bytes of the header, right before the caller's address.
    uint32_t SizeWord;
};
static_assert(sizeof(TOSHeader) == 16);

TOSHeader* HeaderOf(const void* p)
{
    return reinterpret_cast<TOSHeader*>(static_cast<char*>(const_cast<void*>(p)) - sizeof(TOSHeader));
}

}  // namespace

void* OSAlloc(size_t n)
{
    if (n > OSMaxRequest)
        return nullptr;
    // Cannot overflow, since n is at most PTRDIFF_MAX - 4096.
    const size_t Total = n + sizeof(TOSHeader);
    void* Raw;
    uint32_t Kind;
    if (n < OSPagesFrom) {
        Raw = std::malloc(Total);
        Kind = okHeap;
    } else {
        Raw = mmap(nullptr, Total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (Raw == MAP_FAILED)
            Raw = nullptr;
        Kind = okPages;
    }
    if (!Raw)
        return nullptr;
    auto* H = static_cast<TOSHeader*>(Raw);
    H->Size = n;
    H->Kind = Kind;
    // Sizes above UINT32_MAX are stored as UINT32_MAX; that still reads as larger than any pooled
    // size. A request of 20000 stores 20000.
    H->SizeWord = n > UINT32_MAX ? UINT32_MAX : uint32_t(n);
    return H + 1;
}

bool OSFree(void* p)
{
    TOSHeader* H = HeaderOf(p);
    const uint32_t Kind = H->Kind;
    if (Kind != okHeap && Kind != okPages)
        return false;
    // The tag is cleared before the memory is released.
    H->Kind = okFreed;
    if (Kind == okHeap) {
        std::free(H);
        return true;
    }
    if (munmap(H, size_t(H->Size) + sizeof(TOSHeader)) == 0)
        return true;
    // munmap failed, so the block is still mapped; its tag is put back to keep it live.
    H->Kind = okPages;
    return false;
}

// The requested size, without the header.
size_t OSBlockSize(const void* p) { return size_t(HeaderOf(p)->Size); }

bool OSBlockInPages(const void* p) { return HeaderOf(p)->Kind == okPages; }
