/*
 * Tests the canvas transitions, which draw a picture onto the headless window's front buffer.
 * Before each case the fixture fills the 640 x 480 three-byte-per-pixel buffer with one byte
 * value, and it keeps a canvas on that buffer and a 65 x 48 sprite. A typical case resets the fake
 * clock, calls one routine, then checks the final pixels, the ticks that passed (Now), the frames
 * a recording control saw, and that nothing outside the target area changed. The shared flag board
 * holds flNoTransitions, flSkippable and flSkipped across calls, so cases set or reset them first.
 * Expected in-between bytes are computed from FractionTables and FadeRamp instead of being written
 * out.
 */
#include <algorithm>
#include <climits>

#include "graphics/effect_fixture.h"
#include "graphics/core/canvas.h"
#include "graphics/canvas_effects/canvas_transition.h"
#include "graphics/effects/effect_tables.h"
#include "platform/headless/headless_window.h"

namespace {

// The transitions draw on the window's front buffer through a canvas.
class CanvasTransitionTest : public EffectTest {
protected:
    // Default target position; being away from the origin leaves untouched buffer on every side of
    // the picture for OutsideChanged to inspect.
    static constexpr int32_t X = 11, Y = 9;
    // Fill value of every front-buffer byte; any other value at a checked byte means something
    // drew there, and the blend expectations are offsets from it.
    static constexpr uint8_t Old = 40;

    // Each test starts from a uniform buffer; tests that loop call Clear again per case because
    // every routine leaves its picture behind.
    CanvasTransitionTest() { Clear(); }

    void Clear() {
        TFrontBuffer& front = Window->Canvas();
        // 3 * 640 bytes per row covers the full width at three bytes per pixel, for all 480 rows.
        for (int32_t y = 0; y < 480; ++y) std::fill_n(front.SurfaceRow(y), 3 * 640, Old);
    }
    TFrontBuffer& Front() { return Window->Canvas(); }
    // A result of 0 means the picture landed byte for byte at (AtX, AtY).
    int32_t FrontMismatches(TBitmapX& Picture, int32_t AtX = X, int32_t AtY = Y) {
        return Mismatches(Front(), AtX, AtY, Picture);
    }
    // Bytes of the front buffer outside the W x H area at (X, Y) that changed.
    int32_t OutsideChanged(int32_t W, int32_t H) {
        // Only the first byte of each pixel is sampled; with W = H = 0 the excluded area is empty,
        // so the whole buffer is counted, as the (0, 0) calls below rely on.
        int32_t bad = 0;
        for (int32_t y = 0; y < 480; ++y)
            for (int32_t x = 0; x < 640; ++x)
                if (x < X || x >= X + W || y < Y || y >= Y + H) bad += Front().SurfaceRow(y)[3 * x] != Old;
        return bad;
    }

    // All routines under test draw through this canvas, so its clip rect is what the iris and
    // shards tests check is restored.
    TCanvas Canvas{Window->Canvas()};
    // Odd width, half width a multiple of the grain; the key is copied like any colour.
    std::unique_ptr<TBitmapX> Picture = Sprite(65, 48);
};

// Values with a routine of their own, and the plain puts.
const int Animated[] = {0, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 31, 32};
// None of these values is in Animated, and some lie past its largest entry; the second test
// expects each of them to put the picture at once without the clock moving.
const int Plain[] = {1, 2, 3, 10, 24, 33, 100, 255};

}  // namespace

// Steps 8 and Ms 5 with no control: each value must return true, let time pass, touch nothing
// outside the 65 x 48 area, end with the sprite in place and leave no timer slot busy.
TEST_F(CanvasTransitionTest, EveryValueAnimatesOnTheWindowWithoutAControl) {
    for (int value : Animated) {
        Clear();
        Backend.SetTime(0);
        EXPECT_TRUE(CanvasTransition(TCanvasTransition(value), Canvas, X, Y, Picture->BoundsRect, *Picture, 8, 5, nullptr));
        EXPECT_GT(Now(), 0u) << value;
        EXPECT_EQ(OutsideChanged(65, 48), 0) << value;
        // Blend percent stops partway, so its first byte is checked against a partial mix: for a
        // sprite byte s above Old it is Old plus table 2 of the gap, e.g. s = 100 gives 40 +
        // FractionTables[2][60], and below Old it is Old minus the table of the reverse gap.
        if (value == ctBlendPercent) {
            // 8 % is fraction table 2 of the way.
            const uint8_t* p = Front().SurfaceRow(Y) + 3 * X;
            const int s = Picture->Row(0)[0];
            EXPECT_EQ(p[0], s >= Old ? Old + FractionTables[2][s - Old] : Old - FractionTables[2][Old - s]);
        } else {
            EXPECT_EQ(FrontMismatches(*Picture), 0) << value;
        }
        // A busy slot left behind would mean the routine did not release a timer it started.
        for (const TTimerSlot& t : Timers) EXPECT_FALSE(t.Busy) << value;
    }
}

