/*
 * Band effects copy strips of the source onto the area at (X, Y) frame by frame: in random order,
 * as FromCentreStrips lays them out, or interleaved in one or two passes. Without a control, each
 * puts the source at once. Otherwise Steps (8 when below 1) sets the strip size, and a draw
 * callback goes to ShownFrames, which repaints every frame, or to SparseFrames, which repaints
 * only on chosen frames and once at the end.
 */
#include "graphics/effects/effect_geometry.h"
#include "graphics/effects/effect_random.h"
#include "graphics/transitions/transition.h"
#include "graphics/transitions/transition_frames.h"

namespace {

// Bands of S rows (or columns) in random order; the control is shown after the 1st,
// 13th, 25th ... band and at the end.
bool RandomBands(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, bool Rows, int32_t Steps,
                 int32_t Ms, TControl* Control) {
    if (Source.Empty()) return EndEffectSkip();
    if (!Control) return Target.PutBitmap(X, Y, Source, dmNormal, nullptr);
    // For example, a 100-row source with S 8 gives CeilDiv(100, 8) = 13 bands, one per frame, the
    // last starting at row 96.
    const int32_t S = Steps <= 0 ? 8 : Steps, W = Source.PixWidth, H = Source.PixHeight;
    // The pool holds one index per band; each frame takes one and places its band at S times that
    // index.
    TPickPool pool(CeilDiv(Rows ? H : W, S));
    return SparseFrames(
        Target, X, Y, Source, CeilDiv(Rows ? H : W, S), Ms, Control,
        [&](int32_t) {
            const int32_t p = pool.Take();
            const int64_t at = int64_t(S) * p;
            CopyPart(Target, X, Y, Source, Rows ? RectOf(0, at, W, at + S) : RectOf(at, 0, at + S, H));
        },
        [](int32_t k) { return (k + 1) % 12 == 1; });
}

}  // namespace

bool RandomRows(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                TControl* Control) {
    return RandomBands(Target, X, Y, Source, true, Steps, Ms, Control);
}

bool RandomColumns(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                   TControl* Control) {
    return RandomBands(Target, X, Y, Source, false, Steps, Ms, Control);
}

bool ColumnsFromCentre(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                       TControl* Control) {
    if (Source.Empty()) return EndEffectSkip();
    if (!Control) return Target.PutBitmap(X, Y, Source, dmNormal, nullptr);
    const int32_t S = Steps < 1 ? 8 : Steps, W = Source.PixWidth, H = Source.PixHeight;
    TRectList strips;
    return ShownFrames(Target, X, Y, Source, FromCentreFrames(W, S), Ms, Control, [&](int32_t k) {
        FromCentreStrips(W, H, S, k, strips);
        for (const TRect& s : strips) CopyPart(Target, X, Y, Source, s);
    });
}

bool BandsInterleave(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                     TControl* Control) {
    if (Source.Empty()) return EndEffectSkip();
    if (!Control) return Target.PutBitmap(X, Y, Source, dmNormal, nullptr);
    const int32_t S = Steps < 1 ? 8 : Steps, W = Source.PixWidth, H = Source.PixHeight;
    TRectList bands;
    return SparseFrames(
        Target, X, Y, Source, InterleaveFrames(H, S), Ms, Control,
        [&](int32_t g) {
            InterleaveBands(H, S, g, W, bands);
            for (const TRect& b : bands) CopyPart(Target, X, Y, Source, b);
        },
        [](int32_t g) { return g % 12 == 3; });
}

bool BandsTwoPass(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                  TControl* Control) {
    if (Source.Empty()) return EndEffectSkip();
    if (!Control) return Target.PutBitmap(X, Y, Source, dmNormal, nullptr);
    const int32_t S = Steps < 1 ? 8 : Steps, W = Source.PixWidth, H = Source.PixHeight;
    // There are n frames per pass, so the two passes make 2 n, clamped to 32 bits.
    const int32_t n = InterleaveFrames(H, S);
    return SparseFrames(
        Target, X, Y, Source, Clamp32(2 * int64_t(n)), Ms, Control,
        [&](int32_t f) {
            const int32_t y = TwoPassBand(H, S, f);
            CopyPart(Target, X, Y, Source, RectOf(0, y, W, int64_t(y) + S));
        },
        [&](int32_t f) { return (f < n ? f : 2 * n - 1 - f) % 12 == 3; });
}
