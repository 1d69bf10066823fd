#pragma once
#include <cstdint>

// Milliseconds of the monotonic system clock since the program started.
uint64_t MillisecondsSinceStart();
// Sleeps on the system clock, resuming after a signal until the time has passed.
void SleepMilliseconds(uint32_t Ms);
