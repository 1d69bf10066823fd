#pragma once
#include <cstdint>
#include "base/effect_skip.h"
#include "base/flags.h"
#include "base/timers.h"
#include "graphics/core/control.h"

// The frame shared by every animated effect: start a timer, draw the frame, test for a
// skip, show the frame, wait for the timer (pacing is start to start).

inline bool NoTransitions() { return FlagBoard->Get(flNoTransitions); }

inline void RepaintControl(TControl* Control) {
    if (Control) Control->Repaint();
}

// The skip test: only while the one-shot skip window is open.
inline bool SkipNow() { return EffectSkipEnabled() && SkipRequested(false); }

struct TStepRules {
    int32_t Ms = 0;
    bool SkipTest = true;     // look for a skip after each frame
    bool Pump = true;         // the waits process messages
    bool MarkSkipped = true;  // a skip sets flSkipped
};

// Runs Frames steps: Draw(k), the skip test, Show(k), the wait. On a skip, OnSkip()
// draws the end result, the timer is freed and the loop ends. Returns whether it skipped.
template <class DrawFn, class ShowFn, class SkipFn>
bool RunSteps(int32_t Frames, const TStepRules& Rules, DrawFn&& Draw, ShowFn&& Show, SkipFn&& OnSkip) {
    for (int32_t k = 0; k < Frames; ++k) {
        const int32_t slot = StartTimer(Rules.Ms);
        try {
            Draw(k);
            if (Rules.SkipTest && SkipNow()) {
                OnSkip();
                if (Rules.MarkSkipped) FlagBoard->Put(flSkipped, true);
                StopTimer(slot);
                return true;
            }
            Show(k);
        } catch (...) {
            StopTimer(slot);
            throw;
        }
        WaitTimer(slot, Rules.Pump);
    }
    return false;
}
