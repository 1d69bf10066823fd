// Full-screen blits and blends, and the packed image decoder, at 640 x 480. The alpha
// blends also run cold (see bench/cold.h).
#include <benchmark/benchmark.h>
#include <cstdint>
#include <algorithm>
#include <random>
#include <utility>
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

template <class Blit>
void RunBlit(benchmark::State& State, Blit F) {
    TScreens& S = Screens();
    for (auto _ : State) {
        F(*S.Dest, *S.Source);
        benchmark::ClobberMemory();
    }
    State.SetBytesProcessed(State.iterations() * int64_t(W) * H * 3);
}

void OpaqueBlit(benchmark::State& State) {
    RunBlit(State, [](TBitmapX& D, const TBitmapX& S) { D.BlitCopy(0, 0, S.BoundsRect, S, false); });
}

// The keyed rules over the whole screen, one benchmark each.
const bool KeyedRules = [] {
    using TBlitFn = void (TBitmapX::*)(int32_t, int32_t, TRect, const TBitmapX&);
    const std::pair<const char*, TBlitFn> Rules[] = {
        {"KeyedBlit", &TBitmapX::BlitKeyed},       {"AverageBlit", &TBitmapX::BlitAverage},
        {"AddBlit", &TBitmapX::BlitAdd},           {"MultiplyBlit", &TBitmapX::BlitMultiply},
        {"XorBlit", &TBitmapX::BlitXor},           {"InvertBlit", &TBitmapX::BlitInvert},
    };
    for (const auto& [Name, Blit] : Rules)
        benchmark::RegisterBenchmark(Name, [Blit](benchmark::State& State) {
            RunBlit(State, [Blit](TBitmapX& D, const TBitmapX& S) { (D.*Blit)(0, 0, S.BoundsRect, S); });
        })->Unit(benchmark::kMicrosecond);
    return true;
}();

// A quarter-screen picture doubled onto the whole screen.
void DoubleBlit(benchmark::State& State) {
    RunBlit(State, [](TBitmapX& D, const TBitmapX& S) { D.BlitDouble(0, 0, {0, 0, W / 2, H / 2}, S); });
}

// The colour fills work in place on a copy of the scene, so that KeepKey (argument 1)
// meets its holes; they stay, so every pass sees them.
template <class Fill>
void RunFill(benchmark::State& State, Fill F) {
    Screens();
    static std::unique_ptr<TBitmapX> Target = Scene();
    const bool KeepKey = State.range(0) != 0;
    for (auto _ : State) {
        F(*Target, KeepKey);
        benchmark::ClobberMemory();
    }
    State.SetBytesProcessed(State.iterations() * int64_t(W) * H * 3);
}

void Brightness(benchmark::State& State) {
    RunFill(State, [](TBitmapX& B, bool K) { B.Brightness(B.BoundsRect, 30, K, nullptr); });
}

void DarkenHalf(benchmark::State& State) {
    RunFill(State, [](TBitmapX& B, bool K) { B.Brightness(B.BoundsRect, 50, K, nullptr); });
}

void Lighten(benchmark::State& State) {
    RunFill(State, [](TBitmapX& B, bool K) { B.Lighten(B.BoundsRect, 3, K, nullptr); });
}

void TintRect(benchmark::State& State) {
    RunFill(State, [](TBitmapX& B, bool K) { B.TintRect(B.BoundsRect, 0x3080C0, 40, K, nullptr); });
}

void FillColour(benchmark::State& State) {
    RunFill(State, [](TBitmapX& B, bool K) { B.FillRectEx(B.BoundsRect, 0x3080C0, K, nullptr); });
}

void HalfBlend(benchmark::State& State) {
    RunBlit(State, [](TBitmapX& D, const TBitmapX& S) { D.BlitHalf(0, 0, S.BoundsRect, S, false); });
}

// The operation timed alone, warm (back to back) or cold (argument 1: other work in turn
// before each), as medians; copy_us is a plain copy of the frame timed the same way in the
// same run, and x_copy the operation's time over it.
template <class Blit>
void RunTimed(benchmark::State& State, bool Cold, Blit F) {
    TScreens& S = Screens();
    static TColdWork Work;
    std::vector<double> Times, Copies;
    for (auto _ : State) {
        if (Cold) Work.Run();
        const double T = MicrosecondsOf([&] {
            F(*S.Dest, *S.Source);
            benchmark::ClobberMemory();
        });
        State.SetIterationTime(T / 1e6);
        Times.push_back(T);
    }
    for (size_t i = 0; i < Times.size(); ++i) {
        if (Cold) Work.Run();
        Copies.push_back(MicrosecondsOf([&] {
            S.Dest->BlitCopy(0, 0, S.Source->BoundsRect, *S.Source, false);
            benchmark::ClobberMemory();
        }));
    }
    State.counters["median_us"] = Median(Times);
    State.counters["copy_us"] = Median(Copies);
    State.counters["x_copy"] = Median(Times) / std::max(Median(Copies), 1e-3);
}

// Argument 0: opacity in percent; argument 1: cold.
void AlphaBlend(benchmark::State& State) {
    const int32_t Opacity = int32_t(State.range(0));
    RunTimed(State, State.range(1) != 0,
             [&](TBitmapX& D, const TBitmapX& S) { D.BlitAlphaOpacity(0, 0, S.BoundsRect, S, Opacity, false); });
}

void AlphaInvert(benchmark::State& State) {
    RunTimed(State, State.range(0) != 0,
             [](TBitmapX& D, const TBitmapX& S) { D.BlitAlphaInvert(0, 0, S.BoundsRect, S, false); });
}

// Every pixel half transparent: no run of the fast paths applies.
void AlphaBlendHalfAlpha(benchmark::State& State) {
    static std::unique_ptr<TBitmapX> Veil = [] {
        auto B = Scene();
        std::fill(B->AlphaPlane.begin(), B->AlphaPlane.end(), 128);
        return B;
    }();
    RunTimed(State, State.range(0) != 0,
             [](TBitmapX& D, const TBitmapX&) { D.BlitAlphaOpacity(0, 0, Veil->BoundsRect, *Veil, 100, false); });
}

void CopyTimed(benchmark::State& State) {
    RunTimed(State, State.range(0) != 0,
             [](TBitmapX& D, const TBitmapX& S) { D.BlitCopy(0, 0, S.BoundsRect, S, false); });
}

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

BENCHMARK(OpaqueBlit)->Unit(benchmark::kMicrosecond);
BENCHMARK(DoubleBlit)->Unit(benchmark::kMicrosecond);
BENCHMARK(Brightness)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(DarkenHalf)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Lighten)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(TintRect)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(FillColour)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(HalfBlend)->Unit(benchmark::kMicrosecond);
BENCHMARK(AlphaBlend)->ArgsProduct({{100, 70, 50, 20}, {0, 1}})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(AlphaInvert)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(AlphaBlendHalfAlpha)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyTimed)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PackedDecode)->Unit(benchmark::kMicrosecond);
