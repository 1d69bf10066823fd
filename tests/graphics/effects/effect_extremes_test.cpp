// The effects at positions near the limits of 32 bits and with grains far too large:
// nothing outside the area is written, what is visible ends as the effect leaves it, and
// no arithmetic overflows (the sanitizer build runs these too).
#include <algorithm>
#include <climits>

#include "graphics/effect_fixture.h"
#include "graphics/core/canvas.h"
#include "graphics/canvas_effects/canvas_transition.h"
#include "graphics/fills/fill_effects.h"
#include "graphics/transitions/transition.h"
#include "platform/headless/headless_window.h"

namespace {

class EffectExtremes : public EffectTest {
protected:
    static constexpr uint8_t Old = 40;
    std::unique_ptr<TBitmapX> Source = Pattern(13, 9);
};

// Transitions that do not end with the source itself.
bool EndsBlended(int Value) {
    return Value == trAdd || Value == trMultiply || Value == trInvert || Value == trBlendPercent ||
           Value == trHalfBlend || Value == trBlendColumns || Value == trBlendRows;
}

// Transitions whose frame count grows with the grain.
bool FramesGrowWithTheGrain(int Value) {
    return Value == trColumns || Value == trRows || Value == trBlendColumns || Value == trBlendRows ||
           (Value >= trBlindsRight && Value <= trBlindsRowsIn);
}

const TPoint Positions[] = {
    {INT_MAX - 4, 3},  {INT_MIN + 4, 3},  {3, INT_MAX - 4}, {3, INT_MIN + 4}, {INT_MAX, INT_MAX},
    {INT_MIN, INT_MIN}, {-6, -4},          {30, 25},         {-12, 8},
};

}  // namespace

TEST_F(EffectExtremes, TransitionsAtAnyPosition) {
    for (int value = 0; value <= 40; ++value)
        for (const TPoint& at : Positions) {
            auto target = Filled(36, 28, Old);
            TRecordingControl control(Backend);
            Transition(*target, at.X, at.Y, Source->BoundsRect, *Source, TTransition(value), 4, 0, &control);
            // Inside the target, the pixels the area covers and no others.
            int32_t bad = 0;
            for (int32_t y = 0; y < 28; ++y)
                for (int32_t x = 0; x < 36; ++x) {
                    const int64_t sx = int64_t(x) - at.X, sy = int64_t(y) - at.Y;
                    const bool inside = sx >= 0 && sx < 13 && sy >= 0 && sy < 9;
                    const uint8_t* p = target->PixelAddress(x, y);
                    if (!inside) {
                        bad += p[0] != Old || p[1] != Old || p[2] != Old;
                    } else if (!EndsBlended(value)) {
                        const uint8_t* s = Source->PixelAddress(int32_t(sx), int32_t(sy));
                        bad += p[0] != s[0] || p[1] != s[1] || p[2] != s[2];
                    }
                }
            EXPECT_EQ(bad, 0) << value << " at " << at.X << "," << at.Y;
        }
}

TEST_F(EffectExtremes, TransitionsWithHugeGrains) {
    for (int value = 4; value <= 37; ++value) {
        if (FramesGrowWithTheGrain(value)) continue;
        for (int32_t steps : {INT_MAX, INT_MAX - 1, INT_MIN}) {
            for (const TPoint& at : {TPoint{-6, -4}, TPoint{INT_MAX - 4, 3}}) {
                auto target = Filled(36, 28, Old);
                TRecordingControl control(Backend);
                Transition(*target, at.X, at.Y, Source->BoundsRect, *Source, TTransition(value), steps, 0, &control);
                if (at.X < 0 && !EndsBlended(value) && value < trSlideFromLeft) {
                    EXPECT_EQ(Mismatches(*target, 0, 0, *Source->CopyToNew({6, 4, 13, 9})), 0) << value << " " << steps;
                }
            }
        }
    }
}

