#include "base/timers.h"
#include <cstdio>
#include <cstdlib>
#include <limits>
#include "platform/core/application.h"
#include "platform/core/platform.h"

std::array<TTimerSlot, 10> Timers{};
int32_t TimerPeriod = -1;

namespace {
constexpr int32_t HandedOut = 9;
bool ValidSlot(int32_t Slot) { return Slot >= 0 && Slot < int32_t(Timers.size()); }
}

int32_t TickNow() {
    const uint64_t Ms = Platform().Milliseconds();
    constexpr uint64_t Max = uint64_t(std::numeric_limits<int32_t>::max());
    return int32_t(Ms < Max ? Ms : Max);
}

void HandleMessages() { Application().ProcessMessages(); }

void SleepOne() { Application().Sleep(1); }

void WaitAndHandleMessages(int32_t Ms) {
    if (!Application().WaitMessage(Ms < 0 ? -1 : Ms)) {
        std::fputs("waiting for input that can never arrive\n", stderr);
        std::abort();
    }
    HandleMessages();
}

int32_t MsUntil(int64_t Tick) {
    const int64_t Left = Tick - TickNow();
    return Left < 1 ? 1 : Left > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(Left);
}

int32_t StartTimer(int32_t Ms) {
    if (Ms < 0) Ms = 0;
    if (TimerPeriod != -1 ? Ms < TimerPeriod : Ms < 30) Ms = 0;
    for (int32_t Slot = 0; Slot < HandedOut; ++Slot) {
        TTimerSlot& T = Timers[size_t(Slot)];
        if (T.Busy) continue;
        const int32_t Now = TickNow();
        T.Busy = 1;
        T.Start = Now;
        // A finish past $7FFFFFFF ends at once.
        if (int64_t(Ms) < int64_t(std::numeric_limits<int32_t>::max()) - Now)
            T.Finish = Now + Ms;
        else
            T.Finish = std::numeric_limits<int32_t>::min() + 1;
        return Slot;
    }
    return -1;
}

bool TimerRunning(int32_t Slot) {
    if (!ValidSlot(Slot)) return false;
    TTimerSlot& T = Timers[size_t(Slot)];
    if (T.Busy && TickNow() < T.Finish) return true;
    T.Busy = 0;
    return false;
}

bool WaitTimer(int32_t Slot, bool Pump) {
    if (Pump) HandleMessages();
    if (!ValidSlot(Slot) || !Timers[size_t(Slot)].Busy) return false;
    while (TickNow() <= Timers[size_t(Slot)].Finish) {
        const int32_t Left = MsUntil(int64_t(Timers[size_t(Slot)].Finish) + 1);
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

bool Delay(int32_t Ms, bool Pump) { return WaitTimer(StartTimer(Ms), Pump); }
