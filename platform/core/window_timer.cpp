/*
 * Registers each timer with the application for its lifetime and keeps its due time on the
 * platform's millisecond clock.
 */
#include "platform/core/window_timer.h"
#include "platform/core/application.h"
#include "platform/core/platform.h"

TWindowTimer::TWindowTimer(uint32_t Ms) : IntervalMs(Ms) { Application().AddTimer(this); }

TWindowTimer::~TWindowTimer() { Application().RemoveTimer(this); }

void TWindowTimer::Restart() {
    Pending = false;
    // When stopped (disabled or interval 0), Due is left as it was; interval 250 at clock 1000
    // gives Due 1250.
    if (Running()) Due = Platform().Milliseconds() + IntervalMs;
}

void TWindowTimer::SetEnabled(bool Value) {
    if (Value == IsEnabled) return;
    IsEnabled = Value;
    Restart();
}

void TWindowTimer::SetInterval(uint32_t Ms) {
    if (Ms == IntervalMs) return;
    IntervalMs = Ms;
    Restart();
}
