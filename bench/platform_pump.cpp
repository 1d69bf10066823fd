// The per-frame costs of the platform layer: an empty pump, marking and taking
// dirty rectangles of the front buffer, and a key poll.
#include <benchmark/benchmark.h>
#include "base/flags.h"
#include "base/poll_keys.h"
#include "base/startup.h"
#include "platform/core/application.h"
#include "platform/core/window.h"
#include "platform/headless/headless_session.h"

static void BM_EmptyPump(benchmark::State& State) {
    THeadlessSession Session;
    auto Window = Session.Backend.CreateWindow("bench", 640, 480);
    // Nothing is queued by the benchmark, so each call times the pump with no work; Window is held
    // only so a window is open while it runs.
    for (auto _ : State) Application().ProcessMessages();
}
BENCHMARK(BM_EmptyPump);

static void BM_DirtyCellsPresented(benchmark::State& State) {
    THeadlessSession Session;
    auto Window = Session.Backend.CreateWindow("bench", 640, 480);
    TFrontBuffer& C = Window->Canvas();
    const int32_t Cells = int32_t(State.range(0));
    for (auto _ : State) {
        for (int32_t I = 0; I < Cells; ++I) {
            // Cells are 36 wide, 17 to a row and 36 apart down the screen but 48 tall, so rows
            // overlap by 12; I = 17 gives X = 612, Y = 36 and I = 18 gives X = 8, Y = 36.
            const int32_t X = I * 36 % 640, Y = I / 17 * 36;
            C.SurfaceChanged({X, Y, X + 36, Y + 48});
        }
        // The dirty set is taken every iteration, so each pass times the marks and one take
        // together.
        benchmark::DoNotOptimize(C.TakeDirty());
    }
}
BENCHMARK(BM_DirtyCellsPresented)->Arg(1)->Arg(8)->Arg(64);

static void BM_PollKeys(benchmark::State& State) {
    THeadlessSession Session;
    BaseStartUp();
    // The argument 0 or 1 is passed as the flag to PollKeys, giving one run for each setting.
    for (auto _ : State) PollKeys(State.range(0) != 0);
    BaseShutDown();
}
BENCHMARK(BM_PollKeys)->Arg(0)->Arg(1);
