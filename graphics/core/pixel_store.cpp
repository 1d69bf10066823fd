/*
 * Gives a TPixelStore zeroed bytes. Pictures with wide rows get spare room, so Start can move to a
 * page boundary plus the next of sixteen 256-byte slots, which a shared atomic counter hands out
 * in turn.
 */
#include "graphics/core/pixel_store.h"

#include <atomic>

namespace {

constexpr size_t Page = 4096, Spacing = 256, Slots = Page / Spacing;
std::atomic<size_t> NextSlot{0};

}  // namespace

void TPixelStore::Assign(size_t Size, size_t Stride) {
    Bytes = Size;
    if (Size == 0) {
        std::vector<uint8_t>().swap(Buffer);
        Start = nullptr;
        return;
    }
    const bool placed = Stride >= Spacing;
    // Page - 1 spare bytes reach the next page boundary, and 15 * 256 more cover the farthest
    // slot, so Size bytes always fit after the moved Start.
    Buffer.assign(Size + (placed ? Page - 1 + (Slots - 1) * Spacing : 0), 0);
    Start = Buffer.data();
    if (!placed) return;
    const auto at = reinterpret_cast<uintptr_t>(Start);
    const size_t pageStart = ((at + Page - 1) & ~uintptr_t(Page - 1)) - at;
    Start += pageStart + NextSlot.fetch_add(1, std::memory_order_relaxed) % Slots * Spacing;
}
