#pragma once
#include <cstdint>
#include "graphics/transitions/transition.h"

// Runs the effect method of a value 4..22 or 25..36 with the whole Source; false for a
// value without one.
bool RunTransitionEffect(TBitmapX& Target, int32_t X, int32_t Y, TBitmapX& Source, TTransition Effect,
                         int32_t Steps, int32_t Ms, TControl* Control);

// The same for the effects that only read their source (all but the iris and the shards);
// false for the others.
bool RunReadingEffect(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, TTransition Effect,
                      int32_t Steps, int32_t Ms, TControl* Control);

// Runs the blend of a value 4 (fade in), 22 (cross-fade) or 23 (blend to a percentage)
// with the part Part of Source, as a copy of it made before the first frame would give,
// without a pass of its own to copy it; false for other values.
bool BlendOnPart(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, const TRect& Part,
                 TTransition Effect, int32_t Steps, int32_t Ms, TControl* Control);
