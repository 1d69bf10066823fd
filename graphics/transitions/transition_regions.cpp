/*
 * Five transitions reveal Source onto Target at (X, Y) a piece at a time: ring-shaped clip
 * regions, randomly drawn blocks, repeated half or quarter blends of random blocks, diagonal bands
 * of half blends, and 16 polygon shards. Each begins with the same guards: an empty source ends
 * through EndEffectSkip, and with no Control the whole source is put at once. Iris and Shards clip
 * the target canvas per frame under a TClipReset built before the steps. Iris, BlockDissolve and
 * Shards hand RunSteps or ClippedSteps a closing callback that puts the whole source, while
 * DiagonalBlend puts it after its steps.
 */
#include <vector>

#include "graphics/effects/effect_geometry.h"
#include "graphics/effects/effect_random.h"
#include "graphics/effects/effect_regions.h"
#include "graphics/effects/effect_step.h"
#include "graphics/transitions/transition.h"
#include "graphics/transitions/transition_frames.h"

bool Iris(TBitmapX& Target, int32_t X, int32_t Y, TBitmapX& Source, int32_t Steps, int32_t Ms, TControl* Control) {
    if (Source.Empty()) return EndEffectSkip();
    if (!Control) return Target.PutBitmap(X, Y, Source, dmNormal, nullptr);
    if (NoTransitions()) Ms = 0;
    // A Steps value below 1 falls back to 8, so the ring width is never zero; the step count is
    // one more than IrisRingCount gives.
    const int32_t S = Steps < 1 ? 8 : Steps, W = Source.PixWidth, H = Source.PixHeight;
    TCanvas& canvas = Target.Canvas();
    TClipReset reset(canvas, Target.PixWidth, Target.PixHeight);
    TRegion ring;
    ClippedSteps(
        reset, IrisRingCount(W, H, S) + 1, {.Ms = Ms}, Control,
        [&](int32_t i) {
            // A frame still counts as a step when no part of the area lies on the target; it just
            // draws nothing.
            if (IsEmpty(ShownPart(Target, X, Y, W, H))) return;
            // Frame i passes (i + 1) * S and i * S, so with S = 8 and i = 2 these are 24 and 16;
            // the products are taken in 64 bits so they cannot overflow int32.
            IrisRing(W, H, (i + 1) * int64_t(S), i * int64_t(S), X, Y, ring);
            canvas.SelectClipRgn(&ring);
            // The whole source rectangle is copied, but the clip region selected above limits what
            // lands on the target to the ring.
            canvas.CopyRect(AreaAt(X, Y, W, H), Source.Canvas(), Source.BoundsRect);
        },
        [&] { Target.PutBitmap(X, Y, Source, dmNormal, Control); });
    return EndEffectSkip();
}

bool RandomBlocks(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                  TControl* Control) {
    if (Source.Empty()) return EndEffectSkip();
    if (!Control) return Target.PutBitmap(X, Y, Source, dmNormal, nullptr);
    const TBlockGrid g = PlusOneGrid(Source.PixWidth, Source.PixHeight, Steps <= 0 ? 8 : Steps, 32768);
    // The pool holds g.C * g.Q positions, and g.C frames each take g.Q of them, so the takes
    // exactly use up the pool.
    TPickPool pool(g.C * g.Q);
    return ShownFrames(Target, X, Y, Source, g.C, Ms, Control, [&](int32_t) {
        for (int32_t i = 0; i < g.Q; ++i) CopyPart(Target, X, Y, Source, BlockAt(g, pool.Take()));
    });
}

