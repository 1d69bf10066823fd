// When the effects repaint, how long they take, and whether their waits let the window's
// messages through, on the virtual clock: a frame of Ms lasts Ms + 1 ticks (its wait
// ends once the finish has passed).
#include <functional>

#include "graphics/effect_fixture.h"
#include "graphics/core/canvas.h"
#include "graphics/canvas_effects/canvas_transition.h"
#include "graphics/fills/fill_effects.h"
#include "graphics/transitions/transition.h"
#include "platform/headless/headless_window.h"

namespace {

constexpr int32_t Ms = 5;
constexpr uint64_t Frame = Ms + 1;

using TRun = std::function<void(TControl*)>;

class EffectPacing : public EffectTest {
protected:
    std::unique_ptr<TBitmapX> Target = Filled(240, 240, 40);
    TCanvas Canvas{*Target};
    // 40 x 30: blocks of 8 make 6 x 4 (plus-one grid) or 5 x 4 (rounded-up grid).
    std::unique_ptr<TBitmapX> Small = Pattern(40, 30), Tall = Pattern(16, 240), Wide = Pattern(240, 16);
    const TRect SmallRect{0, 0, 40, 30}, TallRect{0, 0, 16, 240}, WideRect{0, 0, 240, 16};
};

// Frame slots 0..N-1.
std::vector<int> Slots(int N) {
    std::vector<int> out;
    for (int i = 0; i < N; ++i) out.push_back(i);
    return out;
}

}  // namespace

TEST_F(EffectPacing, EachEffectRepaintsOnItsOwnFrames) {
    struct {
        const char* Name;
        TRun Run;
        std::vector<int> Repaints;  // frame slots of the repaints
        int End;                    // slots until the effect returns
    } cases[] = {
        // Steps + 1 frames, a closing wait of Ms, then the whole picture.
        {"fade in", [&](TControl* C) { FadeIn(*Target, 0, 0, *Small, 3, Ms, C); }, {0, 1, 2, 3, 5}, 5},
        {"cross-fade", [&](TControl* C) { CrossFade(*Target, 0, 0, *Small, 3, Ms, C); }, {0, 1, 2, 3, 5}, 5},
        {"canvas fade in", [&](TControl* C) { CanvasFadeIn(Canvas, 0, 0, *Small, 3, Ms, C); }, {0, 1, 2, 3, 5}, 5},
        {"canvas cross-fade", [&](TControl* C) { CanvasCrossFade(Canvas, 0, 0, *Small, 3, Ms, C); }, {0, 1, 2, 3, 5}, 5},
        // W div S + 1 frames, each shown.
        {"random blocks", [&](TControl* C) { RandomBlocks(*Target, 0, 0, *Small, 8, Ms, C); }, Slots(6), 6},
        {"canvas random blocks", [&](TControl* C) { CanvasRandomBlocks(Canvas, 0, 0, *Small, 8, Ms, C); }, Slots(6), 6},
        // S frames and no repaint at all.
        {"canvas spaced columns", [&](TControl* C) { CanvasSpacedColumns(Canvas, 0, 0, *Small, 4, Ms, C); }, {}, 4},
        {"canvas spaced rows", [&](TControl* C) { CanvasSpacedRows(Canvas, 0, 0, *Small, 4, Ms, C); }, {}, 4},
        // 30 bands: shown with the 1st, 13th and 25th, and after the last.
        {"fill random rows", [&](TControl* C) { FillRandomRows(*Target, TallRect, 8, Ms, 0, C); }, {0, 12, 24, 30}, 30},
        {"fill random columns", [&](TControl* C) { FillRandomColumns(*Target, WideRect, 8, Ms, 0, C); }, {0, 12, 24, 30}, 30},
        {"random rows", [&](TControl* C) { RandomRows(*Target, 0, 0, *Tall, 8, Ms, C); }, {0, 12, 24, 30}, 30},
        {"random columns", [&](TControl* C) { RandomColumns(*Target, 0, 0, *Wide, 8, Ms, C); }, {0, 12, 24, 30}, 30},
        // F = 31: 15 frames g, shown at g = 3 and after the loop; the second pass of the
        // two-pass bands counts n = 14 down to 0 and shows at n = 3 (frame 15 + 11).
        {"bands interleave", [&](TControl* C) { BandsInterleave(*Target, 0, 0, *Tall, 8, Ms, C); }, {3, 15}, 15},
        {"bands two-pass", [&](TControl* C) { BandsTwoPass(*Target, 0, 0, *Tall, 8, Ms, C); }, {3, 26, 30}, 30},
        // The canvas bands show every frame: ceil(W / S) or ceil(H / S) of them.
        {"canvas random rows", [&](TControl* C) { CanvasRandomRows(Canvas, 0, 0, *Tall, 8, Ms, C); }, Slots(30), 30},
        {"canvas random columns", [&](TControl* C) { CanvasRandomColumns(Canvas, 0, 0, *Small, 8, Ms, C); }, Slots(5), 5},
        {"canvas bands interleave", [&](TControl* C) { CanvasBandsInterleave(Canvas, 0, 0, *Tall, 8, Ms, C); }, Slots(15), 15},
    };
    for (auto& c : cases) {
        Backend.SetTime(0);
        TRecordingControl control(Backend);
        c.Run(&control);
        std::vector<uint64_t> want;
        for (int s : c.Repaints) want.push_back(uint64_t(s) * Frame);
        EXPECT_EQ(control.Times, want) << c.Name;
        EXPECT_EQ(Now(), uint64_t(c.End) * Frame) << c.Name;
    }
}

