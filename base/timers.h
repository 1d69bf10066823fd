#pragma once
#include <array>
#include <cstdint>

struct TTimerSlot {
    uint8_t Busy = 0;
    int32_t Start = 0;
    int32_t Finish = 0;
};

// Slots 0..8 are handed out; slot 9 never is.
extern std::array<TTimerSlot, 10> Timers;
// Minimum timer period in ms, or -1 without a fine timer (then requests under 30 ms are not timed).
extern int32_t TimerPeriod;

// Milliseconds since the program started, as a 32-bit count that wraps round (negative
// from 2^31 ms on). Compare and subtract ticks only with TickDiff and TickAdd.
int32_t TickNow();
// Later - Earlier in wrapping arithmetic: right for ticks less than 2^31 ms apart.
int32_t TickDiff(int32_t Later, int32_t Earlier);
// Tick + Ms in wrapping arithmetic.
int32_t TickAdd(int32_t Tick, int32_t Ms);
// The application's pump (handle pending messages) and the 1 ms sleep.
void HandleMessages();
void SleepOne();
// One pass of a pumping wait: blocks until a message arrives or Ms passes (-1: no
// limit), then handles what came. It stands for a row of 1 ms sleeps each followed
// by the pump, without waking the process every millisecond.
void WaitAndHandleMessages(int32_t Ms);
// Milliseconds from now until Tick, at least 1.
int32_t MsUntil(int32_t Tick);

int32_t StartTimer(int32_t Ms);
bool TimerRunning(int32_t Slot);
bool WaitTimer(int32_t Slot, bool Pump);
bool StopTimer(int32_t Slot);
bool Delay(int32_t Ms, bool Pump);
