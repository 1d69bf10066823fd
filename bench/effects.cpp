// The cost of one frame of every animated effect at 640 x 480. Effects run on the
// headless backend with a virtual clock: each wait of Ms takes exactly Ms + 1 virtual
// ticks, so the ticks count the frames, and the real time spent is the drawing and the
// stepping. Ms is 0 but for the blends to a percentage, which draw one frame at 0.
// A frame is a stretch of the thread's processor time between two waits (or the start or
// the end of the run): the set-up before the first frame and the put after the last count
// with them. Processor time leaves out the time other programs take the core. Each frame
// of the effect is taken as its median over the runs, so that an interrupt landing in one
// frame of one run does not stand for it: first_us is frame 0 (with the set-up), worst_us
// the longest of the later frames. copy_us is a memcpy of the frame between the effect's
// two pictures timed the same way in the same run, and first_x and x_copy are first_us and
// worst_us over it. Every effect runs warm and cold: the cold/ cases sweep the caches in
// every wait (bench/cold.h), left out of the frames (not out of per_frame), so that each
// frame finds none of its pictures in a cache.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/startup.h"
#include "bench/cold.h"
#include "graphics/core/canvas.h"
#include "graphics/canvas_effects/canvas_transition.h"
#include "graphics/kernels/column_kernels.h"
#include "graphics/effects/effect_copy.h"
#include "graphics/effects/effect_geometry.h"
#include "graphics/kernels/effect_kernels.h"
#include "graphics/kernels/kernel_choice.h"
#include "graphics/effects/effect_random.h"
#include "graphics/fills/fill_effects.h"
#include "graphics/transitions/transition.h"
#include "platform/core/platform.h"
#include "platform/headless/headless_session.h"

namespace {

// The headless backend, timing the stretches of processor time between the clock's waits.
class TFrameTimer : public THeadlessPlatform {
public:
    explicit TFrameTimer(TColdSweep* Cold) : Cold(Cold) {}
    void Sleep(uint32_t Ms) override {
        Wait();
        THeadlessPlatform::Sleep(Ms);
    }
    bool WaitEvents(int64_t TimeoutMs) override {
        Wait();
        return THeadlessPlatform::WaitEvents(TimeoutMs);
    }
    void Start() {
        if (Cold) Cold->Run();
        Frames.clear();
        Last = Now();
    }
    // Processor time of F() in microseconds, cold like a frame where the run is.
    template <class Fn>
    double Time(Fn&& F) {
        if (Cold) Cold->Run();
        const int64_t T0 = Now();
        F();
        return double(Now() - T0) / 1000;
    }
    // The stretches since Start, in microseconds.
    std::vector<double> Finish() {
        Mark();
        return Frames;
    }

private:
    static int64_t Now() {
        timespec T;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
        return int64_t(T.tv_sec) * 1000000000 + T.tv_nsec;
    }
    void Mark() {
        const int64_t N = Now();
        Frames.push_back(double(N - Last) / 1000);
        Last = N;
    }
    // The end of a frame: the sweep of a cold run, left out of the next frame.
    void Wait() {
        Mark();
        if (!Cold) return;
        Cold->Run();
        Last = Now();
    }
    TColdSweep* Cold;
    int64_t Last = 0;
    std::vector<double> Frames;
};

struct TNullControl : TControl {
    void Repaint() override {}
};

struct TBench {
    std::unique_ptr<TBitmapX> Target = TBitmapX::CreateBlank(640, 480, 0x404040, false);
    std::unique_ptr<TBitmapX> Source = TBitmapX::CreateBlank(640, 480, 0, false);
    TCanvas Canvas{*Target};
    TNullControl Control;

