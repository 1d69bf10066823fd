/*
 * Runs the fill effects on small bitmaps under the fixture's virtual clock and recording controls,
 * checking for each effect the number of repaints, the ticks that pass and the pixels left at the
 * end. Further tests cover the instant path taken without a control or with flNoTransitions set,
 * the per-frame bytes of the fades against FadeRamp, the Return-key skip window, the iris ring
 * count, clipping to the rectangle, the block dissolve tints and an empty bitmap. Every pass must
 * finish with no timer slot still busy.
 */
#include "graphics/effect_fixture.h"
#include "graphics/effects/effect_tables.h"
#include "graphics/fills/fill_effects.h"

namespace {

using FillEffectTest = EffectTest;

// All three bytes are 0x50, which is the value the coloured end states are checked against.
constexpr TColor Grey = 0x505050;

// What a case must leave: Colour is all 0x50, Black all 0 and White all 255, while Darker needs
// each byte at most half of its starting value.
enum TEnd { Colour, Black, White, Darker };

struct TFillCase {
    // The effect number, passed as a raw int, so values that are not enumerators (6, 18, 255) can
    // be run as well; the table expects those three to end like feLines.
    int Value;
    // The number of repaints the recording control should count.
    size_t Repaints;
    uint64_t Ticks;  // virtual time with Ms 5: each step lasts 6 ticks (the wait ends past its finish)
    TEnd End;
};

// A 65 x 48 bitmap (odd width, half width a multiple of the grain) with grain 8.
const TFillCase FillCases[] = {
    {feLines, 8, 8 * 6, Colour},
    {feFadeOut, 10, 10 * 6, Black},
    {feFadeToWhite, 10, 10 * 6, White},
    {feRandomBlocks, 9, 9 * 6, Colour},
    {feBlockDissolve, 27, 27 * 3, Colour},
    {feDiagonalDarken, 19, 19 * 6, Darker},
    {6, 8, 8 * 6, Colour},
    {fePatternToBlack, 8, 8 * 6, Black},
    {feBlindsLeft, 17, 17 * 6, Colour},
    {feBlindsRight, 17, 17 * 6, Colour},
    {feBlindsDown, 14, 14 * 6, Colour},
    {feBlindsUp, 14, 14 * 6, Colour},
    {feRandomRows, 2, 6 * 6, Colour},
    {feRandomColumns, 2, 9 * 6, Colour},
    {feFromCentre, 9, 5 * 6, Colour},
    {feIrisOpen, 6, 6 * 6, Colour},
    {feIrisClose, 6, 6 * 6, Colour},
    {feShards, 16, 16 * 6, Colour},
    {18, 8, 8 * 6, Colour},
    {255, 8, 8 * 6, Colour},
};

}  // namespace

// Each case runs with grain 8 and Ms 5 from time 0; Repaints and Ticks can differ, as for
// feRandomRows, where 2 repaints take 6 * 6 ticks.
TEST_F(FillEffectTest, EveryValueCoversTheBitmapAtItsOwnPace) {
    for (const TFillCase& c : FillCases) {
        Backend.SetTime(0);
        auto bitmap = Pattern(65, 48);
        // A second bitmap built by the same Pattern call holds the starting bytes, since the first
        // one is overwritten by the fill.
        auto before = Pattern(65, 48);
        TRecordingControl control(Backend);
        FillEffect(*bitmap, TFillEffect(c.Value), 8, 5, Grey, &control);
        EXPECT_EQ(control.Count(), c.Repaints) << c.Value;
        EXPECT_EQ(Now(), c.Ticks) << c.Value;
        const TRect all{0, 0, 65, 48};
        switch (c.End) {
            case Colour: EXPECT_EQ(NotValue(*bitmap, all, 0x50), 0) << c.Value; break;
            case Black: EXPECT_EQ(NotValue(*bitmap, all, 0), 0) << c.Value; break;
            case White: EXPECT_EQ(NotValue(*bitmap, all, 255), 0) << c.Value; break;
            case Darker:
                for (int32_t y = 0; y < 48; ++y)
                    for (int32_t i = 0; i < 3 * 65; ++i) ASSERT_LE(bitmap->Row(y)[i], before->Row(y)[i] / 2) << y << " " << i;
                break;
        }
        // A busy slot would mean a wait left running, which would also shift the tick count of the
        // next case.
        for (const TTimerSlot& t : Timers) EXPECT_FALSE(t.Busy) << c.Value;
    }
}

