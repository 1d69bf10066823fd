/*
 * Checks the Transition entry point and the effects it runs. The usual setup draws a 65 x 48
 * sprite at (7, 5) on an 80 x 60 target filled with 40 while a control records repaints and the
 * backend clock counts ticks. Final images are checked against the source with Mismatches,
 * KeyedMismatches or a per-byte formula, and OutsideChanged confirms nothing outside the area
 * moved. Further tests pin frame counts, fade tables, clipping and the flSkippable, flSkipped and
 * flNoTransitions flags. Slide frames are rebuilt from SlideStep geometry and the pattern dissolve
 * from a 4 x 4 cell table, so those must change together with the effects.
 */
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "graphics/effect_fixture.h"
#include "graphics/effects/effect_geometry.h"
#include "graphics/effects/effect_tables.h"
#include "graphics/transitions/transition.h"

namespace {

class TransitionTest : public EffectTest {
protected:
    static constexpr int32_t X = 7, Y = 5;
    static constexpr uint8_t Old = 40;

    // A 65 x 48 sprite (odd width, half width a multiple of the grain) on an 80 x 60 target.
    std::unique_ptr<TBitmapX> Target = Filled(80, 60, Old);
    std::unique_ptr<TBitmapX> Source = Sprite(65, 48);

    // Counts target pixels outside the sprite's area whose blue byte is no longer Old.
    int32_t OutsideChanged() {
        int32_t bad = 0;
        for (int32_t y = 0; y < 60; ++y)
            for (int32_t x = 0; x < 80; ++x)
                if (x < X || x >= X + 65 || y < Y || y >= Y + 48) bad += Target->PixelAddress(x, y)[0] != Old;
        return bad;
    }

    // Largest difference between an area byte and Expect(source byte); Keyed: the area
    // keeps the old bytes where the source has the colour key.
    template <class F>
    int MaxError(F Expect, bool Keyed = false) {
        int worst = 0;
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t i = 0; i < 3 * 65; ++i) {
                // i walks the 195 bytes of a row, and 3 * (i / 3) finds the first byte of the
                // pixel holding byte i, so that pixel can be tested for the key.
                const uint8_t* s = Source->Row(y) + 3 * (i / 3);
                const bool key = Keyed && s[0] == 255 && s[1] == 0 && s[2] == 255;
                const int want = key ? Old : Expect(Source->Row(y)[i]);
                // Area byte i of row y sits at byte 3 * X + i of target row Y + y.
                worst = std::max(worst, std::abs(Target->Row(Y + y)[3 * X + i] - want));
            }
        return worst;
    }
};

// The expected byte for modes whose result is the source byte itself.
int Same(int S) { return S; }

}  // namespace

TEST_F(TransitionTest, EveryValueEndsWithItsFinalImage) {
    for (int value = 0; value <= 40; ++value) {
        // A new target for each value, so no result builds on the one before.
        Target = Filled(80, 60, Old);
        TRecordingControl control(Backend);
        Transition(*Target, X, Y, Source->BoundsRect, *Source, TTransition(value), 8, 5, &control);
        EXPECT_EQ(OutsideChanged(), 0) << value;
        EXPECT_GE(control.Count(), 1u) << value;
        switch (value) {
            // Add, multiply and invert combine each source byte with the old 40, and key pixels
            // keep 40.
            case trAdd: EXPECT_EQ(MaxError([](int s) { return std::min(255, s + Old); }, true), 0); break;
            case trMultiply: EXPECT_EQ(MaxError([](int s) { return (s * Old) >> 8; }, true), 0); break;
            case trInvert: EXPECT_EQ(MaxError([](int s) { return 255 - s; }, true), 0); break;
            case trSlideFromLeft:
            case trSlideFromRight:
            case trSlideFromTop:
            case trSlideFromBottom: EXPECT_EQ(MaxError(Same, true), 0) << value; break;
            // Half blend: (s >> 1) + 20 for every byte, key pixels included.
            case trHalfBlend: EXPECT_EQ(MaxError([](int s) { return (s >> 1) + (Old >> 1); }), 0); break;
            case trBlendPercent:  // 8 % is fraction table 2
                EXPECT_EQ(MaxError([](int s) { return s >= Old ? Old + FractionTables[2][s - Old] : Old - FractionTables[2][Old - s]; }), 0);
                break;
            case trBlendColumns:
            case trBlendRows:
                // Blend columns and rows end near the source but not on it: at least one byte
                // differs and none by more than 32.
                EXPECT_GT(MaxError(Same), 0) << value;
                EXPECT_LE(MaxError(Same), 32) << value;
                break;
            default: EXPECT_EQ(Mismatches(*Target, X, Y, *Source), 0) << value;
        }
        // No timer slot may stay busy after a transition returns.
        for (const TTimerSlot& t : Timers) EXPECT_FALSE(t.Busy) << value;
    }
}

