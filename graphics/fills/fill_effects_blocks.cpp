/*
 * The block, band, sweep, diagonal and centre fills: each fills R at once without a control,
 * zeroes the step time when transitions are off, and otherwise runs frames through FilledSteps or
 * RunSteps, where a skip fills all of R with the colour (0 for the diagonals). Grids and bands are
 * cut with sizes rounded up, so edge pieces are clipped to R, and TPickPool gives the random
 * orders.
 */
#include <climits>
#include <vector>

#include "graphics/effects/effect_geometry.h"
#include "graphics/effects/effect_random.h"
#include "graphics/fills/fill_effects.h"
#include "graphics/fills/fill_effects_frames.h"

namespace {

// Steps below 1 falls back to a grain of 8.
int32_t Grain(int32_t Steps) { return Steps < 1 ? 8 : Steps; }

void Sweep(TBitmapX& Bitmap, TRect R, TSweep Kind, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control) {
    if (FilledAtOnce(Bitmap, R, Colour, Control)) return;
    if (NoTransitions()) Ms = 0;
    const int32_t S = Grain(Steps), W = R.Right - R.Left, H = R.Bottom - R.Top;
    TRectList lines;
    // The same list is refilled with the lines for each frame k.
    FilledSteps(Bitmap, R, Colour, SweepFrames(Kind, S, W, H), Ms, Control, [&](int32_t k) {
        SweepLines(Kind, S, W, H, k, lines);
        for (const TRect& l : lines) FillPart(Bitmap, R, l, Colour);
    });
    EndEffectSkip();
}

void RandomBands(TBitmapX& Bitmap, TRect R, bool Rows, int32_t Steps, int32_t Ms, TColor Colour,
                 TControl* Control) {
    if (FilledAtOnce(Bitmap, R, Colour, Control)) return;
    if (NoTransitions()) Ms = 0;
    const int32_t S = Grain(Steps), W = R.Right - R.Left, H = R.Bottom - R.Top;
    // One band per S pixels, rounded up: a length of 100 with S 8 gives 13 bands, the last cut to
    // 4 by Clipped.
    const int32_t N = CeilDiv(Rows ? H : W, S);
    TPickPool pool(N);
    const bool skipped = RunSteps(
        N, {.Ms = Ms},
        [&](int32_t k) {
            const int32_t p = pool.Take();
            // 64-bit so S times the band index cannot overflow before clipping.
            const int64_t at = int64_t(S) * p;
            const TRect band = Clipped(Rows ? RectOf(R.Left, R.Top + at, R.Right, R.Top + at + S)
                                            : RectOf(R.Left + at, R.Top, R.Left + at + S, R.Bottom),
                                       R);
            // Only frames 0, 12, 24 and so on hand the control to FillRectEx; Show does nothing,
            // so the RepaintControl after a full run covers the frames after the last such call.
            if ((k + 1) % 12 == 1)
                Bitmap.FillRectEx(band, Colour, false, Control);
            else
                Bitmap.FillRect(band, Colour, nullptr);
        },
        [](int32_t) {}, [&] { Bitmap.FillRectEx(R, Colour, false, Control); });
    // After a skip the whole fill was already given the control.
    if (!skipped) RepaintControl(Control);
    EndEffectSkip();
}

}  // namespace

void FillRandomBlocks(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control) {
    if (FilledAtOnce(Bitmap, R, Colour, Control)) return;
    if (NoTransitions()) Ms = 0;
    const TBlockGrid g = CeilGrid(R.Right - R.Left, R.Bottom - R.Top, Grain(Steps), INT32_MAX);
    TPickPool pool(g.C * g.Q);
    // g.C frames of g.Q takes use all g.C * g.Q cells, so the pool empties on the last frame.
    FilledSteps(Bitmap, R, Colour, g.C, Ms, Control, [&](int32_t) {
        for (int32_t i = 0; i < g.Q; ++i) FillPart(Bitmap, R, BlockAt(g, pool.Take()), Colour);
    });
    EndEffectSkip();
}

