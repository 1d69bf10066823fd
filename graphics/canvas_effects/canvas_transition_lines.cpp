/*
 * Plays reveal transitions that copy a bitmap onto the canvas area at (X, Y) a few lines, bands or
 * widths at a time. Each public Canvas* function picks a shape and hands it to Spaced, Blinds,
 * RandomBands, Frames or Stretch. These drive RunSteps with a per-frame draw, an optional
 * per-frame repaint and a skip action that puts the whole picture. Geometry helpers refill a rect
 * list that is reused across frames. CopyLines then copies each rect, or sends 1-pixel columns
 * under a rectangular clip through a column map in one pass. Stretch returns PutBitmapOnCanvas's
 * result after its frames; the others return EndEffectSkip's.
 */
#include "graphics/canvas_effects/canvas_helpers.h"
#include "graphics/canvas_effects/canvas_transition.h"
#include "graphics/effects/effect_copy.h"
#include "graphics/effects/effect_geometry.h"
#include "graphics/effects/effect_random.h"
#include "graphics/effects/effect_step.h"

namespace {

// Copies the part R of the picture to the same place of the area at (X, Y).
void CopyPart(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, const TRect& R) {
    // R is in bitmap coordinates and is shifted by the area origin for the target, so the part
    // keeps its place: with X = 100, Y = 20, R = (10, 0, 11, 50) lands at (110, 20, 111, 70).
    Canvas.CopyRect(Moved(R, X, Y), Bitmap.Canvas(), R);
}

// Whole columns go row by row where the clip is a rectangle; a region of another shape
// takes the canvas copies.
bool RectClip(const TCanvas& Canvas) {
    const TRegion* clip = Canvas.ClipRgn();
    // A canvas with no clip region counts as rectangular.
    return !clip || clip->IsRect();
}

// Copies the lines (Columns: 1-pixel columns of Rows rows) of the picture to the same
// place of the area at (X, Y).
void CopyLines(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, const TRectList& Lines, bool Columns,
               int32_t Rows, TColumnMap& Map) {
    // Row lines, and any lines under a clip of another shape, are copied one rect at a time.
    if (!Columns || !RectClip(Canvas)) {
        for (const TRect& l : Lines) CopyPart(Canvas, X, Y, Bitmap, l);
        return;
    }
    // The map is reused across frames, so it is emptied to hold only this frame's columns.
    Map.clear();
    // Only each rect's left edge is used, since column lines are one pixel wide; both values are
    // the same column, unlike the scaled map Stretch builds.
    for (const TRect& l : Lines) Map.emplace_back(l.Left, l.Left);
    CopyColumnMap(Canvas.Surface(), Canvas.ClipRect(), X, Y, Bitmap, Map, Rows);
}

// The common frame: a skip puts the whole picture; the control is repainted after
// each frame; the waits pump unless said otherwise.
template <class DrawFn>
bool Frames(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Count, int32_t Ms, TControl* Control,
            DrawFn Draw, bool Pump = true) {
    // With transitions off the frames still run, but without waiting.
    if (NoTransitions()) Ms = 0;
    // Count frames; Draw makes frame f, the control is repainted after it, and a skip puts the
    // whole bitmap with the control.
    RunSteps(
        Count, {.Ms = Ms, .Pump = Pump, .MarkSkipped = false}, Draw, [&](int32_t) { RepaintControl(Control); },
        [&] { PutBitmapOnCanvas(Canvas, X, Y, Bitmap, Control); });
    return EndEffectSkip();
}

bool Spaced(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, bool Columns, int32_t S, int32_t Ms,
            TControl* Control) {
    // A spacing below 1 or an empty bitmap draws nothing and only ends the skip window.
    if (S < 1 || Bitmap.Empty()) return EndEffectSkip();
    if (NoTransitions()) Ms = 0;
    // The lines are laid out over the canvas clip rectangle, not the bitmap size, and column
    // height is the clip height CH.
    const TRect clip = Canvas.ClipRect();
    const int32_t CW = clip.Right - clip.Left, CH = clip.Bottom - clip.Top;
    TRectList lines;
    TColumnMap columns;
    // Unlike Frames there is no repaint between frames, and Pump is left at its default.
    RunSteps(
        S, {.Ms = Ms, .MarkSkipped = false},
        [&](int32_t f) {
            // Columns run CW across and are CH long; rows swap the two.
            SpacedLines(Columns, S, Columns ? CW : CH, Columns ? CH : CW, f, lines);
            CopyLines(Canvas, X, Y, Bitmap, lines, Columns, CH, columns);
        },
        [](int32_t) {}, [&] { PutBitmapOnCanvas(Canvas, X, Y, Bitmap, Control); });
    return EndEffectSkip();
}

bool Blinds(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, TSweep Kind, int32_t S, int32_t Ms,
            TControl* Control) {
    if (S < 1 || Bitmap.Empty()) return EndEffectSkip();
    const int32_t W = Bitmap.PixWidth, H = Bitmap.PixHeight;
    // Only Right, Left and ColumnsIn are column sweeps that may use the column map; the others
    // copy row rects one by one.
    const bool byColumns = Kind == TSweep::Right || Kind == TSweep::Left || Kind == TSweep::ColumnsIn;
    TRectList lines;
    TColumnMap columns;
    // ColumnsIn is the only kind that passes Pump = false, so its waits do not pump.
    return Frames(
        Canvas, X, Y, Bitmap, SweepFrames(Kind, S, W, H), Ms, Control,
        [&](int32_t f) {
            SweepLines(Kind, S, W, H, f, lines);
            CopyLines(Canvas, X, Y, Bitmap, lines, byColumns, H, columns);
        },
        Kind != TSweep::ColumnsIn);
}

void RandomBands(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, bool Rows, int32_t S, int32_t Ms,
                 TControl* Control) {
    if (S < 1 || Bitmap.Empty()) {
        EndEffectSkip();
        return;
    }
    // B bands of S pixels cover the extent, rounded up: H = 100, S = 30 gives B = 4 bands starting
    // at 0, 30, 60 and 90.
    const int32_t W = Bitmap.PixWidth, H = Bitmap.PixHeight, B = CeilDiv(Rows ? H : W, S);
    // One frame per band; each frame takes an index from a pool sized B.
    TPickPool pool(B);
    Frames(Canvas, X, Y, Bitmap, B, Ms, Control, [&](int32_t) {
        const int32_t p = pool.Take();
        // The start is computed in 64 bits so p * S cannot overflow.
        const int64_t at = int64_t(p) * S;
        CopyPart(Canvas, X, Y, Bitmap, Rows ? RectOf(0, at, W, at + S) : RectOf(at, 0, at + S, H));
    });
}

// The squeezed copies ignore flNoTransitions; a skip only ends the frames, and the whole
// picture is put at the end.
template <class DestFn>
bool Stretch(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Count, int32_t Ms, TControl* Control,
             DestFn Dest) {
    // Ms below zero becomes 0; NoTransitions is not checked here.
    TColumnMap columns;
    RunSteps(
        Count, {.Ms = Ms < 0 ? 0 : Ms, .MarkSkipped = false},
        [&](int32_t k) {
            const TRect d = Dest(k);
            // Under a clip that is not a rectangle, the canvas copy squeezes the whole bitmap into
            // d.
            if (!RectClip(Canvas)) {
                Canvas.CopyRect(d, Bitmap.Canvas(), Bitmap.BoundsRect);
                return;
            }
            // Maps the bitmap's full width onto the target width, and the rows are copied at d's
            // height.
            ScaledColumnMap(Bitmap.PixWidth, d.Right - d.Left, columns);
            CopyColumnMap(Canvas.Surface(), Canvas.ClipRect(), d.Left, d.Top, Bitmap, columns, d.Bottom - d.Top);
        },
        [&](int32_t) { RepaintControl(Control); }, [] {});
    // A skip has no action of its own, so this final put is what shows the whole picture in every
    // case.
    return PutBitmapOnCanvas(Canvas, X, Y, Bitmap, Control);
}

}  // namespace

