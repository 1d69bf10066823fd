#pragma once
#include <cstdint>
#include <functional>

// A window timer: when its interval has passed, one tick becomes pending; a tick is
// delivered only by pumping messages, and at most one is pending at a time.
class TWindowTimer {
public:
    explicit TWindowTimer(uint32_t IntervalMs = 1000);
    ~TWindowTimer();
    TWindowTimer(const TWindowTimer&) = delete;
    TWindowTimer& operator=(const TWindowTimer&) = delete;

    std::function<void()> OnTimer;

    bool Enabled() const { return IsEnabled; }
    // Switching it on (again) starts the interval anew; switching it off drops a pending tick.
    void SetEnabled(bool Value);
    uint32_t Interval() const { return IntervalMs; }
    void SetInterval(uint32_t Ms);

private:
    friend class TApplication;
    void Restart();
    bool Running() const { return IsEnabled && IntervalMs > 0; }

    uint32_t IntervalMs;
    bool IsEnabled = false;
    bool Pending = false;
    uint64_t Due = 0;
};