TEST_F(TransitionTest, WithoutAControlTheEffectsDrawTheirEndAtOnce) {
    for (int value = 4; value <= 36; ++value) {
        if (value == trBlendPercent || value == trHalfBlend) continue;
        Backend.SetTime(0);
        Target = Filled(80, 60, Old);
        Transition(*Target, X, Y, Source->BoundsRect, *Source, TTransition(value), 8, 5, nullptr);
        // Slides leave key pixels showing the old 40, so they are compared keyed; blend columns
        // and rows end inexact and are not compared.
        if (value >= trSlideFromLeft) {
            EXPECT_EQ(KeyedMismatches(*Target, X, Y, *Source, Old), 0) << value;
        } else if (value != trBlendColumns && value != trBlendRows) {
            EXPECT_EQ(Mismatches(*Target, X, Y, *Source), 0) << value;
        }
        // Without a control nothing waits, so the clock stays at 0.
        EXPECT_EQ(Now(), 0u) << value;
    }
}

TEST_F(TransitionTest, PlainPutsAndTimedPuts) {
    struct {
        int Value;
        int32_t Steps;
        bool WithControl;
        uint64_t Ticks;
    } cases[] = {
        {trNone, 8, true, 6},     // a timed put: waits Ms after the put
        {trNone, 0, true, 0},     // Steps < 1: a plain put
        {trNone, 8, false, 0},
        {trXor, 8, true, 6},      // not an XOR through this entry point
        {trXor, 8, false, 6},
        {38, 8, false, 6},
        {255, 1, true, 6},
        {trColumns, 0, true, 0},  // a grain of 0 is a plain put
        {trRows, 0, true, 0},
        {trBlendColumns, 0, true, 0},
        {trSlideFromTop, 0, true, 0},
    };
    // Ms 5 gives a single wait of 6 ticks; Steps below 1 and a grain of 0 skip the wait.
    for (auto c : cases) {
        Backend.SetTime(0);
        Target = Filled(80, 60, Old);
        TRecordingControl control(Backend);
        Transition(*Target, X, Y, Source->BoundsRect, *Source, TTransition(c.Value), c.Steps, 5,
                   c.WithControl ? &control : nullptr);
        if (c.Value == trSlideFromTop) {
            EXPECT_EQ(KeyedMismatches(*Target, X, Y, *Source, Old), 0) << c.Value;
        } else {
            EXPECT_EQ(Mismatches(*Target, X, Y, *Source), 0) << c.Value;
        }
        EXPECT_EQ(Now(), c.Ticks) << c.Value;
        // Exactly one repaint when a control is given, none otherwise.
        EXPECT_EQ(control.Count(), c.WithControl ? 1u : 0u) << c.Value;
    }
}

TEST_F(TransitionTest, NegativeGrainOfSpacedLinesDrawsNothing) {
    for (int value : {int(trColumns), int(trRows), int(trBlendColumns), int(trBlendRows)}) {
        Transition(*Target, X, Y, Source->BoundsRect, *Source, TTransition(value), -1, 5, nullptr);
        // Grain -1 leaves every target byte at 40.
        EXPECT_EQ(NotValue(*Target, {0, 0, 80, 60}, Old), 0) << value;
    }
}