bool CanvasSpacedColumns(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                         TControl* Control) {
    return Spaced(Canvas, X, Y, Bitmap, true, Steps, Ms, Control);
}

bool CanvasSpacedRows(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                      TControl* Control) {
    return Spaced(Canvas, X, Y, Bitmap, false, Steps, Ms, Control);
}

bool CanvasBlindsRight(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                       TControl* Control) {
    return Blinds(Canvas, X, Y, Bitmap, TSweep::Right, Steps, Ms, Control);
}

bool CanvasBlindsLeft(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                      TControl* Control) {
    return Blinds(Canvas, X, Y, Bitmap, TSweep::Left, Steps, Ms, Control);
}

bool CanvasBlindsDown(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                      TControl* Control) {
    return Blinds(Canvas, X, Y, Bitmap, TSweep::Down, Steps, Ms, Control);
}

bool CanvasBlindsRowsOut(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                         TControl* Control) {
    return Blinds(Canvas, X, Y, Bitmap, TSweep::RowsOut, Steps, Ms, Control);
}

bool CanvasBlindsUp(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                    TControl* Control) {
    return Blinds(Canvas, X, Y, Bitmap, TSweep::Up, Steps, Ms, Control);
}

bool CanvasBlindsColumnsIn(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                           TControl* Control) {
    return Blinds(Canvas, X, Y, Bitmap, TSweep::ColumnsIn, Steps, Ms, Control);
}

