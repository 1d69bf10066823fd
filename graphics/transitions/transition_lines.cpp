/*
 * Line effects come in two kinds: lines at a fixed spacing that fill in over 2 D frames, copied or
 * half-blended, and blinds that sweep lines over the source in one of several kinds. Each hands a
 * per-frame draw to ShownFrames, which repaints after every frame and puts the whole source on a
 * skip. Spaced lays its lines over the target's width or height, and Blinds over the source's
 * size.
 */
#include <vector>

#include "graphics/effects/effect_copy.h"
#include "graphics/effects/effect_geometry.h"
#include "graphics/transitions/transition.h"
#include "graphics/transitions/transition_frames.h"

namespace {

// Lines at every D-th offset of the target's width (or height), 2 D frames.
bool Spaced(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, bool Columns, bool Blend, int32_t D,
            int32_t Ms, TControl* Control) {
    // A negative spacing draws nothing, while a spacing of 0, or no control, puts the source at
    // once.
    if (D < 0 || Source.Empty()) return EndEffectSkip();
    if (!Control || D == 0) return Target.PutBitmap(X, Y, Source, dmNormal, Control);
    // Sizes come from the target, not the source, so the lines are laid out over the target's
    // width or height.
    const int32_t span = Columns ? Target.PixWidth : Target.PixHeight;
    const int32_t length = Columns ? Target.PixHeight : Target.PixWidth;
    // With a blend, each lag g adds a half-blended copy of every line g back, from frame g on. For
    // example, a line at 10 with lag 3 is also drawn at 7 from frame 3.
    const std::vector<int32_t> lags = Blend ? BlendLags(D) : std::vector<int32_t>{};
    TRectList lines;
    TColumnMap columns;
    // There are 2 D frames, so D 4 gives 8, with the 64-bit product clamped back to 32 bits.
    return ShownFrames(Target, X, Y, Source, Clamp32(2 * int64_t(D)), Ms, Control, [&](int32_t k) {
        SpacedLines(Columns, D, span, length, k, lines);
        // The map is rebuilt each frame from that frame's lines.
        columns.clear();
        for (const TRect& l : lines) {
            const int32_t p = Columns ? l.Left : l.Top;
            if (Columns) {
                // Columns are only collected here, as (p, p) entries, and are copied together once
                // the lines are done.
                columns.emplace_back(p, p);
            } else if (Blend) {
                Target.BlitHalf(X, Shifted(Y, p), l, Source, false);
            } else {
                CopyPart(Target, X, Y, Source, l);
            }
            for (int32_t g : lags) {
                if (k < g) continue;
                if (Columns) {
                    columns.emplace_back(p - g, p - g);
                } else {
                    // Moved shifts the line up by g rows, and the target row moves with it.
                    Target.BlitHalf(X, Shifted(Y, int64_t(p) - g), Moved(l, 0, -g), Source, false);
                }
            }
        }
        // One pass over all collected columns, clipped to the whole target, copied or blended as
        // Blend says.
        if (Columns) CopyColumnMap(Target, Target.BoundsRect, X, Y, Source, columns, length, Blend);
    });
}

bool Blinds(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, TSweep Kind, int32_t Steps, int32_t Ms,
            TControl* Control) {
    if (Source.Empty()) return EndEffectSkip();
    if (!Control) return Target.PutBitmap(X, Y, Source, dmNormal, nullptr);
    // Steps below 1 means 8, and SweepFrames then sets the frame count from the kind and the
    // source size.
    const int32_t S = Steps < 1 ? 8 : Steps, W = Source.PixWidth, H = Source.PixHeight;
    TRectList lines;
    return ShownFrames(Target, X, Y, Source, SweepFrames(Kind, S, W, H), Ms, Control, [&](int32_t k) {
        SweepLines(Kind, S, W, H, k, lines);
        for (const TRect& l : lines) CopyPart(Target, X, Y, Source, l);
    });
}

}  // namespace

bool SpacedColumns(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                   TControl* Control) {
    return Spaced(Target, X, Y, Source, true, false, Steps, Ms, Control);
}

bool SpacedRows(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                TControl* Control) {
    return Spaced(Target, X, Y, Source, false, false, Steps, Ms, Control);
}

bool BlendColumns(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                  TControl* Control) {
    return Spaced(Target, X, Y, Source, true, true, Steps, Ms, Control);
}

bool BlendRows(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
               TControl* Control) {
    return Spaced(Target, X, Y, Source, false, true, Steps, Ms, Control);
}

bool BlindsRight(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                 TControl* Control) {
    return Blinds(Target, X, Y, Source, TSweep::Right, Steps, Ms, Control);
}

bool BlindsLeft(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                TControl* Control) {
    return Blinds(Target, X, Y, Source, TSweep::Left, Steps, Ms, Control);
}

bool BlindsDown(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                TControl* Control) {
    return Blinds(Target, X, Y, Source, TSweep::Down, Steps, Ms, Control);
}

bool BlindsUp(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
              TControl* Control) {
    return Blinds(Target, X, Y, Source, TSweep::Up, Steps, Ms, Control);
}

bool BlindsRowsOut(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                   TControl* Control) {
    return Blinds(Target, X, Y, Source, TSweep::RowsOut, Steps, Ms, Control);
}

bool BlindsColumnsIn(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                     TControl* Control) {
    return Blinds(Target, X, Y, Source, TSweep::ColumnsIn, Steps, Ms, Control);
}

bool BlindsRowsIn(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                  TControl* Control) {
    return Blinds(Target, X, Y, Source, TSweep::RowsIn, Steps, Ms, Control);
}