// Each fill ends as it does with a small grain: the colour (grey here), black, white, or
// for the diagonal darkening every byte halved at least once.
TEST_F(EffectExtremes, FillsWithHugeGrains) {
    const TRect all{0, 0, 36, 28};
    for (int value = 0; value <= 17; ++value) {
        if (value == feLines || value == 6 || (value >= feBlindsLeft && value <= feBlindsUp)) continue;
        for (int32_t steps : {INT_MAX, INT_MIN}) {
            auto target = Filled(36, 28, Old);
            TRecordingControl control(Backend);
            FillEffect(*target, TFillEffect(value), steps, 0, 0x505050, &control);
            if (value == feDiagonalDarken) {
                int32_t bright = 0;
                for (int32_t y = 0; y < 28; ++y)
                    for (int32_t i = 0; i < 3 * 36; ++i) bright += target->Row(y)[i] > Old / 2;
                EXPECT_EQ(bright, 0) << steps;
                continue;
            }
            const uint8_t end = value == feFadeOut || value == fePatternToBlack ? 0 : value == feFadeToWhite ? 255 : 0x50;
            EXPECT_EQ(NotValue(*target, all, end), 0) << value << " " << steps;
        }
    }
    auto target = Filled(36, 28, Old);
    // No ring lies as far in as the last one asked for.
    FillIrisClose(*target, target->BoundsRect, INT_MAX, 0, 0x505050, INT_MAX, nullptr);
    EXPECT_EQ(NotValue(*target, all, Old), 0);
    FillBlockDissolve(*target, target->BoundsRect, INT_MAX, 0, 0x505050, INT_MAX, nullptr);
    EXPECT_EQ(NotValue(*target, all, 0x50), 0);
}

TEST_F(EffectExtremes, CanvasTransitionsAtAnyPositionAndGrain) {
    TFrontBuffer& front = Window->Canvas();
    TCanvas canvas(front);
    // Bytes of the top-left corner of the window outside the area at At that are not Old.
    auto Outside = [&](TPoint At) {
        int32_t bad = 0;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 60; ++x) {
                const int64_t sx = int64_t(x) - At.X, sy = int64_t(y) - At.Y;
                if (sx < 0 || sx >= 13 || sy < 0 || sy >= 9) bad += front.SurfaceRow(y)[3 * x] != Old;
            }
        return bad;
    };
    auto Clear = [&] {
        for (int32_t y = 0; y < 40; ++y) std::fill_n(front.SurfaceRow(y), 3 * 60, Old);
    };
    const int Kinds[] = {0, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29, 32};
    for (int kind : Kinds) {
        const bool grows = kind == ctColumns || kind == ctRows || (kind >= ctBlindsRight && kind <= ctBlindsRowsIn);
        for (const TPoint& at : Positions)
            for (int32_t steps : {4, INT_MAX, INT_MIN + 1}) {
                if (grows && steps == INT_MAX) continue;
                Clear();
                CanvasTransition(TCanvasTransition(kind), canvas, at.X, at.Y, Source->BoundsRect, *Source, steps, 0,
                                 nullptr);
                // The spaced lines follow the canvas, not the picture.
                if (kind != ctColumns && kind != ctRows) {
                    EXPECT_EQ(Outside(at), 0) << kind << " at " << at.X << "," << at.Y;
                }
                if (kind != ctBlendPercent && at.X == -6) {
                    EXPECT_EQ(Mismatches(front, 0, 0, *Source->CopyToNew({6, 4, 13, 9})), 0) << kind << " " << steps;
                }
            }
    }
    // Straight calls take a grain as it comes.
    Clear();
    CanvasFadeIn(canvas, INT_MAX - 3, 0, *Source, INT_MAX, 0, nullptr);
    CanvasCrossFade(canvas, INT_MIN + 3, 0, *Source, INT_MIN, 0, nullptr);
    CanvasBlendPercent(canvas, INT_MAX, INT_MIN, *Source, INT_MAX - 2, 0, true, nullptr);
    CanvasRandomBlocks(canvas, INT_MAX - 2, 0, *Source, INT_MAX, 0, nullptr);
    CanvasIrisOpen(canvas, INT_MIN, 0, *Source, INT_MAX, 0, nullptr);
    CanvasFromCentre(canvas, 0, INT_MAX, *Source, INT_MAX, 0, nullptr);
    CanvasStretchFromCentre(canvas, INT_MAX, 0, *Source, INT_MAX, 0, nullptr);
    CanvasRandomRows(canvas, 0, INT_MIN, *Source, INT_MAX, 0, nullptr);
    CanvasBandsInterleave(canvas, INT_MAX, 0, *Source, INT_MAX, 0, nullptr);
    EXPECT_EQ(Outside({INT_MAX, INT_MAX}), 0);
}
