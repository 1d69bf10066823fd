/*
 * Stretch-in transitions redraw the source squeezed into a column map that grows each frame, and
 * they end by putting the whole source in place. Stretch runs the frames: for each one it lets the
 * caller's Map build the column map, copies through it and pumps messages. StretchSide and
 * StretchFromCentre only choose the frame count and the map builder.
 */
#include "graphics/effects/effect_copy.h"
#include "graphics/effects/effect_geometry.h"
#include "graphics/effects/effect_step.h"
#include "graphics/transitions/transition.h"

namespace {

// The squeezed copies ignore flNoTransitions; a skip only ends the frames, and the whole
// source is put at the end.
template <class MapFn>
bool Stretch(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Frames, int32_t Ms,
             TControl* Control, MapFn Map) {
    TColumnMap map;
    RunSteps(
        Frames, {.Ms = Ms < 0 ? 0 : Ms},
        [&](int32_t k) {
            Map(k, map);
            CopyColumnMap(Target, Target.BoundsRect, X, Y, Source, map, Source.PixHeight);
            // Messages are handled between frames so the program stays responsive during the
            // transition.
            HandleMessages();
        },
        [&](int32_t) { RepaintControl(Control); }, [] {});
    // The last width is never drawn through a map; this put shows the source whole, and its result
    // is returned.
    return Target.PutBitmap(X, Y, Source, dmNormal, Control);
}

bool StretchSide(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                 TControl* Control, bool FromRight) {
    if (Source.Empty()) return EndEffectSkip();
    if (!Control) return Target.PutBitmap(X, Y, Source, dmNormal, nullptr);
    // With Steps at or below 0 the grain is 1. For W = 100 and S = 30 there are 2 frames, of
    // widths 30 and 60, and the put afterwards shows all 100.
    const int32_t S = Steps <= 0 ? 1 : Steps, W = Source.PixWidth;
    return Stretch(Target, X, Y, Source, std::max(0, W / S - 1), Ms, Control,
                   [&](int32_t k, TColumnMap& map) { StretchLeftMap(W, S * (k + 1), FromRight, map); });
}

}  // namespace

bool StretchFromLeft(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                     TControl* Control) {
    return StretchSide(Target, X, Y, Source, Steps, Ms, Control, false);
}

bool StretchFromRight(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                      TControl* Control) {
    return StretchSide(Target, X, Y, Source, Steps, Ms, Control, true);
}

bool StretchFromCentre(TBitmapX& Target, int32_t X, int32_t Y, const TBitmapX& Source, int32_t Steps, int32_t Ms,
                       TControl* Control) {
    if (Source.Empty()) return EndEffectSkip();
    if (!Control) return Target.PutBitmap(X, Y, Source, dmNormal, nullptr);
    const int32_t S = Steps <= 0 ? 1 : Steps, W = Source.PixWidth;
    const int32_t last = StretchCentreLastFrame(W, S);
    // Frames run from number 2 up to last, so last = 5 gives 4 frames; last at or below 1 gives
    // none.
    return Stretch(Target, X, Y, Source, last > 1 ? last - 1 : 0, Ms, Control,
                   [&](int32_t k, TColumnMap& map) { StretchCentreMap(W, S, k + 2, map); });
}
