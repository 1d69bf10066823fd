/*
 * Reports milliseconds since a monotonic start stamp taken during static initialisation, and
 * sleeps on the same clock.
 */
#include "platform/core/monotonic_clock.h"
#include <cerrno>
#include <time.h>

namespace {
uint64_t NowNs() {
    timespec T{};
    clock_gettime(CLOCK_MONOTONIC, &T);
    return uint64_t(T.tv_sec) * 1000000000u + uint64_t(T.tv_nsec);
}

// Taken when the program's static objects are built, before main.
const uint64_t StartNs = NowNs();
}

uint64_t MillisecondsSinceStart() { return (NowNs() - StartNs) / 1000000u; }

void SleepMilliseconds(uint32_t Ms) {
    timespec Left{time_t(Ms / 1000), long(Ms % 1000) * 1000000L};
    // An interrupted nanosleep stores the time still left in Left, so each retry sleeps only for
    // the remainder.
    while (nanosleep(&Left, &Left) != 0 && errno == EINTR) {
    }
}