TEST_F(EffectPacing, CallsMadeDirectlyWithTransitionsOff) {
    FlagBoard->Put(flNoTransitions, true);
    struct {
        const char* Name;
        TRun Run;
        size_t Repaints;
        uint64_t Ticks;
    } cases[] = {
        // The stretches and the canvas pattern dissolve keep their pace.
        {"canvas stretch from left", [&](TControl* C) { CanvasStretchFromLeft(Canvas, 0, 0, *Small, 8, Ms, C); }, 4 + 1, 4 * Frame},
        {"canvas stretch from right", [&](TControl* C) { CanvasStretchFromRight(Canvas, 0, 0, *Small, 8, Ms, C); }, 4 + 1, 4 * Frame},
        {"canvas stretch from centre", [&](TControl* C) { CanvasStretchFromCentre(Canvas, 0, 0, *Small, 4, Ms, C); }, 3 + 1, 3 * Frame},
        {"stretch from right", [&](TControl* C) { StretchFromRight(*Target, 0, 0, *Small, 8, Ms, C); }, 4 + 1, 4 * Frame},
        {"stretch from centre", [&](TControl* C) { StretchFromCentre(*Target, 0, 0, *Small, 4, Ms, C); }, 3 + 1, 3 * Frame},
        {"canvas pattern dissolve", [&](TControl* C) { CanvasPatternDissolve(Canvas, 0, 0, *Small, 8, Ms, C); }, 8, 8 * Frame},
        // The others run their frames back to back.
        {"pattern dissolve", [&](TControl* C) { PatternDissolve(*Target, 0, 0, *Small, 8, Ms, C); }, 8, 8},
        {"canvas blinds down", [&](TControl* C) { CanvasBlindsDown(Canvas, 0, 0, *Small, 8, Ms, C); }, 12, 12},
        // A blend becomes its last frame alone.
        {"blend percent", [&](TControl* C) { BlendPercent(*Target, 0, 0, *Small, 50, Ms, true, C); }, 1, 1},
        {"canvas blend percent", [&](TControl* C) { CanvasBlendPercent(Canvas, 0, 0, *Small, 50, Ms, true, C); }, 1, 1},
        // A fade becomes one frame, a closing wait of 0 and the whole picture.
        {"fade in", [&](TControl* C) { FadeIn(*Target, 0, 0, *Small, 3, Ms, C); }, 2, 2},
        {"cross-fade", [&](TControl* C) { CrossFade(*Target, 0, 0, *Small, 3, Ms, C); }, 2, 2},
        {"canvas fade in", [&](TControl* C) { CanvasFadeIn(Canvas, 0, 0, *Small, 3, Ms, C); }, 2, 2},
        {"canvas cross-fade", [&](TControl* C) { CanvasCrossFade(Canvas, 0, 0, *Small, 3, Ms, C); }, 2, 2},
    };
    for (auto& c : cases) {
        Backend.SetTime(0);
        TRecordingControl control(Backend);
        c.Run(&control);
        EXPECT_EQ(control.Count(), c.Repaints) << c.Name;
        EXPECT_EQ(Now(), c.Ticks) << c.Name;
    }
}

