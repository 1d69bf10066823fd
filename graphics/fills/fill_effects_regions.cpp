/*
 * Fills R with a colour through ring or polygon clip regions on the bitmap's canvas: FillThrough
 * selects each region as the clip and fills through it, and TClipReset puts back the full-bitmap
 * clip after a skip, at the end and on any exit.
 */
#include "graphics/effects/effect_geometry.h"
#include "graphics/effects/effect_random.h"
#include "graphics/effects/effect_regions.h"
#include "graphics/effects/effect_step.h"
#include "graphics/fills/fill_effects.h"
#include "graphics/fills/fill_effects_frames.h"

namespace {

// Fills Box through Clip with the canvas's brush.
void FillThrough(TCanvas& Canvas, const TRegion& Clip, const TRect& Box, TColor Colour) {
    Canvas.Brush.Color = Colour;
    Canvas.Brush.Style = bsSolid;
    Canvas.SelectClipRgn(&Clip);
    // The clip stays selected after return; the callers' TClipReset clears it.
    Canvas.FillRect(Box);
}

}  // namespace

void FillIrisOpen(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control) {
    if (FilledAtOnce(Bitmap, R, Colour, Control)) return;
    if (NoTransitions()) Ms = 0;
    const int32_t S = Steps < 1 ? 8 : Steps, W = R.Right - R.Left, H = R.Bottom - R.Top;
    const int32_t N = IrisRingCount(W, H, S);
    TCanvas& canvas = Bitmap.Canvas();
    TClipReset reset(canvas, Bitmap.PixWidth, Bitmap.PixHeight);
    TRegion ring;
    ClippedSteps(
        reset, N + 1, {.Ms = Ms}, Control,
        [&](int32_t i) {
            // Frame i fills ring i + 1, between radii (i + 1) * S and i * S, so frame 0 is the
            // centre disc and the rings grow outward; the 64-bit radii are clamped inside
            // IrisRing.
            const int32_t k = i + 1;
            IrisRing(W, H, k * int64_t(S), (k - 1) * int64_t(S), R.Left, R.Top, ring);
            FillThrough(canvas, ring, R, Colour);
        },
        [&] { Bitmap.FillRectEx(R, Colour, false, Control); });
    EndEffectSkip();
}

void FillIrisClose(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, int32_t LastRing,
                   TControl* Control) {
    if (NoTransitions()) Ms = 0;
    if (LastRing < 0) LastRing = 0;
    const int32_t S = Steps < 1 ? 8 : Steps, W = R.Right - R.Left, H = R.Bottom - R.Top;
    const int32_t N = IrisRingCount(W, H, S);
    TCanvas& canvas = Bitmap.Canvas();
    TClipReset reset(canvas, Bitmap.PixWidth, Bitmap.PixHeight);
    TRegion ring;
    RunSteps(
        Clamp32(int64_t(N) + 2 - LastRing), {.Ms = Ms, .SkipTest = false, .Pump = Control != nullptr},
        [&](int32_t i) {
            const int32_t k = N + 1 - i;
            // k reaches 0 only when LastRing is 0; that frame draws nothing but still waits.
            if (k <= 0) return;
            IrisRing(W, H, k * int64_t(S), (k - 1) * int64_t(S), R.Left, R.Top, ring);
            FillThrough(canvas, ring, R, Colour);
        },
        [&](int32_t) { RepaintControl(Control); }, [] {});
    reset.Reset();
    EndEffectSkip();
}

void FillShards(TBitmapX& Bitmap, TRect R, int32_t Ms, TColor Colour, TControl* Control) {
    if (FilledAtOnce(Bitmap, R, Colour, Control)) return;
    if (NoTransitions()) Ms = 0;
    TCanvas& canvas = Bitmap.Canvas();
    TClipReset reset(canvas, Bitmap.PixWidth, Bitmap.PixHeight);
    // Each of the 16 frames takes a different shard, so all 16 are filled once, in random order.
    TPickPool pool(16);
    ClippedSteps(
        reset, 16, {.Ms = Ms}, Control,
        [&](int32_t) {
            const TMappedShard s = MapShard(pool.Take(), R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
            const TRegion region = CreatePolygonRgn({s.Points, size_t(s.Count)}, pfWinding);
            FillThrough(canvas, region, s.Box, Colour);
        },
        [&] { Bitmap.FillRectEx(R, Colour, false, Control); });
    EndEffectSkip();
}
