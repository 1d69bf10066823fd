#pragma once
#include <cstdint>
#include "graphics/canvas_effects/canvas_transition.h"

// Runs the effect of ctFadeIn, ctCrossFade, ctBlendPercent or ctPatternDissolve, whose
// first frame reads every pixel of the picture, with the part Part of Bitmap, as a copy of
// it made before the first frame would give, without a pass of its own to copy it; false
// for other kinds and where the canvas shares the picture's rows.
bool CanvasBlendOnPart(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, const TRect& Part,
                       TCanvasTransition Kind, int32_t Steps, int32_t Ms, TControl* Control);
