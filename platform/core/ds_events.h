#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

// A small set of auto-reset events, waited for together (any one of them).
class TDSEvents {
public:
    explicit TDSEvents(int32_t Count) : FCount(Count) {}
    int32_t Count() const { return FCount; }
    void Signal(int32_t Index);
    // Blocks until an event is signalled or TimeoutMs passes. Returns the lowest signalled
    // index and resets that event, or -1 on the time-out.
    int32_t WaitAny(int32_t TimeoutMs);

private:
    int32_t FCount;
    uint32_t FSignalled = 0;
    std::mutex FLock;
    std::condition_variable FChanged;
};
