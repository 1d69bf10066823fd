// Positions per second of the stage search, on shipped stages.
#include <benchmark/benchmark.h>
#include <string>
#include "stage/core/stage_map.h"
#include "tools/content/solver.h"
#include "tools/content/stage_text.h"

namespace {

void SearchShippedStage(benchmark::State& State)
{
    // The argument picks the stage: Arg 7 reads StageMapEntryName(7) followed by .txt under the
    // stages folder.
    const TStageSource S =
        LoadStageText(MIRVO_DATA_DIR "/stages/" + StageMapEntryName(int32_t(State.range(0))) + ".txt");
    int64_t Positions = 0;
    for (auto _ : State) {
        const TSearch R = SearchStage(S.Map, 20000000);
        // Positions from every iteration are summed, so the items rate is positions per second,
        // not searches.
        Positions += int64_t(R.Positions);
        benchmark::DoNotOptimize(R.Perfect);
    }
    State.SetItemsProcessed(Positions);
}

} // namespace

BENCHMARK(SearchShippedStage)->Arg(7)->Arg(18)->Arg(20)->Unit(benchmark::kMillisecond);