// Without a control the fill happens at once with no repaint; with flNoTransitions and a control
// it takes a single repaint; either way no time passes.
TEST_F(FillEffectTest, NoControlOrNoTransitionsFillsAtOnceWithTheColour) {
    for (bool noTransitions : {false, true}) {
        FlagBoard->Put(flNoTransitions, noTransitions);
        for (int value : {int(feFadeOut), int(feIrisClose), int(feShards), int(fePatternToBlack)}) {
            auto bitmap = Pattern(40, 30);
            TRecordingControl control(Backend);
            FillEffect(*bitmap, TFillEffect(value), 8, 50, Grey, noTransitions ? &control : nullptr);
            EXPECT_EQ(NotValue(*bitmap, {0, 0, 40, 30}, 0x50), 0) << value;
            EXPECT_EQ(control.Count(), noTransitions ? 1u : 0u) << value;
            EXPECT_EQ(Now(), 0u) << value;
        }
    }
}

// Steps picks the ramp row, clamped to 0..30: 32 reads row 30 and -4 reads row 0.
TEST_F(FillEffectTest, FadeOutFollowsTheRampDownward) {
    struct {
        int32_t Steps;
        int32_t Row;  // the ramp row read
    } cases[] = {{3, 3}, {0, 0}, {32, 30}, {-4, 0}};
    for (auto c : cases) {
        auto bitmap = Filled(8, 4, 200);
        TRecordingControl control(Backend, bitmap.get());
        FadeOut(*bitmap, {0, 0, 8, 4}, c.Steps, 10, &control);
        std::vector<int> expected;
        // Frames walk down the row from entry Row to entry 0 and then finish at black; for Steps 0
        // that gives 200 scaled by row 16, which is 106, followed by 0.
        for (int32_t j = c.Row; j >= 0; --j) expected.push_back(FractionTables[size_t(FadeRamp[c.Row][j])][200]);
        expected.push_back(0);
        EXPECT_EQ(control.Bytes, expected) << c.Steps;
    }
    EXPECT_EQ(FractionTables[size_t(FadeRamp[0][0])][200], 106);
}

TEST_F(FillEffectTest, FadeToWhiteRisesThroughTheRamp) {
    auto bitmap = Filled(4, 2, 100);
    TRecordingControl control(Backend, bitmap.get());
    FadeToWhite(*bitmap, {0, 0, 4, 2}, 1, 0, &control);
    // Row 1 of the ramp is {10, 21}, taken from the top down and applied to 255 - 100 = 155, then
    // the final frame is white.
    EXPECT_EQ(control.Bytes, (std::vector<int>{255 - FractionTables[21][155], 255 - FractionTables[10][155], 255}));
}

TEST_F(FillEffectTest, NoTransitionsRunsAFadeAsOneImmediateFrame) {
    FlagBoard->Put(flNoTransitions, true);
    auto bitmap = Filled(4, 2, 200);
    TRecordingControl control(Backend, bitmap.get());
    FadeOut(*bitmap, {0, 0, 4, 2}, 20, 100, &control);
    // A single frame at ramp row 0, so 200 becomes 106, and then black, whatever Steps and Ms were
    // passed.
    EXPECT_EQ(control.Bytes, (std::vector<int>{106, 0}));
    // The frame's and the closing wait's 0 ms timers each end once the tick moves.
    EXPECT_EQ(Now(), 2u);
}

// Return is held each pass; only when the skip window is open does the fade stop early and set
// flSkipped, and both passes leave flSkippable cleared.
TEST_F(FillEffectTest, SkipOnlyInsideTheSkipWindow) {
    // The title menu's fade: Steps 16, Ms 70.
    for (bool window : {true, false}) {
        Backend.SetTime(0);
        FlagBoard->Put(flSkipped, false);
        HoldReturn();
        if (window) EnableEffectSkip();
        auto bitmap = Filled(16, 8, 200);
        TRecordingControl control(Backend);
        FillEffect(*bitmap, feFadeOut, 16, 70, 0, &control);
        EXPECT_EQ(NotValue(*bitmap, {0, 0, 16, 8}, 0), 0);
        EXPECT_EQ(Flag(flSkipped), window);
        EXPECT_FALSE(Flag(flSkippable));
        // Cut short: no frame shown, then the closing wait and the black fill.
        EXPECT_EQ(control.Count(), window ? 1u : 18u);
        EXPECT_EQ(Now(), window ? 71u : 18u * 71);
        for (const TTimerSlot& t : Timers) EXPECT_FALSE(t.Busy);
        // Releases Return and handles the message so that the held key does not carry over into
        // the next pass.
        Backend.ScriptKey(Now(), VK_RETURN, false);
        Application().ProcessMessages();
    }
}

