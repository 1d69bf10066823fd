// Full-screen blits, blends and fills at 640 x 480, each warm and cold (see bench/cold.h)
// beside a memcpy of the frame; and the packed image decoder.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>
#include "base/startup.h"
#include "bench/cold.h"
#include "graphics/core/bitmap.h"
#include "platform/headless/headless_session.h"
#include "tools/packedimage/packed_encoder.h"

namespace {

constexpr int32_t W = 640, H = 480;

// A picture like the game's: flat areas, gradients, a noisy band and magenta holes
// (about a quarter of the pixels), with an alpha plane of soft edges.
std::unique_ptr<TBitmapX> Scene() {
    auto B = TBitmapX::CreateBlank(W, H, 0, true);
    std::mt19937 Rng(1);
    for (int32_t y = 0; y < H; ++y) {
        uint8_t* P = B->Rows[y];
        for (int32_t x = 0; x < W; ++x, P += 3) {
            if ((x / 40 + y / 40) % 4 == 0) {
                P[0] = 255, P[1] = 0, P[2] = 255;
            } else if (y > 300 && y < 340) {
                P[0] = uint8_t(Rng()), P[1] = uint8_t(Rng()), P[2] = uint8_t(Rng());
            } else {
                P[0] = uint8_t(x), P[1] = uint8_t(y), P[2] = uint8_t(x + y > 500 ? 200 : 40);
            }
            B->SetAlpha(x, y, uint8_t(x % 80 < 16 ? (x % 80) * 16 : x % 160 < 80 ? 255 : 0));
        }
    }
    return B;
}

// Fills end the effect-skip window on the flag board, so the base library runs.
struct TScreens {
    THeadlessSession Session;
    bool Started = (BaseStartUp(), true);
    std::unique_ptr<TBitmapX> Source = Scene();
    std::unique_ptr<TBitmapX> Dest = TBitmapX::CreateBlank(W, H, 0x406080, false);
};

TScreens& Screens() {
    static TScreens S;
    return S;
}

// The operation timed alone, warm (back to back) or cold (a sweep of the caches before
// each, see bench/cold.h), as medians; copy_us is a memcpy of the frame between the same
// two pictures timed the same way in the same run, and x_copy the operation's time over it.
template <class Op>
void RunTimed(benchmark::State& State, bool Cold, Op F) {
    TScreens& S = Screens();
    static TColdSweep Sweep;
    std::vector<double> Times, Copies;
    for (auto _ : State) {
        if (Cold) Sweep.Run();
        const double T = MicrosecondsOf([&] {
            F(*S.Dest, *S.Source);
            benchmark::ClobberMemory();
        });
        State.SetIterationTime(T / 1e6);
        Times.push_back(T);
    }
    for (size_t i = 0; i < Times.size(); ++i) {
        if (Cold) Sweep.Run();
        Copies.push_back(MicrosecondsOf([&] {
            CopyFrame(*S.Dest, *S.Source);
            benchmark::ClobberMemory();
        }));
    }
    State.counters["median_us"] = Median(Times);
    State.counters["copy_us"] = Median(Copies);
    State.counters["x_copy"] = Median(Times) / std::max(Median(Copies), 1e-3);
    if (Cold) State.counters["sweep_mib"] = double(Sweep.SweepBytes >> 20);
    if (Cold) State.counters["cache_mib"] = double(Sweep.CacheBytes >> 20);
    State.SetBytesProcessed(State.iterations() * int64_t(W) * H * 3);
}

using TOp = std::function<void(TBitmapX&, const TBitmapX&)>;

// The colour fills work in place on a copy of the scene, so that KeepKey meets its holes;
// they stay, so every pass sees them.
TOp Fill(std::function<void(TBitmapX&)> F) {
    return [F](TBitmapX&, const TBitmapX&) {
        static std::unique_ptr<TBitmapX> Target = Scene();
        F(*Target);
    };
}

// Every pixel half transparent: no run of the fast paths applies.
const TBitmapX& Veil() {
    static std::unique_ptr<TBitmapX> B = [] {
        auto V = Scene();
        std::fill(V->AlphaPlane.begin(), V->AlphaPlane.end(), 128);
        return V;
    }();
    return *B;
}

// Every full-screen operation, warm and cold (named cold/...).
const bool Registered = [] {
    using TBlitFn = void (TBitmapX::*)(int32_t, int32_t, TRect, const TBitmapX&);
    std::vector<std::pair<std::string, TOp>> Ops = {
        {"BlitCopy", [](TBitmapX& D, const TBitmapX& S) { D.BlitCopy(0, 0, S.BoundsRect, S, false); }},
        // A quarter-screen picture doubled onto the whole screen.
        {"BlitDouble", [](TBitmapX& D, const TBitmapX& S) { D.BlitDouble(0, 0, {0, 0, W / 2, H / 2}, S); }},
        {"BlitHalf", [](TBitmapX& D, const TBitmapX& S) { D.BlitHalf(0, 0, S.BoundsRect, S, false); }},
    };
    const std::pair<const char*, TBlitFn> Keyed[] = {
        {"BlitKeyed", &TBitmapX::BlitKeyed}, {"BlitAverage", &TBitmapX::BlitAverage},
        {"BlitAdd", &TBitmapX::BlitAdd},     {"BlitMultiply", &TBitmapX::BlitMultiply},
        {"BlitXor", &TBitmapX::BlitXor},     {"BlitInvert", &TBitmapX::BlitInvert},
    };
    for (const auto& Named : Keyed) {
        const TBlitFn Blit = Named.second;
        Ops.emplace_back(Named.first, [Blit](TBitmapX& D, const TBitmapX& S) { (D.*Blit)(0, 0, S.BoundsRect, S); });
    }
    for (bool K : {false, true}) {
        const std::string Key = K ? "/KeepKey" : "";
        Ops.emplace_back("Brightness_30" + Key, Fill([K](TBitmapX& B) { B.Brightness(B.BoundsRect, 30, K, nullptr); }));
        Ops.emplace_back("Brightness_50" + Key, Fill([K](TBitmapX& B) { B.Brightness(B.BoundsRect, 50, K, nullptr); }));
        Ops.emplace_back("Lighten" + Key, Fill([K](TBitmapX& B) { B.Lighten(B.BoundsRect, 3, K, nullptr); }));
        Ops.emplace_back("TintRect" + Key,
                         Fill([K](TBitmapX& B) { B.TintRect(B.BoundsRect, 0x3080C0, 40, K, nullptr); }));
        Ops.emplace_back("FillRectEx" + Key, Fill([K](TBitmapX& B) { B.FillRectEx(B.BoundsRect, 0x3080C0, K, nullptr); }));
    }
    for (int32_t Opacity : {100, 70, 50, 20})
        Ops.emplace_back("BlitAlphaOpacity_" + std::to_string(Opacity), [Opacity](TBitmapX& D, const TBitmapX& S) {
            D.BlitAlphaOpacity(0, 0, S.BoundsRect, S, Opacity, false);
        });
    Ops.emplace_back("BlitAlphaOpacity_100/HalfAlpha", [](TBitmapX& D, const TBitmapX&) {
        D.BlitAlphaOpacity(0, 0, Veil().BoundsRect, Veil(), 100, false);
    });
    Ops.emplace_back("BlitAlphaInvert", [](TBitmapX& D, const TBitmapX& S) { D.BlitAlphaInvert(0, 0, S.BoundsRect, S, false); });
    for (const auto& Named : Ops)
        for (bool Cold : {false, true}) {
            const TOp Op = Named.second;
            auto* B = benchmark::RegisterBenchmark(((Cold ? "cold/" : "") + Named.first).c_str(),
                                                   [Op, Cold](benchmark::State& State) { RunTimed(State, Cold, Op); });
            B->UseManualTime()->Unit(benchmark::kMicrosecond);
            if (Cold) B->Iterations(ColdIterations);
        }
    return true;
}();

void PackedDecode(benchmark::State& State) {
    const std::vector<uint8_t> Data = EncodePacked(*Screens().Source, true);
    TBitmapX Picture;
    for (auto _ : State) {
        Picture.DecodePacked(Data);
        benchmark::ClobberMemory();
    }
    // Throughput in decoded pixel bytes.
    State.SetBytesProcessed(State.iterations() * int64_t(W) * H * 3);
    State.counters["packed_bytes"] = double(Data.size());
}

}  // namespace

BENCHMARK(PackedDecode)->Unit(benchmark::kMicrosecond);
