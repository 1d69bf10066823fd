#pragma once
#include <cstddef>
#include <cstdint>

// The operating-system layer of the small-block memory manager. Every block it
// hands out is preceded by a 16-byte header holding the requested size, so the
// caller's address stays 16-byte aligned. Blocks below OSPagesFrom bytes come
// from malloc, larger ones are mapped as read-write pages.
constexpr size_t OSPagesFrom = 0xFFFC;

// The largest request the layer takes; larger ones fail like any refusal.
constexpr size_t OSMaxRequest = size_t(PTRDIFF_MAX) - 4096;

void* OSAlloc(size_t n);
// False for an address that is not a live block of this layer.
bool OSFree(void* p);

// The size n the block was asked for.
size_t OSBlockSize(const void* p);
bool OSBlockInPages(const void* p);
