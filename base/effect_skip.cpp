/*
 * Checks Return, the left button and optionally Escape or the right button through the flag board,
 * after pumping messages and polling keys. It also keeps flSkippable as a one-shot permission:
 * enabling it refuses while it is already on and clears flSkipped.
 */
#include "base/effect_skip.h"
#include "base/flags.h"
#include "base/poll_keys.h"
#include "base/timers.h"

bool SkipRequested(bool AlsoCancel) {
    // Messages and keys are pumped first so that the flags show the current input.
    HandleMessages();
    PollKeys(false);
    const TFlag& F = *FlagBoard;
    bool Result = F.Get(flKeyReturn) || F.Get(flMouseLeft);
    if (AlsoCancel) Result = Result || F.Get(flKeyEscape) || F.Get(flMouseRight);
    return Result;
}

bool EnableEffectSkip() {
    if (FlagBoard->Get(flSkippable)) return false;
    FlagBoard->SetOn(flSkippable);
    FlagBoard->SetOff(flSkipped);
    return true;
}

bool EffectSkipEnabled() { return FlagBoard->Get(flSkippable); }

bool EndEffectSkip() {
    if (!FlagBoard->Get(flSkippable)) return false;
    FlagBoard->SetOff(flSkippable);
    return true;
}
