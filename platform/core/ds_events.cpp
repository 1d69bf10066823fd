/*
 * Keeps up to 32 auto-reset events as bits of one mask guarded by a mutex; Signal sets a bit and
 * wakes every waiter, and WaitAny takes the lowest set bit.
 */
#include "platform/core/ds_events.h"

#include <bit>
#include <chrono>

void TDSEvents::Signal(int32_t Index)
{
    // The mask has 32 bits, so higher indices are ignored.
    if (Index < 0 || Index >= FCount || Index >= 32)
        return;
    {
        std::lock_guard Guard(FLock);
        FSignalled |= 1u << Index;
    }
    FChanged.notify_all();
}

int32_t TDSEvents::WaitAny(int32_t TimeoutMs)
{
    std::unique_lock Guard(FLock);
    if (!FChanged.wait_for(Guard, std::chrono::milliseconds(TimeoutMs), [this] { return FSignalled != 0; }))
        return -1;
    int32_t Index = std::countr_zero(FSignalled);
    FSignalled &= ~(1u << Index);
    return Index;
}
