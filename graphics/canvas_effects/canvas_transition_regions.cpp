/*
 * Plays iris, shard and random-block reveals of a bitmap onto the canvas area at (X, Y). Iris and
 * shards draw each frame by selecting a clip region and copying the bitmap through it. ClipKeeper
 * hands the starting clip size to ClippedSteps as a TClipReset, which puts it back as the clip at
 * the end. Random blocks copy plain rectangles Q at a time over C frames. Each effect ends with
 * EndEffectSkip, also on an empty bitmap.
 */
#include "graphics/canvas_effects/canvas_helpers.h"
#include "graphics/canvas_effects/canvas_transition.h"
#include "graphics/effects/effect_geometry.h"
#include "graphics/effects/effect_random.h"
#include "graphics/effects/effect_regions.h"
#include "graphics/effects/effect_step.h"

namespace {

// The canvas's clip rectangle size at the start, put back as the clip at the end.
TClipReset ClipKeeper(TCanvas& Canvas) {
    const TRect c = Canvas.ClipRect();
    // Only the width and height of the clip rectangle are kept, not its offset.
    return {Canvas, c.Right - c.Left, c.Bottom - c.Top};
}

}  // namespace

// Iris and shards only look for a skip when a control is given; a skip puts the whole
// picture without a repaint and marks the effect skipped.

bool CanvasIrisOpen(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                    TControl* Control) {
    if (Bitmap.Empty()) return EndEffectSkip();
    // A step count below 1 becomes 8.
    const int32_t S = Steps < 1 ? 8 : Steps, W = Bitmap.PixWidth, H = Bitmap.PixHeight;
    if (NoTransitions()) Ms = 0;
    TClipReset reset = ClipKeeper(Canvas);
    TRegion ring;
    // One frame more than there are rings.
    ClippedSteps(
        reset, IrisRingCount(W, H, S) + 1, {.Ms = Ms, .SkipTest = Control != nullptr, .Pump = Control != nullptr},
        Control,
        [&](int32_t k) {
            // Frame k draws the ring between radii kS and (k + 1)S: with S = 8, frame 0 covers
            // 0..8 and frame 1 covers 8..16.
            const int64_t i = k + 1;
            const TRect area = AreaAt(X, Y, W, H);
            // An area lying fully off the canvas draws nothing that frame.
            if (IsEmpty(Clipped(area, {0, 0, Canvas.Width(), Canvas.Height()}))) return;
            IrisRing(W, H, i * S, (i - 1) * S, X, Y, ring);
            Canvas.SelectClipRgn(&ring);
            // The whole bitmap is copied each frame; the ring clip limits what reaches the canvas.
            Canvas.CopyRect(area, Bitmap.Canvas(), {0, 0, W, H});
        },
        [&] { PutBitmapOnCanvas(Canvas, X, Y, Bitmap, nullptr); });
    return EndEffectSkip();
}

void CanvasShards(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Ms, TControl* Control) {
    if (Bitmap.Empty()) {
        EndEffectSkip();
        return;
    }
    if (NoTransitions()) Ms = 0;
    TClipReset reset = ClipKeeper(Canvas);
    // Sixteen frames take from a pool of sixteen, one shard per frame.
    TPickPool pool(16);
    ClippedSteps(
        reset, 16, {.Ms = Ms, .SkipTest = Control != nullptr}, Control,
        [&](int32_t) {
            const int32_t p = pool.Take();
            if (IsEmpty(Clipped(AreaAt(X, Y, Bitmap.PixWidth, Bitmap.PixHeight), {0, 0, Canvas.Width(), Canvas.Height()})))
                return;
            const TMappedShard s = MapShardTruncated(p, X, Y, Bitmap.PixWidth, Bitmap.PixHeight);
            // The shard polygon is filled with the winding rule to make the clip.
            const TRegion region = CreatePolygonRgn({s.Points, size_t(s.Count)}, pfWinding);
            Canvas.SelectClipRgn(&region);
            // The shard box is on the canvas; shifting it back by (X, Y) gives the same part of
            // the bitmap.
            Canvas.CopyRect(s.Box, Bitmap.Canvas(), Moved(s.Box, -int64_t(X), -int64_t(Y)));
        },
        [&] { PutBitmapOnCanvas(Canvas, X, Y, Bitmap, nullptr); });
    EndEffectSkip();
}

void CanvasRandomBlocks(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                        TControl* Control) {
    if (Steps <= 0 || Bitmap.Empty()) {
        EndEffectSkip();
        return;
    }
    if (NoTransitions()) Ms = 0;
    // The grid is built from the bitmap size and Steps.
    const TBlockGrid g = PlusOneGrid(Bitmap.PixWidth, Bitmap.PixHeight, Steps, INT32_MAX);
    // The pool is sized C * Q, which is the total number of blocks the C frames of Q blocks take.
    TPickPool pool(g.C * g.Q);
    RunSteps(
        g.C, {.Ms = Ms, .MarkSkipped = false},
        [&](int32_t) {
            for (int32_t i = 0; i < g.Q; ++i) {
                const TRect b = BlockAt(g, pool.Take());
                // Blocks are in bitmap coordinates and are shifted by (X, Y) onto the canvas.
                Canvas.CopyRect(Moved(b, X, Y), Bitmap.Canvas(), b);
            }
        },
        [&](int32_t) { RepaintControl(Control); }, [&] { PutBitmapOnCanvas(Canvas, X, Y, Bitmap, Control); });
    EndEffectSkip();
}