    TBench() {
        for (int32_t y = 0; y < 480; ++y)
            for (int32_t x = 0; x < 640; ++x) {
                uint8_t* p = Source->PixelAddress(x, y);
                p[0] = uint8_t(x), p[1] = uint8_t(y + 1), p[2] = uint8_t(x ^ y);
            }
    }
};

using TEffectRun = std::function<void(TBench&)>;

// The median of frame k over the runs.
double FrameMedian(const std::vector<std::vector<double>>& Runs, size_t k) {
    std::vector<double> frame;
    for (const auto& r : Runs)
        if (k < r.size()) frame.push_back(r[k]);
    return Median(frame);
}

// The longest of the medians of the frames after the first.
double WorstLaterFrame(const std::vector<std::vector<double>>& Runs) {
    size_t frames = 0;
    for (const auto& r : Runs) frames = std::max(frames, r.size());
    double worst = 0;
    for (size_t k = 1; k < frames; ++k) worst = std::max(worst, FrameMedian(Runs, k));
    return worst;
}

void RunEffect(benchmark::State& State, const TEffectRun& Run, int32_t Ms, bool Cold) {
    THeadlessSession session;
    static TColdSweep Work;
    TFrameTimer timer(Cold ? &Work : nullptr);
    SetPlatform(&timer);
    BaseStartUp();
    Randomize(1);
    TBench bench;
    uint64_t frames = 0;
    std::vector<std::vector<double>> runs;
    for (auto _ : State) {
        const uint64_t before = timer.Milliseconds();
        timer.Start();
        Run(bench);
        runs.push_back(timer.Finish());
        frames += (timer.Milliseconds() - before) / uint64_t(Ms + 1);
    }
    std::vector<double> copies;
    for (size_t i = 0; i < runs.size(); ++i)
        copies.push_back(timer.Time([&] { CopyFrame(*bench.Target, *bench.Source); }));
    const double first = FrameMedian(runs, 0), worst = WorstLaterFrame(runs);
    const double copy = std::max(Median(copies), 1e-3);
    State.counters["copy_us"] = Median(copies);
    State.counters["first_us"] = first;
    State.counters["first_x"] = first / copy;
    State.counters["x_copy"] = worst / copy;
    if (Cold) State.counters["sweep_mib"] = double(Work.SweepBytes >> 20);
    if (Cold) State.counters["cache_mib"] = double(Work.CacheBytes >> 20);
    State.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    State.counters["per_frame"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    State.counters["worst_us"] = worst;
    BaseShutDown();
    SetPlatform(&session.Backend);
}

struct TCase {
    const char* Name;
    TEffectRun Run;
    int32_t Ms = 0;
};

const TRect Screen{0, 0, 640, 480};

std::vector<TCase> Cases() {
    std::vector<TCase> c;
    auto fill = [&](const char* name, TFillEffect e, int32_t steps) {
        c.push_back({name, [=](TBench& b) { FillEffect(*b.Target, e, steps, 0, 0x203040, &b.Control); }});
    };
    fill("fill/Lines_8", feLines, 8);
    fill("fill/FadeOut_16", feFadeOut, 16);
    fill("fill/FadeToWhite_16", feFadeToWhite, 16);
    fill("fill/RandomBlocks_8", feRandomBlocks, 8);
    fill("fill/BlockDissolve_8", feBlockDissolve, 8);
    fill("fill/DiagonalDarken_8", feDiagonalDarken, 8);
    fill("fill/PatternToBlack_8", fePatternToBlack, 8);
    fill("fill/BlindsLeft_30", feBlindsLeft, 30);
    fill("fill/BlindsRight_30", feBlindsRight, 30);
    fill("fill/BlindsDown_8", feBlindsDown, 8);
    fill("fill/BlindsUp_8", feBlindsUp, 8);
    fill("fill/RandomRows_8", feRandomRows, 8);
    fill("fill/RandomColumns_8", feRandomColumns, 8);
    fill("fill/FromCentre_8", feFromCentre, 8);
    fill("fill/IrisOpen_8", feIrisOpen, 8);
    fill("fill/IrisClose_8", feIrisClose, 8);
    fill("fill/Shards", feShards, 8);

    auto tr = [&](const char* name, TTransition e, int32_t steps) {
        c.push_back({name, [=](TBench& b) { Transition(*b.Target, 0, 0, Screen, *b.Source, e, steps, 0, &b.Control); }});
    };
    tr("transition/FadeIn_16", trFadeIn, 16);
    tr("transition/Columns_8", trColumns, 8);
    tr("transition/PatternDissolve_8", trPatternDissolve, 8);
    tr("transition/Iris_8", trIris, 8);
    tr("transition/RandomBlocks_8", trRandomBlocks, 8);
    tr("transition/BlockDissolve_8", trBlockDissolve, 8);
    tr("transition/DiagonalBlend_8", trDiagonalBlend, 8);
    tr("transition/BlindsRight_8", trBlindsRight, 8);
    tr("transition/BlindsLeft_8", trBlindsLeft, 8);
    tr("transition/BlindsDown_24", trBlindsDown, 24);
    tr("transition/BlindsRowsOut_8", trBlindsRowsOut, 8);
    tr("transition/BlindsUp_8", trBlindsUp, 8);
    tr("transition/BlindsColumnsIn_8", trBlindsColumnsIn, 8);
    tr("transition/BlindsRowsIn_8", trBlindsRowsIn, 8);
    tr("transition/RandomRows_8", trRandomRows, 8);
    tr("transition/RandomColumns_8", trRandomColumns, 8);
    tr("transition/BandsInterleave_8", trBandsInterleave, 8);
    tr("transition/BandsTwoPass_8", trBandsTwoPass, 8);
    tr("transition/CrossFade_32", trCrossFade, 32);
    c.push_back({"transition/BlendPercent_50", [](TBench& b) {
                     Transition(*b.Target, 0, 0, Screen, *b.Source, trBlendPercent, 50, 1, &b.Control);
                 }, 1});
    tr("transition/FromCentre_8", trFromCentre, 8);
    tr("transition/StretchFromCentre_8", trStretchFromCentre, 8);
    tr("transition/StretchFromLeft_8", trStretchFromLeft, 8);
    tr("transition/StretchFromRight_8", trStretchFromRight, 8);
    tr("transition/Rows_8", trRows, 8);
    tr("transition/BlendColumns_8", trBlendColumns, 8);
    tr("transition/BlendRows_8", trBlendRows, 8);
    tr("transition/Shards", trShards, 8);
    tr("transition/SlideFromLeft_16", trSlideFromLeft, 16);
    tr("transition/SlideFromRight_16", trSlideFromRight, 16);
    tr("transition/SlideFromTop_16", trSlideFromTop, 16);
    tr("transition/SlideFromBottom_16", trSlideFromBottom, 16);
    tr("transition/TimedPut", TTransition(38), 8);
    c.push_back({"transition/BlockDissolve_20x8passes", [](TBench& b) {
                     BlockDissolve(*b.Target, 0, 0, *b.Source, 20, 0, 8, &b.Control);
                 }});

    auto ct = [&](const char* name, TCanvasTransition e, int32_t steps) {
        c.push_back({name, [=](TBench& b) { CanvasTransition(e, b.Canvas, 0, 0, Screen, *b.Source, steps, 0, &b.Control); }});
    };
    ct("canvas/TimedPut", ctTimedPut, 1);
    ct("canvas/FadeIn_16", ctFadeIn, 16);
    ct("canvas/Columns_8", ctColumns, 8);
    ct("canvas/PatternDissolve_9", ctPatternDissolve, 9);
    ct("canvas/IrisOpen_8", ctIrisOpen, 8);
    ct("canvas/RandomBlocks_8", ctRandomBlocks, 8);
    ct("canvas/BlindsRight_8", ctBlindsRight, 8);
    ct("canvas/BlindsLeft_8", ctBlindsLeft, 8);
    ct("canvas/BlindsDown_20", ctBlindsDown, 20);
    ct("canvas/BlindsRowsOut_8", ctBlindsRowsOut, 8);
    ct("canvas/BlindsUp_8", ctBlindsUp, 8);
    ct("canvas/BlindsColumnsIn_8", ctBlindsColumnsIn, 8);
    ct("canvas/BlindsRowsIn_8", ctBlindsRowsIn, 8);
    ct("canvas/RandomRows_8", ctRandomRows, 8);
    ct("canvas/RandomColumns_8", ctRandomColumns, 8);
    ct("canvas/BandsInterleave_8", ctBandsInterleave, 8);
    ct("canvas/BandsTwoPass_8", ctBandsTwoPass, 8);
    ct("canvas/CrossFade_30", ctCrossFade, 30);
    c.push_back({"canvas/BlendPercent_50", [](TBench& b) {
                     CanvasTransition(ctBlendPercent, b.Canvas, 0, 0, Screen, *b.Source, 50, 1, &b.Control);
                 }, 1});
    ct("canvas/FromCentre_8", ctFromCentre, 8);
    ct("canvas/StretchFromCentre_8", ctStretchFromCentre, 8);
    ct("canvas/StretchFromLeft_8", ctStretchFromLeft, 8);
    ct("canvas/StretchFromRight_8", ctStretchFromRight, 8);
    ct("canvas/Rows_8", ctRows, 8);
    ct("canvas/Shards", ctShards, 8);
    return c;
}

const bool Registered = [] {
    for (TCase& c : Cases()) {
        TEffectRun run = c.Run;
        const int32_t ms = c.Ms;
        for (bool cold : {false, true}) {
            const std::string name = (cold ? std::string("cold/") : std::string()) + c.Name;
            auto* b = benchmark::RegisterBenchmark(
                name.c_str(), [run, ms, cold](benchmark::State& s) { RunEffect(s, run, ms, cold); });
            b->Unit(benchmark::kMillisecond);
            // A cold run sweeps before each of its frames: one run in each repetition.
            if (cold) b->Iterations(1);
        }
    }
    return true;
}();

}  // namespace

namespace {

// The byte loops alone over one 640 x 480 picture.
void KernelFade(benchmark::State& State) {
    std::vector<uint8_t> src(640 * 480 * 3, 77), dst(src.size());
    for (auto _ : State) {
        FadeBytes(dst.data(), src.data(), int32_t(src.size()), 15);
        benchmark::DoNotOptimize(dst.data());
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(src.size()));
}
BENCHMARK(KernelFade)->Unit(benchmark::kMicrosecond);

void KernelCross(benchmark::State& State) {
    std::vector<uint8_t> a(640 * 480 * 3, 200), b(a.size(), 20), dst(a.size());
    for (auto _ : State) {
        CrossBytes(dst.data(), a.data(), b.data(), int32_t(a.size()), 15);
        benchmark::DoNotOptimize(dst.data());
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(a.size()));
}
BENCHMARK(KernelCross)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// One frame of the column copies over 640 x 480: the squeeze to 560 columns and the
// spaced blend at its densest, with the vector loops (argument 1) or without (0).
void ColumnMapFrame(benchmark::State& State, const TColumnMap& Map, bool Half) {
    THeadlessSession session;
    BaseStartUp();
    const TLoopLimit loops(State.range(0) != 0 ? TIsa::Avx2 : TIsa::Plain);
    auto target = TBitmapX::CreateBlank(640, 480, 0x404040, false);
    auto source = TBitmapX::CreateBlank(640, 480, 0x102030, false);
    for (auto _ : State) CopyColumnMap(*target, target->BoundsRect, 0, 0, *source, Map, 480, Half);
    BaseShutDown();
}

void KernelColumnSqueeze(benchmark::State& State) {
    TColumnMap map;
    StretchLeftMap(640, 560, false, map);
    ColumnMapFrame(State, map, false);
}
BENCHMARK(KernelColumnSqueeze)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void KernelColumnBlend(benchmark::State& State) {
    TRectList lines;
    SpacedLines(true, 8, 640, 480, 9, lines);
    TColumnMap map;
    for (const TRect& l : lines)
        for (int32_t g : {0, 4, 8}) map.emplace_back(l.Left - g, l.Left - g);
    ColumnMapFrame(State, map, true);
}
BENCHMARK(KernelColumnBlend)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
