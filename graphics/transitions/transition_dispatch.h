#pragma once
#include <cstdint>
#include "graphics/transitions/transition.h"

// Runs the effect method of a value 4..22 or 25..36 with the whole Source; false for a
// value without one.
bool RunTransitionEffect(TBitmapX& Target, int32_t X, int32_t Y, TBitmapX& Source, TTransition Effect,
                         int32_t Steps, int32_t Ms, TControl* Control);
