#pragma once

// Whether Return or the left button is down (AlsoCancel: also Escape or the right button).
bool SkipRequested(bool AlsoCancel);
// The one-shot permission for the next effect to be cut short.
bool EnableEffectSkip();
bool EffectSkipEnabled();
bool EndEffectSkip();
