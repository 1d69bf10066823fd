/*
 * Shows part of a picture on a canvas with a transition. CanvasTransition clips the requested part
 * to the picture and moves the destination by what was cut off. It then tries CanvasBlendOnPart,
 * which blends straight from the picture. Otherwise it copies the part into a scratch bitmap and
 * runs the routine for Kind on that copy. When transitions are off, Steps is below 1, or Kind has
 * no routine, it puts the copy plainly instead.
 */
#include "graphics/canvas_effects/canvas_transition.h"

#include "graphics/canvas_effects/canvas_blend_part.h"
#include "graphics/canvas_effects/canvas_helpers.h"
#include "graphics/effects/effect_geometry.h"
#include "graphics/effects/effect_step.h"
#include "graphics/effects/scratch_bitmap.h"

namespace {

// Runs the routine of Kind on the part copy; false for the kinds that are a plain put.
bool RunCanvasRoutine(TCanvasTransition Kind, TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Part, int32_t Steps,
                      int32_t Ms, TControl* Control) {
    // The switch is on the raw byte so the unnamed values 9, 30 and 31 can share routines with
    // ctRandomBlocks, ctColumns and ctRows.
    switch (uint8_t(Kind)) {
        case ctTimedPut: {
            // The put sits between starting a timer slot for Ms and waiting on that slot.
            const int32_t slot = StartTimer(Ms);
            PutBitmapOnCanvas(Canvas, X, Y, Part, Control);
            WaitTimer(slot, true);
            break;
        }
        case ctFadeIn: CanvasFadeIn(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctColumns:
        case 30: CanvasSpacedColumns(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctPatternDissolve: CanvasPatternDissolve(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctIrisOpen: CanvasIrisOpen(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctRandomBlocks:
        case 9: CanvasRandomBlocks(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctBlindsRight: CanvasBlindsRight(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctBlindsLeft: CanvasBlindsLeft(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctBlindsDown: CanvasBlindsDown(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctBlindsRowsOut: CanvasBlindsRowsOut(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctBlindsUp: CanvasBlindsUp(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctBlindsColumnsIn: CanvasBlindsColumnsIn(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctBlindsRowsIn: CanvasBlindsRowsIn(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctRandomRows: CanvasRandomRows(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctRandomColumns: CanvasRandomColumns(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctBandsInterleave: CanvasBandsInterleave(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctBandsTwoPass: CanvasBandsTwoPass(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctCrossFade: CanvasCrossFade(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctBlendPercent: CanvasBlendPercent(Canvas, X, Y, Part, Steps, Ms, true, Control); break;
        case ctFromCentre: CanvasFromCentre(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctStretchFromCentre: CanvasStretchFromCentre(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctStretchFromLeft: CanvasStretchFromLeft(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctStretchFromRight: CanvasStretchFromRight(Canvas, X, Y, Part, Steps, Ms, Control); break;
        case ctRows:
        case 31: CanvasSpacedRows(Canvas, X, Y, Part, Steps, Ms, Control); break;
        // This routine takes no step count.
        case ctShards: CanvasShards(Canvas, X, Y, Part, Ms, Control); break;
        default: return false;
    }
    return true;
}

}  // namespace

bool CanvasTransition(TCanvasTransition Kind, TCanvas& Canvas, int32_t X, int32_t Y, const TRect& SrcRect,
                      TBitmapX& Bitmap, int32_t Steps, int32_t Ms, TControl* Control) {
    if (Bitmap.Empty()) return false;
    // Only the part inside the picture is shown, where it would have landed.
    const TRect part = Clipped(SrcRect, {0, 0, Bitmap.PixWidth, Bitmap.PixHeight});
    // An empty part draws nothing but still closes the skip window and counts as shown.
    if (IsEmpty(part)) {
        EndEffectSkip();
        return true;
    }
    X = Shifted(X, int64_t(part.Left) - SrcRect.Left);
    Y = Shifted(Y, int64_t(part.Top) - SrcRect.Top);
    const bool plain = NoTransitions() || Steps < 1;
    // This is tried before the copy because it reads the picture in place. It declines kinds that
    // are not blends, and canvases that write onto the picture's own rows.
    if (!plain && CanvasBlendOnPart(Canvas, X, Y, Bitmap, part, Kind, Steps, Ms, Control)) return true;
    // The copy gives the routine the part as a whole picture at (0, 0). It also keeps the pixels
    // the routine reads apart from the canvas it writes.
    const TScratchBitmap copy(part.Right - part.Left, part.Bottom - part.Top);
    copy->BlitCopy(0, 0, part, Bitmap, false);
    if (plain || !RunCanvasRoutine(Kind, Canvas, X, Y, *copy, Steps, Ms, Control))
        PutBitmapOnCanvas(Canvas, X, Y, *copy, Control);
    return true;
}