TEST_F(TransitionTest, CrossFadeStepsAndTheirClamp) {
    struct {
        int32_t Steps;
        size_t Frames;
    } cases[] = {{32, 31}, {30, 31}, {0, 1}, {-3, 1}, {5, 6}};
    for (auto c : cases) {
        Target = Filled(80, 60, Old);
        auto source = Filled(65, 48, 200);
        TRecordingControl control(Backend, Target.get());
        Transition(*Target, 0, 0, source->BoundsRect, *source, trCrossFade, c.Steps, 2, &control);
        // The final put adds one repaint after the fade frames.
        ASSERT_EQ(control.Count(), c.Frames + 1) << c.Steps;
        // Steps clamp to 0..30 and pick a FadeRamp row; row r gives r + 1 frames, so 32 gives 31
        // and -3 gives 1. Frame j moves 40 toward 200 by the fraction-table entry for the
        // difference 160.
        const int32_t row = std::clamp(c.Steps, 0, 30);
        for (size_t j = 0; j < c.Frames; ++j)
            EXPECT_EQ(control.Bytes[j], Old + FractionTables[size_t(FadeRamp[row][j])][200 - Old]) << c.Steps << " " << j;
        // The last recorded byte is the source value, 200.
        EXPECT_EQ(control.Bytes.back(), 200);
    }
}

TEST_F(TransitionTest, BlendPercentStopsPartWay) {
    struct {
        int32_t Percent, Ms;
        std::vector<int> Bytes;  // the area's byte at each frame
    } cases[] = {
        {2, 5, {}},
        {50, 0, {Old + FractionTables[15][160]}},
        {10, 5, {Old + FractionTables[0][160], Old + FractionTables[2][160], Old + FractionTables[3][160]}},
    };
    // Percent 2 at Ms 5 draws no frame; percent 10 draws three frames with tables 0, 2 and 3, each
    // moving 40 toward 200 by the entry for 160.
    for (auto& c : cases) {
        Target = Filled(80, 60, Old);
        auto source = Filled(65, 48, 200);
        TRecordingControl control(Backend, Target.get());
        BlendPercent(*Target, 0, 0, *source, c.Percent, c.Ms, true, &control);
        EXPECT_EQ(control.Bytes, c.Bytes) << c.Percent;
    }
    // 100 % and more is a full cross-fade; no overflow on the way.
    for (int32_t percent : {100, INT_MAX}) {
        Target = Filled(80, 60, Old);
        BlendPercent(*Target, X, Y, *Source, percent, 1, true, nullptr);
        EXPECT_EQ(Mismatches(*Target, X, Y, *Source), 0) << percent;
    }
}

TEST_F(TransitionTest, ArchiveLikeInstantModesIgnoreStepsAndControl) {
    for (int value : {int(trAdd), int(trMultiply), int(trInvert)}) {
        Backend.SetTime(0);
        Target = Filled(80, 60, Old);
        // Transition returns false for these modes; the green byte at (7, 5) still changes at once
        // and the clock stays at 0.
        EXPECT_FALSE(Transition(*Target, X, Y, Source->BoundsRect, *Source, TTransition(value), 0, 50, nullptr));
        EXPECT_NE(Target->PixelAddress(X, Y)[1], Old) << value;
        EXPECT_EQ(Now(), 0u);
    }
}

TEST_F(TransitionTest, EmptySourceKeepsTheSkipWindowAnEmptyPartClosesIt) {
    // A 0 x 0 source makes Transition return true and leaves flSkippable as it was, open or
    // closed.
    auto empty = TBitmapX::CreateBlank(0, 0, 0, false);
    // Zero width, right before left, and a part wholly right of the 65-wide source: each clips to
    // nothing.
    const TRect parts[] = {{0, 0, 0, 10}, {10, 10, 5, 20}, {70, 0, 90, 10}};
    for (bool open : {true, false}) {
        FlagBoard->Put(flSkippable, open);
        EXPECT_TRUE(Transition(*Target, X, Y, {0, 0, 10, 10}, *empty, trCrossFade, 8, 5, nullptr));
        EXPECT_EQ(Flag(flSkippable), open);
    }
    for (const TRect& part : parts) {
        EnableEffectSkip();
        // Every mode given an empty part closes the window and draws nothing, so the target stays
        // 40.
        for (int value : {int(trNone), int(trFadeIn), int(trBlendPercent), int(trIris)}) {
            EnableEffectSkip();
            Transition(*Target, X, Y, part, *Source, TTransition(value), 8, 5, nullptr);
            EXPECT_FALSE(Flag(flSkippable));
        }
    }
    EXPECT_EQ(NotValue(*Target, {0, 0, 80, 60}, Old), 0);
}