// Every case here must collapse to a single put: one repaint on the recording control and the
// clock still at 0, whether because the steps are 0 or negative or because flNoTransitions is set,
// as it is for the shards and the one-step timed put.
TEST_F(CanvasTransitionTest, PlainPutsRepaintOnceWithoutWaiting) {
    struct {
        int Value;
        int32_t Steps;
        bool NoTransitions;
    } cases[] = {{ctTimedPut, 0, false}, {ctIrisOpen, 0, false}, {ctCrossFade, -5, false}, {ctShards, 8, true},
                 {ctTimedPut, 1, true}};
    for (auto c : cases) {
        Clear();
        Backend.SetTime(0);
        // The flag board persists across cases, so each case sets the flag explicitly.
        FlagBoard->Put(flNoTransitions, c.NoTransitions);
        TRecordingControl control(Backend);
        EXPECT_TRUE(CanvasTransition(TCanvasTransition(c.Value), Canvas, X, Y, Picture->BoundsRect, *Picture, c.Steps,
                                     50, &control));
        EXPECT_EQ(FrontMismatches(*Picture), 0) << c.Value;
        EXPECT_EQ(control.Count(), 1u) << c.Value;
        EXPECT_EQ(Now(), 0u) << c.Value;
    }
    // Cleared so that the Plain values below are judged as plain puts on their own, not through
    // the flag.
    FlagBoard->Put(flNoTransitions, false);
    for (int value : Plain) {
        Clear();
        Backend.SetTime(0);
        // The return value is not checked here; only the picture and the unmoved clock are.
        CanvasTransition(TCanvasTransition(value), Canvas, X, Y, Picture->BoundsRect, *Picture, 8, 50, nullptr);
        EXPECT_EQ(FrontMismatches(*Picture), 0) << value;
        EXPECT_EQ(Now(), 0u) << value;
    }
    // The timed put with Steps 1 and Ms 0: one put and a wait on a 0 ms timer.
    Clear();
    CanvasTransition(ctTimedPut, Canvas, X, Y, Picture->BoundsRect, *Picture, 1, 0, nullptr);
    EXPECT_EQ(FrontMismatches(*Picture), 0);
    // The flagged one-step case above left the clock at 0; here the wait runs and costs one tick
    // even at 0 ms.
    EXPECT_EQ(Now(), 1u);
}

TEST_F(CanvasTransitionTest, EmptyPictureIsRefusedAndAPartIsClipped) {
    auto empty = TBitmapX::CreateBlank(0, 0, 0, false);
    EnableEffectSkip();
    // The empty picture is refused, and the skip enable set just before is still there afterwards,
    // whereas the successful call below clears it.
    EXPECT_FALSE(CanvasTransition(ctCrossFade, Canvas, X, Y, {0, 0, 5, 5}, *empty, 8, 5, nullptr));
    EXPECT_TRUE(Flag(flSkippable));
    // Right 20 lies left of Left 30, so the part is empty: the call still returns true and clears
    // flSkippable, yet the buffer stays untouched.
    EXPECT_TRUE(CanvasTransition(ctCrossFade, Canvas, X, Y, {30, 30, 20, 40}, *Picture, 8, 5, nullptr));
    EXPECT_FALSE(Flag(flSkippable));
    EXPECT_EQ(OutsideChanged(0, 0), 0);
    // A part reaching past the picture shows only what lies inside it, where it belongs.
    CanvasTransition(ctBlindsDown, Canvas, X, Y, {60, -4, 70, 10}, *Picture, 4, 1, nullptr);
    // Clipping {60, -4, 70, 10} to the 65 x 48 sprite leaves columns 60..64 and rows 0..9; the
    // four rows above the sprite are dropped, so the visible piece lands four rows down, at Y + 4.
    auto inside = TBitmapX::CreateBlank(5, 10, 0, false);
    inside->BlitCopy(0, 0, {60, 0, 65, 10}, *Picture, false);
    EXPECT_EQ(FrontMismatches(*inside, X, Y + 4), 0);
    // With the empty exclusion every changed pixel in the buffer counts, so exactly the 5 x 10
    // clipped pixels changed and nothing was drawn for the parts past the sprite.
    EXPECT_EQ(OutsideChanged(0, 0), 5 * 10);
}

