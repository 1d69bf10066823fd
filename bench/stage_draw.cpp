// Cost of the stage's drawing: one full board into the back buffer, one frame of a
// walk and one waiting-player frame put on the form, with the built archive's parts.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include "base/archive.h"
#include "base/startup.h"
#include "graphics/core/canvas.h"
#include "platform/core/front_buffer.h"
#include "platform/headless/headless_session.h"
#include "stage/core/map_loader.h"
#include "stage/stage.h"

namespace {

class BenchHost : public TStageHost {
public:
    BenchHost() : Front(640, 480), Canvas(Front), Back(TBitmapX::CreateBlank(640, 480, 0, false)) {}
    void ChangeCursor(int32_t, bool) override {}
    TCanvas& FormCanvas() override { return Canvas; }
    TBitmapX& BackBuffer() override { return *Back; }
    void Repaint() override { Canvas.CopyRect({0, 0, 640, 480}, Back->Canvas(), {0, 0, 640, 480}); }
    void ShowVisual(int32_t, int32_t) override {}
    void GoTitleClick() override {}
    void EndGameClick() override {}
    void SetAnimCtrl(bool) override {}
    void SetGameMenuItem(int32_t, bool) override {}
    void PostStartStage(int32_t) override {}

    TFrontBuffer Front;
    TCanvas Canvas;
    std::unique_ptr<TBitmapX> Back;
};

// The base library on the headless backend (its clock makes the frame waits free),
// the built archive and a stage on a busy full board, the player in an open row.
struct TBench {
    static std::string HistFile() { return (std::filesystem::temp_directory_path() / "mirvo-bench-HIST.DAT").string(); }

    THeadlessSession Session;
    BenchHost Host;
    std::unique_ptr<TStage> Stage;

    TBench()
    {
        BaseStartUp();
        GameArchive = std::make_unique<TSAF>(MIRVO_SAF_PATH);
        if (!GameArchive->Valid())
            throw std::runtime_error("no archive at " MIRVO_SAF_PATH);
        Stage = std::make_unique<TStage>(Host, HistFile());
        const char Filler[] = "#w.1Hb2O.3B#kh4.5m.#";
        TStageMap Map;
        for (int y = 0; y < BoardHeight; ++y)
            for (int x = 0; x < BoardWidth; ++x) {
                const bool Ring = x == 0 || y == 0 || x == BoardWidth - 1 || y == BoardHeight - 1;
                uint8_t Code = Ring ? uint8_t(ccWall) : uint8_t(ccFloor);
                if (!Ring && y != 6)
                    switch (Filler[x]) {
                    case 'w': Code = ccBreakWall; break;
                    case '1': Code = ccPiece1; break;
                    case 'H': Code = ccHardBlock; break;
                    case 'B': Code = ccBomb; break;
                    case 'O': Code = ccHole; break;
                    case '#': Code = ccWall; break;
                    default: break;
                    }
                Map.Cells[CellIndex(x, y)] = Code;
            }
        Map.Cells[CellIndex(9, 6)] = ccStart;
        TLoadedMap Loaded;
        std::string Message;
        if (!LoadStageMap(Map, "bench", Loaded, Message))
            throw std::runtime_error(Message);
        Stage->PlayMode = pmReplay;
        Stage->StageNo = StageFromFile;
        Stage->PlaceMap(Loaded);
        Stage->BeginPlay();
    }
    ~TBench()
    {
        Stage.reset();
        std::filesystem::remove(HistFile());
        GameArchive.reset();
        BaseShutDown();
    }
};

void BM_DrawFullBoard(benchmark::State& State)
{
    TBench B;
    for (auto _ : State) {
        B.Stage->RedrawBoard(false);
        benchmark::DoNotOptimize(B.Host.Back->Row(100));
    }
}
BENCHMARK(BM_DrawFullBoard)->Unit(benchmark::kMicrosecond);

// A walk right and back: 36 frames put on the form and, after each move, the full
// board redrawn and the form repainted.
void BM_WalkFrames(benchmark::State& State)
{
    TBench B;
    for (auto _ : State) {
        B.Stage->MoveRight();
        B.Stage->MoveLeft();
    }
    State.SetItemsProcessed(int64_t(State.iterations()) * 36);
}
BENCHMARK(BM_WalkFrames)->Unit(benchmark::kMicrosecond);

// One waiting-player frame: a cell redrawn and its part put on the form.
void BM_WaitingFrame(benchmark::State& State)
{
    TBench B;
    B.Stage->IdleTicks = 1000;
    for (auto _ : State) {
        B.Stage->IdleAnimTick();
        B.Stage->IdleAnimTick();
    }
    State.SetItemsProcessed(int64_t(State.iterations()));
}
BENCHMARK(BM_WaitingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