TEST_F(TransitionTest, PartReachingPastTheSourceIsClipped) {
    TRecordingControl control(Backend);
    Transition(*Target, 10, 10, {-5, 40, 20, 60}, *Source, trCrossFade, 4, 1, &control);
    // Source rows 40..47, columns 0..19 land at (15, 10).
    int32_t bad = 0;
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 80; ++x) {
            // The 5 clipped columns shift the drawn part right by 5, to x 15..34; the part's rows
            // past 47 fall outside the 48-row source, leaving 8 rows at y 10..17.
            const bool inside = x >= 15 && x < 35 && y >= 10 && y < 18;
            const uint8_t want = inside ? Source->PixelAddress(x - 15, y - 10 + 40)[0] : Old;
            bad += Target->PixelAddress(x, y)[0] != want;
        }
    EXPECT_EQ(bad, 0);
}

TEST_F(TransitionTest, SkipEndsWithTheSourceOnlyInsideTheWindow) {
    for (int value : {int(trRandomBlocks), int(trFadeIn), int(trIris), int(trShards), int(trBlindsDown),
                      int(trStretchFromLeft), int(trDiagonalBlend), int(trPatternDissolve)}) {
        for (bool window : {true, false}) {
            Backend.SetTime(0);
            FlagBoard->Put(flSkipped, false);
            Target = Filled(80, 60, Old);
            // Return is held before the effect starts; with the window open the effect stops early
            // and puts the source whole.
            HoldReturn();
            if (window) EnableEffectSkip();
            TRecordingControl control(Backend);
            Transition(*Target, X, Y, Source->BoundsRect, *Source, TTransition(value), 4, 5, &control);
            EXPECT_EQ(Mismatches(*Target, X, Y, *Source), 0) << value;
            EXPECT_EQ(Flag(flSkipped), window) << value;
            EXPECT_FALSE(Flag(flSkippable)) << value;
            if (window) {
                EXPECT_LE(Now(), 12u) << value;  // the first frame, at most a closing wait
            } else {
                EXPECT_GT(Now(), 12u) << value;
            }
            // Scripting Return released and processing messages clears the key before the next
            // pass.
            Backend.ScriptKey(Now(), VK_RETURN, false);
            Application().ProcessMessages();
        }
    }
}

TEST_F(TransitionTest, SlidesIgnoreSkips) {
    HoldReturn();
    EnableEffectSkip();
    TRecordingControl control(Backend);
    // Even with Return held and skipping enabled, the slide runs all its frames and leaves
    // flSkipped clear.
    Transition(*Target, X, Y, Source->BoundsRect, *Source, trSlideFromRight, 8, 5, &control);
    EXPECT_EQ(control.Count(), 9u);  // 65 div 8 frames, then the sprite whole for the last column
    EXPECT_FALSE(Flag(flSkipped));
    EXPECT_EQ(KeyedMismatches(*Target, X, Y, *Source, Old), 0);
}

TEST_F(TransitionTest, SlidesEndWithTheSpriteOverTheBackground) {
    // A keyed sprite [key, 10, 20, 30, 40] laid along a row or down a column, grain 2 (the
    // last frame leaves a remainder of 1), over a background of 99 at (3, 2).
    for (int value = trSlideFromLeft; value <= trSlideFromBottom; ++value) {
        const bool across = value == trSlideFromLeft || value == trSlideFromRight;
        for (int32_t thickness : {1, 3}) {
            const int32_t W = across ? 5 : thickness, H = across ? thickness : 5;
            auto sprite = TBitmapX::CreateBlank(W, H, 0, false);
            for (int32_t y = 0; y < H; ++y)
                for (int32_t x = 0; x < W; ++x) {
                    const int32_t i = across ? x : y;
                    uint8_t* p = sprite->PixelAddress(x, y);
                    // Index 0 is the key (255, 0, 255); index i > 0 is 10 * i in every channel.
                    p[0] = i == 0 ? 255 : uint8_t(10 * i);
                    p[1] = i == 0 ? 0 : uint8_t(10 * i);
                    p[2] = i == 0 ? 255 : uint8_t(10 * i);
                }
            auto target = Filled(12, 10, 99);
            TRecordingControl control(Backend);
            Transition(*target, 3, 2, sprite->BoundsRect, *sprite, TTransition(value), 2, 1, &control);
            EXPECT_EQ(control.Count(), 3u) << value << " " << thickness;  // two frames and the whole sprite
            for (int32_t y = 0; y < 10; ++y)
                for (int32_t x = 0; x < 12; ++x) {
                    const int32_t ax = x - 3, ay = y - 2, i = across ? ax : ay;
                    // on marks sprite pixels other than the key; the key pixel and everything
                    // outside the sprite's box stay 99.
                    const bool on = ax >= 0 && ax < W && ay >= 0 && ay < H && i > 0;
                    EXPECT_EQ(target->PixelAddress(x, y)[0], on ? 10 * i : 99) << value << " " << thickness << " at " << x << "," << y;
                }
        }
    }
}

