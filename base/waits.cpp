/*
 * Waits that end either when a timer expires or on player input read from FlagBoard. Each loop
 * blocks in WaitAndHandleMessages up to the next deadline, then reads the flags the handled
 * messages left behind. flConfirm is cleared first so an old confirm does not end the wait, though
 * PollKeys sets it again while Return or Z is held.
 */
#include "base/waits.h"
#include "base/flags.h"
#include "base/timers.h"

namespace {
constexpr int32_t ReleaseLimitMs = 5000;
}

bool WaitTimerOrInput(int32_t Slot, bool AnyKey) {
    if (Slot < 0 || Slot >= int32_t(Timers.size())) return false;
    TFlag& F = *FlagBoard;
    // An idle slot pumps once and returns false without waiting.
    if (!Timers[size_t(Slot)].Busy) {
        HandleMessages();
        Timers[size_t(Slot)].Busy = 0;
        return false;
    }
    F.Put(flConfirm, false);
    const int32_t Finish = Timers[size_t(Slot)].Finish;
    bool Result;
    // AnyKey makes a key press end the wait as well as the left button.
    if (AnyKey) {
        do {
            WaitAndHandleMessages(MsUntil(Finish));
        } while (TimerRunning(Slot) && !F.Get(flMouseLeft) && !F.Get(flAnyKey));
        // Confirm counts in the result although it does not end the loop on its own.
        Result = F.Get(flMouseLeft) || F.Get(flConfirm) || F.Get(flAnyKey);
    } else {
        do {
            WaitAndHandleMessages(MsUntil(Finish));
        } while (TimerRunning(Slot) && !F.Get(flMouseLeft));
        Result = F.Get(flMouseLeft) || F.Get(flConfirm);
    }
    Timers[size_t(Slot)].Busy = 0;
    return Result;
}

bool DelayOrInput(int32_t Ms) {
    TFlag& F = *FlagBoard;
    F.Put(flConfirm, false);
    // A zero or negative Ms waits with no limit and always returns true.
    if (Ms < 1) {
        WaitForInput(false);
        return true;
    }
    const int32_t Slot = StartTimer(Ms);
    HandleMessages();
    // With a slot of -1, TimerRunning is false, so the loop never runs and the flags after one
    // pump decide.
    while (TimerRunning(Slot) && !F.Get(flConfirm) && !F.Get(flAnyKey))
        WaitAndHandleMessages(MsUntil(Timers[size_t(Slot)].Finish));
    const bool Result = F.Get(flConfirm) || F.Get(flAnyKey);
    StopTimer(Slot);
    return Result;
}

bool WaitForInput(bool CancelByRight) {
    TFlag& F = *FlagBoard;
    F.Put(flConfirm, false);
    HandleMessages();
    while (!F.Get(flConfirm) && !F.Get(flAnyKey)) {
        WaitAndHandleMessages(-1);
        // A right button press returns true. A confirm or key press ends the loop with false.
        if (CancelByRight && F.Get(flMouseRight)) return true;
    }
    return false;
}

// Blocks between passes instead of handling messages in a busy loop.
int32_t WaitRelease(bool Left, bool Right, bool AnyKey) {
    TFlag& F = *FlagBoard;
    const int32_t Start = TickNow();
    // The single 5000 ms limit is shared across the chosen flags, which are waited for in order.
    const int32_t Limit = TickAdd(Start, ReleaseLimitMs);
    HandleMessages();
    const struct {
        bool Chosen;
        int32_t Flag;
    } Order[] = {{Left, flMouseLeft}, {Right, flMouseRight}, {AnyKey, flAnyKey}};
    for (const auto& Item : Order) {
        if (!Item.Chosen) continue;
        while (F.Get(Item.Flag)) {
            // Past the limit, the flag is forced off and the time is returned, so the remaining
            // chosen flags are not waited for.
            if (TickDiff(TickNow(), Limit) > 0) {
                SleepOne();
                F.Put(Item.Flag, false);
                return TickDiff(TickNow(), Start);
            }
            WaitAndHandleMessages(MsUntil(TickAdd(Limit, 1)));
        }
    }
    return TickDiff(TickNow(), Start);
}