// Each case picks a FadeRamp row from the steps: 0 or -1 steps give row 0, 3 gives row 3, and 50
// is expected to use row 30; the frames are that row's tables followed by the plain picture.
TEST_F(CanvasTransitionTest, FadeAndCrossFadeFrames) {
    struct {
        bool Cross;
        int32_t Steps;
        int32_t Row;
    } cases[] = {{false, 0, 0}, {false, 50, 30}, {true, 3, 3}, {true, -1, 0}};
    for (auto c : cases) {
        Clear();
        // A picture of one byte value lets each frame be represented by a single recorded byte.
        auto picture = Filled(16, 8, 200);
        // Given the front buffer, the control records a byte from it at each repaint into Bytes,
        // which is compared frame by frame.
        TRecordingControl control(Backend, &Front());
        if (c.Cross) {
            CanvasCrossFade(Canvas, 0, 0, *picture, c.Steps, 3, &control);
        } else {
            CanvasFadeIn(Canvas, 0, 0, *picture, c.Steps, 3, &control);
        }
        std::vector<int> expected;
        for (int32_t j = 0; j <= c.Row; ++j) {
            // For row 3 this yields four tables, FadeRamp[3][0..3], so five repaints in all with
            // the final put.
            const auto& t = FractionTables[size_t(FadeRamp[c.Row][j])];
            // Fade-in starts from black and scales 200 itself; cross-fade starts from Old and adds
            // a fraction of the gap 160, e.g. Old + t[160].
            expected.push_back(c.Cross ? Old + t[200 - Old] : t[200]);
        }
        // The last repaint always shows the picture at full value.
        expected.push_back(200);
        EXPECT_EQ(control.Bytes, expected) << c.Cross << " " << c.Steps;
    }
}

// At 50% with Ms 5 the frames use every other table up to 14 and then table 15; with Ms 0 only the
// final table 15 is shown; 5% is expected to repaint nothing; 100% runs a full cross-fade.
TEST_F(CanvasTransitionTest, BlendPercentFrames) {
    struct {
        int32_t Percent, Ms;
        std::vector<int> Tables;
    } cases[] = {
        {50, 5, {0, 2, 4, 6, 8, 10, 12, 14, 15}},
        {50, 0, {15}},
        {5, 5, {}},
        {100, 0, {16, 31}},   // a full cross-fade: FadeRamp row 30 has 31 frames
    };
    for (auto& c : cases) {
        Clear();
        auto picture = Filled(16, 8, 200);
        TRecordingControl control(Backend, &Front());
        CanvasBlendPercent(Canvas, 0, 0, *picture, c.Percent, c.Ms, true, &control);
        // A full blend is checked only by frame count and final byte: 31 ramp frames plus the
        // final put give 32 repaints.
        if (c.Percent == 100) {
            EXPECT_EQ(control.Count(), 32u);
            EXPECT_EQ(control.Bytes.back(), 200);
            continue;
        }
        std::vector<int> expected;
        // Each frame is Old plus table t of the gap, e.g. the last 50% frame is 40 +
        // FractionTables[15][160].
        for (int t : c.Tables) expected.push_back(Old + FractionTables[size_t(t)][200 - Old]);
        EXPECT_EQ(control.Bytes, expected) << c.Percent << " " << c.Ms;
    }
    Clear();
    // A percentage far past 100 must still end with the sprite exactly in place.
    CanvasBlendPercent(Canvas, X, Y, *Picture, INT_MAX, 0, true, nullptr);
    EXPECT_EQ(FrontMismatches(*Picture), 0);
}

