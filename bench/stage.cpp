// Moves per second of the rules on a full board.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include "stage/core/map_loader.h"
#include "stage/core/rules.h"
#include "tools/content/stage_text.h"

namespace {

// A full 20 by 14 board; the rows the benchmarks play on are drawn, the rest is
// a busy field of walls, blocks, holes, pieces and bombs.
TStageRules FullBoard(std::string_view Row5, std::string_view Row6, std::string_view Row7)
{
    // Each row string is read only at columns 1 to BoardWidth - 2, so it needs at least BoardWidth
    // - 1 characters. The '#' at each end of Filler is never looked up.
    const std::string_view Filler = "#w.1Hb2O.3B#kh4.5m.#";
    TStageMap Map;
    for (int y = 0; y < BoardHeight; ++y) {
        // Rows 5, 6 and 7 take the caller's strings, and every other row repeats Filler.
        const std::string_view Row = y == 5 ? Row5 : y == 6 ? Row6 : y == 7 ? Row7 : Filler;
        for (int x = 0; x < BoardWidth; ++x) {
            uint8_t Code = ccWall;
            // The outer ring stays ccWall whatever the strings hold, so the board is always
            // closed.
            if (x > 0 && x < BoardWidth - 1 && y > 0 && y < BoardHeight - 1) {
                switch (Row[size_t(x)]) {
                case '.': Code = ccFloor; break;
                case '@': Code = ccStart; break;
                case 'w': Code = ccBreakWall; break;
                case 'H': Code = ccHardBlock; break;
                case 'b': Code = ccBlock; break;
                case 'O': Code = ccHole; break;
                case 'B': Code = ccBomb; break;
                case 'k': Code = ccKeyBlock; break;
                case 'h': Code = ccHoleBlock; break;
                case 'm': Code = ccBombBlock1; break;
                // The digits '1' to '5' map to consecutive codes from ccPiece1; for example, '3'
                // gives ccPiece1 + 2.
                case '1': case '2': case '3': case '4': case '5': Code = uint8_t(ccPiece1 + (Row[size_t(x)] - '1')); break;
                // Any other character, '#' included, becomes a wall.
                default: Code = ccWall;
                }
            }
            Map.Cells[CellIndex(x, y)] = Code;
        }
    }
    TLoadedMap Loaded;
    std::string Message;
    // A board the loader rejects ends the benchmark with the loader's message instead of timing a
    // stage that was only half built.
    if (!LoadStageMap(Map, "bench", Loaded, Message))
        throw std::runtime_error(Message);
    TStageRules S;
    // PlaceMap comes before BeginPlay here, the same order ShippedSolutions uses for each stage.
    S.PlaceMap(Loaded);
    S.BeginPlay();
    return S;
}

void Walks(benchmark::State& State)
{
    // In row 6, the start is at column 1 and open floor runs from column 2 to 17. The walls at
    // columns 18 and 19 close it.
    TStageRules S = FullBoard("#w.1Hb2O.3B#kh4.5m.#", "#@................##", "#w.1Hb2O.3B#kh4.5m.#");
    int Step = 0;
    for (auto _ : State) {
        // Dividing by 17 gives runs of 17 moves: Step 0 to 16 go right, 17 to 33 go left, and so
        // on. The player therefore walks the open row back and forth.
        const TDirection Dir = (Step++ / 17) % 2 == 0 ? dirRight : dirLeft;
        benchmark::DoNotOptimize(S.Move(Dir));
    }
    // One item is one Move call.
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(Walks);

// A push onto floor, taken back by undo for the next one.
void PlainPushes(benchmark::State& State)
{
    // Piece '1' stands right of the start with floor beyond it, so moving right is a push. Rows 5
    // and 7 hold 'b' at column 3 where Filler has '1'.
    TStageRules S = FullBoard("#w.bHb2O.3B#kh4.5m.#", "#@1...............##", "#w.bHb2O.3B#kh4.5m.#");
    for (auto _ : State) {
        const TMoveResult R = S.Move(dirRight);
        // Any other outcome, or an explosion, marks the run as an error, but the loop goes on
        // timing.
        if (R.Outcome != moPush || R.Exploded)
            State.SkipWithError("no plain push");
        benchmark::DoNotOptimize(R);
        // Undo restores the board so that every iteration pushes from the same position.
        S.Undo();
    }
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(PlainPushes);

// A push that sets off three waves: the pieces, the bomb between them, and the
// bomb's other neighbours; taken back by undo for the next one.
void ChainPushes(benchmark::State& State)
{
    // The push moves the '1' from column 2 to column 3, beside the bomb at column 4, which has
    // another '1' at column 5 on its far side.
    TStageRules S = FullBoard("#w.1Hb2O.3B#kh4w5m.#", "#@1.B1............##", "#w.1Hb2O.3B#kh4.5m.#");
    for (auto _ : State) {
        const TMoveResult R = S.Move(dirRight);
        // The check requires Explosion.Waves to equal 4.
        if (R.Explosion.Waves != 4)
            State.SkipWithError("no three-wave explosion");
        benchmark::DoNotOptimize(R);
        // Undo takes back the push and its explosion, so each iteration starts from the same
        // board.
        S.Undo();
    }
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(ChainPushes);

// Every shipped stage, the demo included, played through its recorded solution.
void ShippedSolutions(benchmark::State& State)
{
    // Every stage is loaded and checked once, before timing starts; the timed loop replays from
    // these copies.
    std::vector<std::pair<TLoadedMap, std::vector<uint8_t>>> Stages;
    // Only .txt files count. Directory iteration order is unspecified, so the stage order can
    // differ between runs.
    for (const auto& Entry : std::filesystem::directory_iterator(MIRVO_DATA_DIR "/stages")) {
        if (Entry.path().extension() != ".txt")
            continue;
        const TStageSource Source = LoadStageText(Entry.path().string());
        TLoadedMap Loaded;
        std::string Message;
        if (!LoadStageMap(Source.Map, Entry.path().string(), Loaded, Message))
            throw std::runtime_error(Message);
        Stages.emplace_back(Loaded, Source.Solution);
    }
    // With no stages, the run is marked as an error, and the loop has nothing to replay.
    if (Stages.empty())
        State.SkipWithError("no shipped stages");
    int64_t Moves = 0;
    for (auto _ : State) {
        for (const auto& [Map, Solution] : Stages) {
            TStageRules S;
            S.PlayMode = pmReplay;
            S.PlaceMap(Map);
            S.BeginPlay();
            // dirPause entries are skipped. A blocked move ends that stage's replay early, and the
            // Cleared check below then reports it.
            for (uint8_t Move : Solution)
                if (Move != dirPause && S.Move(TDirection(Move)).Outcome == moBlocked)
                    break;
            if (!S.Cleared)
                State.SkipWithError("a shipped solution does not clear its stage");
            // The whole solution is counted, pauses included, even when the replay stopped early.
            Moves += int64_t(Solution.size());
        }
    }
    // The counter records how many stages each iteration plays.
    State.counters["stages"] = double(Stages.size());
    State.SetItemsProcessed(Moves);
}
BENCHMARK(ShippedSolutions)->Unit(benchmark::kMicrosecond);

}  // namespace
