/*
 * Keeps ten timer slots that hold start and finish ticks in wrapping millisecond arithmetic.
 * StartTimer takes the first free slot among 0..8. TimerRunning and WaitTimer compare the current
 * tick with Finish through TickDiff and mark the slot free once it has passed. StopTimer frees a
 * slot without waiting.
 */
#include "base/timers.h"
#include <cstdio>
#include <cstdlib>
#include "platform/core/application.h"
#include "platform/core/platform.h"

std::array<TTimerSlot, 10> Timers{};
int32_t TimerPeriod = -1;

namespace {
constexpr int32_t HandedOut = 9;
bool ValidSlot(int32_t Slot) { return Slot >= 0 && Slot < int32_t(Timers.size()); }
}

int32_t TickNow() { return int32_t(uint32_t(Platform().Milliseconds())); }

// The difference stays right across the wrap. For example, Later 5 and Earlier -3 give 8.
int32_t TickDiff(int32_t Later, int32_t Earlier) { return int32_t(uint32_t(Later) - uint32_t(Earlier)); }

int32_t TickAdd(int32_t Tick, int32_t Ms) { return int32_t(uint32_t(Tick) + uint32_t(Ms)); }

void HandleMessages() { Application().ProcessMessages(); }

void SleepOne() { Application().Sleep(1); }

void WaitAndHandleMessages(int32_t Ms) {
    // A failed wait aborts the program.
    if (!Application().WaitMessage(Ms < 0 ? -1 : Ms)) {
        std::fputs("waiting for input that can never arrive\n", stderr);
        std::abort();
    }
    HandleMessages();
}

int32_t MsUntil(int32_t Tick) {
    const int32_t Left = TickDiff(Tick, TickNow());
    return Left < 1 ? 1 : Left;
}

int32_t StartTimer(int32_t Ms) {
    if (Ms < 0) Ms = 0;
    // A request shorter than the timer period, or shorter than 30 ms without one, becomes 0, so it
    // finishes at once. For example, with TimerPeriod -1, 20 ms becomes 0.
    if (TimerPeriod != -1 ? Ms < TimerPeriod : Ms < 30) Ms = 0;
    for (int32_t Slot = 0; Slot < HandedOut; ++Slot) {
        TTimerSlot& T = Timers[size_t(Slot)];
        if (T.Busy) continue;
        T.Busy = 1;
        T.Start = TickNow();
        T.Finish = TickAdd(T.Start, Ms);
        return Slot;
    }
    // All nine slots are busy. Every other function treats -1 as invalid and returns false.
    return -1;
}

bool TimerRunning(int32_t Slot) {
    if (!ValidSlot(Slot)) return false;
    TTimerSlot& T = Timers[size_t(Slot)];
    if (T.Busy && TickDiff(TickNow(), T.Finish) < 0) return true;
    // An expired timer frees its own slot at the first check after Finish.
    T.Busy = 0;
    return false;
}

bool WaitTimer(int32_t Slot, bool Pump) {
    if (Pump) HandleMessages();
    if (!ValidSlot(Slot) || !Timers[size_t(Slot)].Busy) return false;
    // The loop runs while the current tick is still at or before Finish, so it returns at least 1
    // ms after it. The target Finish+1 matches that.
    while (TickDiff(TickNow(), Timers[size_t(Slot)].Finish) <= 0) {
        const int32_t Left = MsUntil(TickAdd(Timers[size_t(Slot)].Finish, 1));
        if (Pump)
            WaitAndHandleMessages(Left);
        else
            Application().Sleep(uint32_t(Left));
    }
    Timers[size_t(Slot)].Busy = 0;
    return true;
}

bool StopTimer(int32_t Slot) {
    if (!ValidSlot(Slot) || !Timers[size_t(Slot)].Busy) return false;
    Timers[size_t(Slot)].Busy = 0;
    return true;
}

// A full slot table gives -1, so Delay returns false at once, after one pump when Pump is set.
bool Delay(int32_t Ms, bool Pump) { return WaitTimer(StartTimer(Ms), Pump); }
