#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// A top-level window of another program, watched through a connection of our own to the
// X server of DISPLAY.
class TWindowWatch {
public:
    using TClock = std::chrono::steady_clock;

    TWindowWatch();
    ~TWindowWatch();
    TWindowWatch(const TWindowWatch&) = delete;
    TWindowWatch& operator=(const TWindowWatch&) = delete;

    // Waits up to Seconds for a shown window of that name and client size and watches it.
    bool Find(const std::string& Name, int32_t Width, int32_t Height, int32_t Seconds);
    // When the watched window was unmapped or destroyed, as soon as the server tells;
    // nothing when that did not happen within Seconds.
    std::optional<TClock::time_point> WaitGone(int32_t Seconds);
    // Whether the screen's size changed after Find and before the window went.
    bool ScreenChangedFirst = false;

private:
    struct _XDisplay* Connection = nullptr;
    unsigned long Watched = 0;
};