// The 641-wide picture is one column wider than the buffer; 8 steps give 8 repaints and 9 steps
// are expected to give 16.
TEST_F(CanvasTransitionTest, PatternDissolvePhaseAndFrames) {
    for (int32_t steps : {8, 9}) {
        Clear();
        auto picture = Filled(641, 4, 200);
        TRecordingControl control(Backend);
        CanvasPatternDissolve(Canvas, 0, 0, *picture, steps, 0, &control);
        EXPECT_EQ(control.Count(), steps == 8 ? 8u : 16u);
    }
    // 641 wide: the column phase at x = 0 is 1, so after the first 8-frame step only
    // x = 3 of row 0 (cell column 0) ... and x = 0 of row 3 (cell column 1) switched.
    Clear();
    auto picture = Filled(641, 4, 200);
    // Captures, at the first repaint only, which of the first 8 columns in 4 rows already show
    // 200, then appends (-1, -1) so that later repaints see a non-empty list and return at once.
    struct TFirstFrame : TControl {
        TFrontBuffer& Front;
        std::vector<std::pair<int, int>> Switched;
        explicit TFirstFrame(TFrontBuffer& F) : Front(F) {}
        void Repaint() override {
            if (!Switched.empty()) return;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 8; ++x)
                    if (Front.SurfaceRow(y)[3 * x] == 200) Switched.emplace_back(x, y);
            Switched.emplace_back(-1, -1);
        }
    } first(Front());
    CanvasPatternDissolve(Canvas, 0, 0, *picture, 8, 0, &first);
    // The switched pixels are four columns apart, at x = 3 and 7 in row 0 and x = 0 and 4 in row
    // 3.
    EXPECT_EQ(first.Switched, (std::vector<std::pair<int, int>>{{3, 0}, {7, 0}, {0, 3}, {4, 3}, {-1, -1}}));
}

// With Return held and skipping enabled, only the call given a control reacts to the key: it sets
// flSkipped and takes no ticks, while the call without one runs every ring; both end with the
// picture in place, flSkippable cleared and the clip back to the whole buffer.
TEST_F(CanvasTransitionTest, IrisSkipsOnlyWithAControl) {
    for (bool withControl : {false, true}) {
        Clear();
        Backend.SetTime(0);
        FlagBoard->Put(flSkipped, false);
        HoldReturn();
        Application().ProcessMessages();
        EnableEffectSkip();
        TRecordingControl control(Backend);
        auto picture = Pattern(640, 480);
        CanvasIrisOpen(Canvas, 0, 0, *picture, 8, 30, withControl ? &control : nullptr);
        EXPECT_EQ(FrontMismatches(*picture, 0, 0), 0);
        EXPECT_EQ(Flag(flSkipped), withControl);
        EXPECT_FALSE(Flag(flSkippable));
        // 51 rings of 31 ticks without a control.
        EXPECT_EQ(Now(), withControl ? 0u : 51u * 31);
        EXPECT_EQ(Canvas.ClipRect(), (TRect{0, 0, 640, 480}));
        // Releases Return at the current time and pumps it, so the next pass starts from a
        // released key before holding it again.
        Backend.ScriptKey(Now(), VK_RETURN, false);
        Application().ProcessMessages();
    }
}

// Return is held once for all cases; routines that skip must finish within 11 ticks, those that do
// not must take longer, and in neither case may flSkipped be set or flSkippable be left on.
TEST_F(CanvasTransitionTest, SkipPutsThePictureWithoutMarkingIt) {
    HoldReturn();
    Application().ProcessMessages();
    struct {
        int Value;
        bool Skips;
    } cases[] = {{ctBlindsDown, true}, {ctRandomBlocks, true}, {ctFadeIn, true}, {ctCrossFade, false},
                 {ctStretchFromLeft, true}, {ctShards, false}};
    for (auto c : cases) {
        Clear();
        Backend.SetTime(0);
        FlagBoard->Put(flSkipped, false);
        EnableEffectSkip();
        // Steps 4, Ms 10 and no control for every case.
        CanvasTransition(TCanvasTransition(c.Value), Canvas, X, Y, Picture->BoundsRect, *Picture, 4, 10, nullptr);
        EXPECT_EQ(FrontMismatches(*Picture), 0) << c.Value;
        EXPECT_FALSE(Flag(flSkipped)) << c.Value;
        EXPECT_FALSE(Flag(flSkippable)) << c.Value;
        if (c.Skips) {
            EXPECT_LE(Now(), 11u) << c.Value;
        } else {
            EXPECT_GT(Now(), 11u) << c.Value;
        }
    }
}