// Every frame of a slide against the two passes of its geometry: the restore of the
// background saved before the first frame, then the sprite keyed; over the target, across
// its edges, and with the target itself for the sprite (at (5, -48) the first frame of
// the slide from the bottom reads the rows it writes, five pixels along).
TEST_F(TransitionTest, SlideFramesAreTheSpriteOverTheSavedBackground) {
    using TSlideFn = bool (*)(TBitmapX&, int32_t, int32_t, const TBitmapX&, int32_t, int32_t, TControl*);
    // Each slide kind is paired with its function, so the model uses the same geometry as the
    // effect.
    const std::pair<TSlide, TSlideFn> kinds[] = {{TSlide::FromLeft, SlideFromLeft},
                                                 {TSlide::FromRight, SlideFromRight},
                                                 {TSlide::FromTop, SlideFromTop},
                                                 {TSlide::FromBottom, SlideFromBottom}};
    for (const auto& kind : kinds)
        for (TPoint at : {TPoint{7, 5}, TPoint{-20, 5}, TPoint{10, 40}, TPoint{5, -30}, TPoint{60, 3}, TPoint{5, -48}})
            for (bool self : {false, true}) {
                SCOPED_TRACE(testing::Message() << int(kind.first) << " at " << at.X << "," << at.Y
                                                << (self ? " self" : ""));
                // target and model start identical; the real slide runs on target while model is
                // redrawn from the geometry.
                auto target = Pattern(80, 60, 1), model = Pattern(80, 60, 1);
                // With self the sprite is the target itself, so the slide reads pixels it is also
                // writing; the model mirrors this with its own copy.
                const TBitmapX& sprite = self ? *target : *Source;
                const TBitmapX& modelSprite = self ? *model : *Source;
                const int32_t W = sprite.PixWidth, H = sprite.PixHeight;
                TFrameControl control(*target);
                // Step 8 and Ms 0, so frames come without waiting.
                kind.second(*target, at.X, at.Y, sprite, 8, 0, &control);

                // Saves the background under the sprite's box from the still untouched model, as
                // the frames restore from it.
                auto saved = TBitmapX::CreateBlank(W, H, 0, false);
                saved->BlitCopy(0, 0, {at.X, at.Y, at.X + W, at.Y + H}, *model, false);
                const int32_t frames = SlideFrames(kind.first, 8, W, H);
                // The slide may repaint more often than the geometry has frames, so only the first
                // frames are compared.
                ASSERT_GE(control.Frames.size(), size_t(frames));
                for (int32_t k = 0; k < frames; ++k) {
                    const TSlideFrame f = SlideStep(kind.first, 8, W, H, k);
                    // Each frame first restores the saved rectangle and then draws its part of the
                    // sprite keyed, both placed relative to at.
                    model->BlitCopy(at.X + f.Restore.Left, at.Y + f.Restore.Top, f.Restore, *saved, false);
                    model->BlitKeyed(at.X + f.At.X, at.Y + f.At.Y, f.Sprite, modelSprite);
                    EXPECT_TRUE(control.Frames[size_t(k)] == Bytes(*model)) << "frame " << k;
                }
            }
}