void FillBlockDissolve(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, int32_t Passes,
                       TControl* Control) {
    if (FilledAtOnce(Bitmap, R, Colour, Control)) return;
    if (NoTransitions()) Ms = 0;
    // Passes is kept to 1..32, so counts fit in a byte and Ms / Passes never divides by zero.
    Passes = Passes < 1 ? 1 : Passes > 32 ? 32 : Passes;
    const TBlockGrid g = CeilGrid(R.Right - R.Left, R.Bottom - R.Top, Grain(Steps), 32768);
    std::vector<uint8_t> count(size_t(g.C) * size_t(g.Q), 0);
    TPickPool pool(g.C * g.Q);
    const uint8_t amount = Passes > 4 ? 25 : 50;
    // Each cell leaves the pool on its (Passes + 1)th draw, so g.C * g.Q * (Passes + 1) draws,
    // which is g.Q per frame over these frames, empty it exactly.
    FilledSteps(Bitmap, R, Colour, g.C * (Passes + 1), Ms / Passes, Control, [&](int32_t) {
        for (int32_t i = 0; i < g.Q; ++i) {
            const int32_t pos = pool.Draw();
            const TRect block = Clipped(Moved(BlockAt(g, pos), R.Left, R.Top), R);
            // With Passes 2 a block is tinted at counts 0 and 1, then filled and dropped at count
            // 2.
            if (count[size_t(pos)] == Passes) {
                pool.Drop();
                if (!IsEmpty(block)) Bitmap.FillRect(block, Colour, nullptr);
            } else if (!IsEmpty(block)) {
                Bitmap.TintRect(block, Colour, amount, false, nullptr);
            }
            ++count[size_t(pos)];
        }
    });
}

void DarkenDiagonals(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TControl* Control) {
    if (FilledAtOnce(Bitmap, R, 0, Control)) return;
    if (NoTransitions()) Ms = 0;
    const int32_t S = Grain(Steps), W = R.Right - R.Left, H = R.Bottom - R.Top;
    const int32_t C = CeilDiv(W, S), Q = CeilDiv(H, S);
    TRectList blocks;
    // Each frame darkens, through DarkenHalf, the blocks DiagonalBlocks lists for k; for W 100 and
    // S 8, C is 13 and the last column is clipped to R.
    FilledSteps(Bitmap, R, 0, DiagonalFrames(C, Q), Ms, Control, [&](int32_t k) {
        DiagonalBlocks(W, S, C, Q, false, k, blocks);
        for (const TRect& b : blocks) {
            const TRect r = Clipped(Moved(b, R.Left, R.Top), R);
            if (!IsEmpty(r)) Bitmap.DarkenHalf(r, false, nullptr);
        }
    });
    EndEffectSkip();
}

void FillBlindsLeft(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control) {
    Sweep(Bitmap, R, TSweep::Right, Steps, Ms, Colour, Control);
}

void FillBlindsRight(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control) {
    Sweep(Bitmap, R, TSweep::Left, Steps, Ms, Colour, Control);
}

void FillBlindsDown(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control) {
    Sweep(Bitmap, R, TSweep::Down, Steps, Ms, Colour, Control);
}

void FillBlindsUp(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control) {
    Sweep(Bitmap, R, TSweep::Up, Steps, Ms, Colour, Control);
}

void FillRandomRows(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control) {
    RandomBands(Bitmap, R, true, Steps, Ms, Colour, Control);
}

void FillRandomColumns(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control) {
    RandomBands(Bitmap, R, false, Steps, Ms, Colour, Control);
}

void FillFromCentre(TBitmapX& Bitmap, TRect R, int32_t Steps, int32_t Ms, TColor Colour, TControl* Control) {
    if (FilledAtOnce(Bitmap, R, Colour, Control)) return;
    if (NoTransitions()) Ms = 0;
    const int32_t S = Grain(Steps), W = R.Right - R.Left, H = R.Bottom - R.Top;
    TRectList strips;
    RunSteps(
        FromCentreFrames(W, S), {.Ms = Ms},
        [&](int32_t k) {
            // Strips are handed the control as they are filled, so Show needs to do nothing.
            FromCentreStrips(W, H, S, k, strips);
            for (const TRect& s : strips) {
                const TRect r = Clipped(Moved(s, R.Left, R.Top), R);
                if (!IsEmpty(r)) Bitmap.FillRectEx(r, Colour, false, Control);
            }
        },
        [](int32_t) {}, [&] { Bitmap.FillRectEx(R, Colour, false, Control); });
    EndEffectSkip();
}