// With Ms 1 each frame costs two ticks, so Ticks is twice the frame count, e.g. blinds down on 640
// x 480 with 20 steps is 44 frames, 88 ticks; the 30 x 10 stretch from the left is expected to
// take no ticks.
TEST_F(CanvasTransitionTest, PinnedFrameCounts) {
    using TRoutine = bool (*)(TCanvas&, int32_t, int32_t, TBitmapX&, int32_t, int32_t, TControl*);
    struct {
        TRoutine Routine;
        int32_t W, H, Steps;
        uint64_t Ticks;  // Ms 1: 2 ticks a frame
    } cases[] = {
        {CanvasBlindsDown, 640, 480, 20, 44 * 2},
        {CanvasBlindsRowsIn, 640, 480, 8, 68 * 2},
        {CanvasBlindsColumnsIn, 640, 480, 8, 48 * 2},
        {CanvasStretchFromCentre, 640, 480, 8, 38 * 2},
        {CanvasStretchFromLeft, 30, 10, 16, 0},
        {CanvasSpacedColumns, 200, 100, 8, 8 * 2},
        {CanvasFromCentre, 65, 10, 8, 5 * 2},
    };
    for (auto c : cases) {
        Clear();
        Backend.SetTime(0);
        auto picture = Pattern(c.W, c.H);
        c.Routine(Canvas, 0, 0, *picture, c.Steps, 1, nullptr);
        EXPECT_EQ(Now(), c.Ticks) << c.W << " " << c.Steps;
        EXPECT_EQ(FrontMismatches(*picture, 0, 0), 0) << c.W << " " << c.Steps;
    }
}

// A band of 50 rows covers the 30-row picture in one frame, hence 2 ticks; a block side of 0 draws
// nothing at all.
TEST_F(CanvasTransitionTest, RandomBandsAndBlocks) {
    auto picture = Pattern(40, 30);
    CanvasRandomRows(Canvas, X, Y, *picture, 50, 1, nullptr);  // one band larger than the picture
    EXPECT_EQ(Now(), 2u);
    EXPECT_EQ(FrontMismatches(*picture), 0);
    Clear();
    CanvasRandomBlocks(Canvas, X, Y, *picture, 0, 1, nullptr);  // a side of 0 has no blocks
    EXPECT_EQ(OutsideChanged(0, 0), 0);
    // The clock is reset only here, so the 12 ticks below count just the 8-pixel blocks.
    Backend.SetTime(0);
    CanvasRandomBlocks(Canvas, X, Y, *picture, 8, 1, nullptr);
    EXPECT_EQ(Now(), 6u * 2);  // C = 40 div 8 + 1
    EXPECT_EQ(FrontMismatches(*picture), 0);
    EXPECT_EQ(OutsideChanged(40, 30), 0);
}

// A full-screen size and an odd one must both be covered completely, and the canvas clip must be
// restored afterwards.
TEST_F(CanvasTransitionTest, ShardsCoverThePicture) {
    for (auto [w, h] : {std::pair{640, 480}, std::pair{333, 197}}) {
        Clear();
        auto picture = Pattern(w, h);
        CanvasShards(Canvas, 0, 0, *picture, 0, nullptr);
        EXPECT_EQ(FrontMismatches(*picture, 0, 0), 0) << w;
        EXPECT_EQ(Canvas.ClipRect(), (TRect{0, 0, 640, 480}));
    }
}

// Presentations are cleared and the dirty state drained first, so the count reflects only the iris
// call.
TEST_F(CanvasTransitionTest, WithoutAControlEveryFrameReachesTheWindow) {
    auto& window = static_cast<THeadlessWindow&>(*Window);
    window.Presentations.clear();
    Front().TakeDirty();
    auto picture = Pattern(640, 480);
    // The stage's opening iris: ring width 8, no control, waits that do not pump.
    CanvasIrisOpen(Canvas, 0, 0, *picture, 8, 30, nullptr);
    EXPECT_EQ(window.Presentations.size(), 51u);  // one per ring
    EXPECT_EQ(FrontMismatches(*picture, 0, 0), 0);
}