TEST_F(TransitionTest, PinnedFrameCounts) {
    struct {
        int Value;
        int32_t W, H, Steps;
        size_t Repaints;
    } cases[] = {
        {trBlindsDown, 640, 480, 24, 44},
        {trRandomRows, 30, 100, 8, 3},       // after the 1st and 13th band and at the end
        {trStretchFromCentre, 33, 10, 8, 1},  // narrower than 4 x Steps + 2: only the final put
        {trStretchFromCentre, 640, 20, 8, 39},
        {trStretchFromLeft, 20, 10, 11, 1},
        {trSlideFromLeft, 10, 10, 16, 0},     // no frame and no sprite
        {trSlideFromTop, 20, 10, 16, 1},      // the sprite at once
        {trBandsInterleave, 20, 100, 10, 2},  // F = 11: frames 0..4, a repaint at 3 and at the end
        {trBandsTwoPass, 20, 100, 10, 3},
        {trColumns, 20, 10, 4, 8},
        {trIris, 6, 8, 2, 3},  // 2.5 rings round to 2
    };
    for (auto c : cases) {
        // A pattern source over a target of 40, with Ms 1.
        auto target = Filled(c.W, c.H, Old);
        auto source = Pattern(c.W, c.H);
        TRecordingControl control(Backend);
        Transition(*target, 0, 0, source->BoundsRect, *source, TTransition(c.Value), c.Steps, 1, &control);
        EXPECT_EQ(control.Count(), c.Repaints) << c.Value;
        // SlideFromLeft at 10 wide with step 16 draws nothing, so its end image is not compared.
        if (c.Value != trSlideFromLeft) {
            EXPECT_EQ(Mismatches(*target, 0, 0, *source), 0) << c.Value;
        }
    }
}

TEST_F(TransitionTest, NoTransitionsRunsFramesBackToBackButNotStretches) {
    FlagBoard->Put(flNoTransitions, true);
    TRecordingControl control(Backend);
    Transition(*Target, X, Y, Source->BoundsRect, *Source, trBlindsDown, 8, 50, &control);
    // flNoTransitions still runs every frame, 14 repaints in all.
    EXPECT_EQ(control.Count(), 8u + 6u);
    EXPECT_EQ(Now(), 14u);  // 0 ms timers, each ending once the tick moves
    Backend.SetTime(0);
    StretchFromLeft(*Target, X, Y, *Source, 16, 50, &control);
    // StretchFromLeft ignores the flag: three waits of 51 ticks each for Ms 50.
    EXPECT_EQ(Now(), 3u * 51);
}

TEST_F(TransitionTest, PatternDissolveKeepsItsPhaseWhenTheAreaIsCut) {
    // The area starts 3 columns left of the target: area column c = x + 3 uses cell column
    // (13 + c) mod 4, and row y cell row y mod 4.
    const int frame8[4][4] = {{0, 5, 2, 5}, {3, 6, 1, 4}, {6, 3, 4, 1}, {7, 0, 7, 2}};
    auto target = Filled(20, 8, Old);
    auto source = Pattern(13, 8);
    struct TFrames : TControl {
        TBitmapX& Watch;
        std::vector<std::unique_ptr<TBitmapX>> Shots;
        // Each repaint stores a full copy of the watched target.
        explicit TFrames(TBitmapX& W) : Watch(W) {}
        void Repaint() override { Shots.push_back(Watch.CopyToNew(Watch.BoundsRect)); }
    } frames(*target);
    // The area starts at x -3 with 8 steps and Ms 0, giving one snapshot per frame, 8 in all.
    PatternDissolve(*target, -3, 0, *source, 8, 0, &frames);
    ASSERT_EQ(frames.Shots.size(), 8u);
    for (int k = 0; k < 8; ++k)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 20; ++x) {
                const int c = x + 3;
                // A byte switches from the frame that equals its cell's threshold: x 0 is c 3,
                // cell column (13 + 3) mod 4 = 0, so at y 0 it switches in frame 0. Columns c of
                // 13 and more lie past the 13-wide source and never switch.
                const bool switched = c < 13 && frame8[y % 4][(13 + c) % 4] <= k;
                const uint8_t want = switched ? source->PixelAddress(c, y)[0] : Old;
                ASSERT_EQ(frames.Shots[size_t(k)]->PixelAddress(x, y)[0], want) << k << " " << x << " " << y;
            }
}