void BlockDissolve(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t BlockSize, int32_t Ms,
                   int32_t Passes, TControl* Control) {
    if (Source.Empty()) {
        EndEffectSkip();
        return;
    }
    if (!Control) {
        Target.PutBitmap(X, Y, Source, dmNormal, nullptr);
        return;
    }
    if (NoTransitions()) Ms = 0;
    // Passes is clamped to 1..32, so 0 becomes 1 and 40 becomes 32; a count of at most 33 then
    // fits the uint8_t counters.
    Passes = Passes < 1 ? 1 : Passes > 32 ? 32 : Passes;
    const TBlockGrid g = PlusOneGrid(Source.PixWidth, Source.PixHeight, BlockSize <= 0 ? 8 : BlockSize, 32768);
    std::vector<uint8_t> count(size_t(g.C) * size_t(g.Q), 0);
    TPickPool pool(g.C * g.Q);
    RunSteps(
        Clamp32(int64_t(g.C) * (Passes + 1)), {.Ms = Ms / Passes},
        [&](int32_t) {
            for (int32_t i = 0; i < g.Q; ++i) {
                const int32_t pos = pool.Draw();
                const TRect b = BlockAt(g, pos);
                // Once a block has been blended Passes times, its next draw copies it whole and
                // drops it from the pool.
                if (count[size_t(pos)] == Passes) {
                    pool.Drop();
                    CopyPart(Target, X, Y, Source, b);
                } else if (Passes <= 4) {
                    Target.BlitHalf(Shifted(X, b.Left), Shifted(Y, b.Top), b, Source, false);
                } else {
                    Target.BlitQuarter(Shifted(X, b.Left), Shifted(Y, b.Top), b, Source, false);
                }
                ++count[size_t(pos)];
            }
        },
        [&](int32_t) { RepaintControl(Control); }, [&] { Target.PutBitmap(X, Y, Source, dmNormal, Control); });
}

bool DiagonalBlend(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                   TControl* Control) {
    if (Source.Empty()) return EndEffectSkip();
    if (!Control) return Target.PutBitmap(X, Y, Source, dmNormal, nullptr);
    if (NoTransitions()) Ms = 0;
    const int32_t S = Steps <= 0 ? 8 : Steps, W = Source.PixWidth, H = Source.PixHeight;
    // The block counts round up by one, so W = 100 and S = 8 give C = 13.
    const int32_t C = W / S + 1, Q = H / S + 1;
    TRectList blocks;
    RunSteps(
        DiagonalFrames(C, Q), {.Ms = Ms},
        [&](int32_t m) {
            DiagonalBlocks(W, S, C, Q, true, m, blocks);
            for (const TRect& b : blocks) Target.BlitHalf(Shifted(X, b.Left), Shifted(Y, b.Top), b, Source, false);
        },
        [&](int32_t) { RepaintControl(Control); }, [] {});
    return Target.PutBitmap(X, Y, Source, dmNormal, Control);
}

bool Shards(TBitmapX& Target, int32_t X, int32_t Y, TBitmapX& Source, int32_t Ms, TControl* Control) {
    if (Source.Empty()) return EndEffectSkip();
    if (!Control) return Target.PutBitmap(X, Y, Source, dmNormal, nullptr);
    if (NoTransitions()) Ms = 0;
    TCanvas& canvas = Target.Canvas();
    TClipReset reset(canvas, Target.PixWidth, Target.PixHeight);
    TPickPool pool(16);
    ClippedSteps(
        reset, 16, {.Ms = Ms}, Control,
        [&](int32_t) {
            // The shard is taken before the visibility test, so an off-target frame still uses up
            // one of the 16.
            const int32_t p = pool.Take();
            if (IsEmpty(ShownPart(Target, X, Y, Source.PixWidth, Source.PixHeight))) return;
            const TMappedShard s = MapShard(p, X, Y, Source.PixWidth, Source.PixHeight);
            const TRegion region = CreatePolygonRgn({s.Points, size_t(s.Count)}, pfWinding);
            canvas.SelectClipRgn(&region);
            // s.Box is in target coordinates, so moving it by -X and -Y in 64 bits gives the
            // matching source rectangle.
            canvas.CopyRect(s.Box, Source.Canvas(), Moved(s.Box, -int64_t(X), -int64_t(Y)));
        },
        [&] { Target.PutBitmap(X, Y, Source, dmNormal, Control); });
    return EndEffectSkip();
}
