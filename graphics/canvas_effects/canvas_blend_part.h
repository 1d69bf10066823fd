#pragma once
#include <cstdint>
#include "graphics/canvas_effects/canvas_transition.h"

// Runs the blend of ctFadeIn, ctCrossFade or ctBlendPercent with the part Part of Bitmap,
// as a copy of it made before the first frame would give, without a pass of its own to
// copy it; false for other kinds.
bool CanvasBlendOnPart(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, const TRect& Part,
                       TCanvasTransition Kind, int32_t Steps, int32_t Ms, TControl* Control);