bool CanvasBlindsRowsIn(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                        TControl* Control) {
    return Blinds(Canvas, X, Y, Bitmap, TSweep::RowsIn, Steps, Ms, Control);
}

void CanvasRandomRows(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                      TControl* Control) {
    RandomBands(Canvas, X, Y, Bitmap, true, Steps, Ms, Control);
}

void CanvasRandomColumns(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                         TControl* Control) {
    RandomBands(Canvas, X, Y, Bitmap, false, Steps, Ms, Control);
}

bool CanvasFromCentre(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                      TControl* Control) {
    if (Bitmap.Empty()) return EndEffectSkip();
    // A step count below 1 becomes 8.
    const int32_t S = Steps < 1 ? 8 : Steps, W = Bitmap.PixWidth, H = Bitmap.PixHeight;
    TRectList strips;
    return Frames(Canvas, X, Y, Bitmap, FromCentreFrames(W, S), Ms, Control, [&](int32_t c) {
        FromCentreStrips(W, H, S, c, strips);
        for (const TRect& s : strips) CopyPart(Canvas, X, Y, Bitmap, s);
    });
}

bool CanvasBandsInterleave(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                           TControl* Control) {
    if (Bitmap.Empty()) return EndEffectSkip();
    const int32_t S = Steps < 1 ? 8 : Steps, W = Bitmap.PixWidth, H = Bitmap.PixHeight;
    TRectList bands;
    return Frames(Canvas, X, Y, Bitmap, InterleaveFrames(H, S), Ms, Control, [&](int32_t d) {
        InterleaveBands(H, S, d, W, bands);
        for (const TRect& b : bands) CopyPart(Canvas, X, Y, Bitmap, b);
    });
}

bool CanvasBandsTwoPass(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                        TControl* Control) {
    if (Bitmap.Empty()) return EndEffectSkip();
    const int32_t S = Steps < 1 ? 8 : Steps, W = Bitmap.PixWidth, H = Bitmap.PixHeight;
    // Two frames per interleave frame, counted in 64 bits and clamped to the 32-bit range.
    return Frames(Canvas, X, Y, Bitmap, Clamp32(2 * int64_t(InterleaveFrames(H, S))), Ms, Control, [&](int32_t f) {
        const int32_t y = TwoPassBand(H, S, f);
        // Each frame copies one full-width band of S rows starting at the row TwoPassBand picks.
        CopyPart(Canvas, X, Y, Bitmap, RectOf(0, y, W, int64_t(y) + S));
    });
}

bool CanvasStretchFromCentre(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                             TControl* Control) {
    if (Bitmap.Empty()) return EndEffectSkip();
    // A step below 1 becomes 1 here, not 8 as in the band effects.
    const int32_t S = Steps < 1 ? 1 : Steps, W = Bitmap.PixWidth, H = Bitmap.PixHeight;
    const int32_t last = StretchCentreLastFrame(W, S);
    // Frames from the second to the one before last are drawn; last ≤ 1 gives no frames, and the
    // final put shows the whole picture.
    return Stretch(Canvas, X, Y, Bitmap, last > 1 ? last - 1 : 0, Ms, Control, [&](int32_t i) {
        // Frame i is 2(i + 2)S wide and centred on X + W/2: with X = 0, W = 100, S = 10, frame 0
        // spans 30..70 and frame 1 spans 20..80.
        const int64_t k = i + 2, c = int64_t(X) + W / 2;
        return RectOf(c - k * S, Y, c + k * S, int64_t(Y) + H);
    });
}

bool CanvasStretchFromLeft(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                           TControl* Control) {
    if (Bitmap.Empty()) return EndEffectSkip();
    const int32_t S = Steps < 1 ? 1 : Steps, W = Bitmap.PixWidth, H = Bitmap.PixHeight;
    // W / S − 1 frames, at least 0, with frame i (i + 1)S wide from X: W = 100, S = 30 gives
    // widths 30 and 60, then the final put.
    return Stretch(Canvas, X, Y, Bitmap, std::max(0, W / S - 1), Ms, Control,
                   [&](int32_t i) { return RectOf(X, Y, X + (i + 1) * int64_t(S), int64_t(Y) + H); });
}

bool CanvasStretchFromRight(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, int32_t Steps, int32_t Ms,
                            TControl* Control) {
    if (Bitmap.Empty()) return EndEffectSkip();
    const int32_t S = Steps < 1 ? 1 : Steps, W = Bitmap.PixWidth, H = Bitmap.PixHeight;
    // The right edge stays at X + W while the left edge moves left by S each frame.
    return Stretch(Canvas, X, Y, Bitmap, std::max(0, W / S - 1), Ms, Control,
                   [&](int32_t i) { return RectOf(int64_t(X) + W - (i + 1) * int64_t(S), Y, int64_t(X) + W, int64_t(Y) + H); });
}