TEST_F(EffectPacing, OnlySomeWaitsLetMessagesThrough) {
    bool handled = false;
    Window->OnMessage = [&](uint32_t, intptr_t, intptr_t) { handled = true; };
    TRecordingControl control(Backend);
    struct {
        const char* Name;
        TRun Run;
        bool WithControl;
        bool Pumps;
    } cases[] = {
        // The stage's opening iris, without a control, waits without them.
        {"canvas iris", [&](TControl* C) { CanvasIrisOpen(Canvas, 0, 0, *Small, 8, Ms, C); }, false, false},
        {"canvas iris", [&](TControl* C) { CanvasIrisOpen(Canvas, 0, 0, *Small, 8, Ms, C); }, true, true},
        {"canvas columns in", [&](TControl* C) { CanvasBlindsColumnsIn(Canvas, 0, 0, *Small, 4, Ms, C); }, false, false},
        {"canvas columns in", [&](TControl* C) { CanvasBlindsColumnsIn(Canvas, 0, 0, *Small, 4, Ms, C); }, true, false},
        {"canvas rows in", [&](TControl* C) { CanvasBlindsRowsIn(Canvas, 0, 0, *Small, 4, Ms, C); }, false, true},
        {"canvas shards", [&](TControl* C) { CanvasShards(Canvas, 0, 0, *Small, Ms, C); }, false, true},
        {"canvas cross-fade", [&](TControl* C) { CanvasCrossFade(Canvas, 0, 0, *Small, 2, Ms, C); }, false, true},
        {"blend percent", [&](TControl* C) { BlendPercent(*Target, 0, 0, *Small, 50, Ms, true, C); }, false, false},
        {"blend percent", [&](TControl* C) { BlendPercent(*Target, 0, 0, *Small, 50, Ms, true, C); }, true, true},
        {"fill iris close", [&](TControl* C) { FillIrisClose(*Target, SmallRect, 8, Ms, 0, 1, C); }, false, false},
        {"fill iris close", [&](TControl* C) { FillIrisClose(*Target, SmallRect, 8, Ms, 0, 1, C); }, true, true},
    };
    for (auto& c : cases) {
        handled = false;
        Window->PostMessage(0x400);
        c.Run(c.WithControl ? &control : nullptr);
        EXPECT_EQ(handled, c.Pumps) << c.Name << (c.WithControl ? " with a control" : "");
        Application().ProcessMessages();
        EXPECT_TRUE(handled);
    }
}

// A window that counts what the application asks it to show: once at every pump of the
// messages and at every wait.
struct TCountingWindow : THeadlessWindow {
    using THeadlessWindow::THeadlessWindow;
    void Present() override {
        ++Calls;
        THeadlessWindow::Present();
    }
    int Calls = 0;
};

// The canvas fade-in and cross-fade run the same frames and waits; the cross-fade alone
// processes the pending messages after putting each frame.
TEST_F(EffectPacing, CanvasCrossFadeProcessesMessagesAfterEachFrame) {
    TCountingWindow counter(&Backend, "count", 4, 4);
    for (int32_t steps : {0, 3, 30}) {
        counter.Calls = 0;
        CanvasFadeIn(Canvas, 0, 0, *Small, steps, Ms, nullptr);
        const int fade = counter.Calls;
        counter.Calls = 0;
        CanvasCrossFade(Canvas, 0, 0, *Small, steps, Ms, nullptr);
        EXPECT_EQ(counter.Calls - fade, steps + 1) << steps;
    }
}