TEST_F(FillEffectTest, IrisCloseIsNeverCutShortAndRunsWithoutAControl) {
    HoldReturn();
    EnableEffectSkip();
    auto bitmap = Pattern(40, 30);
    // Grain 4 and Ms 3: each step lasts 4 ticks, and the ring radius uses half-sizes of 40 / 2 / 4
    // = 5 and 30 / 2 / 4 = 3.75.
    FillIrisClose(*bitmap, {0, 0, 40, 30}, 4, 3, Grey, 0, nullptr);
    EXPECT_EQ(NotValue(*bitmap, {0, 0, 40, 30}, 0x50), 0);
    EXPECT_FALSE(Flag(flSkipped));
    // N = round(sqrt(5^2 + 3.75^2)) = 6: rings 7 down to 0.
    EXPECT_EQ(Now(), 8u * 4);
}

TEST_F(FillEffectTest, IrisRingCountRoundsItsHalfToEven) {
    // sqrt(1.5^2 + 2^2) = 2.5 gives 2 rings, so 3 frames.
    auto bitmap = Pattern(6, 8);
    TRecordingControl control(Backend);
    // Grain 2 on 6 x 8 gives half-sizes 1.5 and 2.
    FillIrisOpen(*bitmap, {0, 0, 6, 8}, 2, 0, Grey, &control);
    EXPECT_EQ(control.Count(), 3u);
    EXPECT_EQ(NotValue(*bitmap, {0, 0, 6, 8}, 0x50), 0);
}

// The rectangle is 21 x 27, not a multiple of grain 4 (21 = 5 * 4 + 1 and 27 = 6 * 4 + 3), so the
// last partial band has to be clipped to it; outside, only the first byte of each pixel is checked
// against 7.
TEST_F(FillEffectTest, EffectsStayInsideTheirRectangle) {
    using TFill = void (*)(TBitmapX&, TRect, int32_t, int32_t, TColor, TControl*);
    const TFill fills[] = {FillRandomBlocks, FillBlindsLeft, FillBlindsRight, FillBlindsDown, FillBlindsUp,
                           FillRandomRows,   FillRandomColumns, FillFromCentre, FillIrisOpen};
    for (TFill fill : fills) {
        auto bitmap = Filled(50, 40, 7);
        TRecordingControl control(Backend);
        fill(*bitmap, {5, 6, 26, 33}, 4, 0, Grey, &control);
        EXPECT_EQ(NotValue(*bitmap, {5, 6, 26, 33}, 0x50), 0);
        int32_t outside = 0;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 50; ++x)
                if (x < 5 || x >= 26 || y < 6 || y >= 33) outside += bitmap->PixelAddress(x, y)[0] != 7;
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(FillEffectTest, BlockDissolveTintsEachBlockBeforeItsFill) {
    auto bitmap = Filled(16, 16, 200);
    TRecordingControl control(Backend, bitmap.get());
    // Grain 16 makes the whole 16 x 16 bitmap a single block.
    FillBlockDissolve(*bitmap, {0, 0, 16, 16}, 16, 0, 0, 3, &control);
    // One block, three tints by 50 toward black, then the fill.
    int v = 200;
    std::vector<int> expected;
    // Each tint multiplies by 205 / 256, which is 50 toward black out of 255: 200 becomes 160,
    // then 128, then 102.
    for (int i = 0; i < 3; ++i) expected.push_back(v = (v * 205) >> 8);
    expected.push_back(0);
    EXPECT_EQ(control.Bytes, expected);
}

TEST_F(FillEffectTest, EmptyBitmapDrawsNothingAndClosesTheSkipWindow) {
    auto empty = TBitmapX::CreateBlank(0, 0, 0, false);
    // Runs values 0..18 on a 0 x 0 bitmap; every value except feBlockDissolve must close the skip
    // window, and none may leave a timer busy.
    for (int value = 0; value <= 18; ++value) {
        EnableEffectSkip();
        TRecordingControl control(Backend);
        FillEffect(*empty, TFillEffect(value), 8, 5, Grey, &control);
        if (value != feBlockDissolve) {
            EXPECT_FALSE(Flag(flSkippable)) << value;
        }
        for (const TTimerSlot& t : Timers) EXPECT_FALSE(t.Busy) << value;
    }
}
