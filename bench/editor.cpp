// The editor's map work: drawing the view, rendering and encoding the export
// picture, and a whole thumbnail of a map file (read, draw, two files written).
#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>
#include "editor/bmp_file.h"
#include "editor/editor_base.h"
#include "editor/medit.h"
#include "platform/core/safe_file.h"
#include "stage/core/cell_codes.h"
#include "stage/core/stage_map.h"

namespace {

// Answers every yes/no question with yes, turns down every file and folder dialog, and drops
// messages, view and input notices, so the editor runs with no one at the screen.
class TQuietHost : public TEditorHost {
public:
    bool AskYesNo(const std::string&) override { return true; }
    void ShowMessage(const std::string&) override {}
    bool OpenFileDialog(const TFileDialogSpec&, std::string&) override { return false; }
    bool SaveFileDialog(const TFileDialogSpec&, std::string&) override { return false; }
    bool FolderDialog(std::string&) override { return false; }
    void ControlsChanged() override {}
    void ViewChanged() override {}
    void FlushInput() override {}
    void UpdateAndWait(int32_t) override {}
};

// A full map: every inner cell holds some offered code.
TStageMap BusyMap()
{
    // Each inner cell takes Codes[(X * 7 + Y * 3) % 8]; for X = 1, Y = 1 that is 10 % 8 = 2, so
    // ccHole, and neighbouring cells mostly differ.
    static const uint8_t Codes[] = {ccFloor, ccWall, ccHole, ccPiece1, ccPiece3, ccBomb, ccBlock, ccExitWall};
    TStageMap Map;
    for (int X = InnerLeft; X <= InnerRight; ++X)
        for (int Y = InnerTop; Y <= InnerBottom; ++Y)
            Map.Cells[CellIndex(X, Y)] = Codes[(X * 7 + Y * 3) % 8];
    return Map;
}

struct TBench {
    // The editor base is started before the form is built, and the destructor tears them down in
    // the reverse order.
    TBench()
    {
        EditorBaseStartUp();
        Form = std::make_unique<TMEdit>(Host);
        Form->FormCreate();
        // Assigned after FormCreate has run, so the timed calls start from the busy map.
        Form->EditMap = BusyMap().Cells;
    }
    ~TBench()
    {
        // Reset by hand because members are destroyed only after the destructor body, which would
        // be after EditorBaseShutDown.
        Form.reset();
        EditorBaseShutDown();
    }
    TQuietHost Host;
    std::unique_ptr<TMEdit> Form;
};

void BM_DrawMap(benchmark::State& State)
{
    TBench B;
    for (auto _ : State)
        B.Form->DrawMap();
}
BENCHMARK(BM_DrawMap);

void BM_RenderAndEncodeExport(benchmark::State& State)
{
    TBench B;
    for (auto _ : State) {
        // Each iteration both renders the export and encodes the result, so the time is the sum of
        // the two.
        B.Form->RenderExport(true);
        // DoNotOptimize keeps the encoded file from being dropped as unused.
        benchmark::DoNotOptimize(EncodeBmpFile(*B.Form->Vmap2));
    }
}
BENCHMARK(BM_RenderAndEncodeExport);

void BM_MakeThumbnail(benchmark::State& State)
{
    TBench B;
    const std::filesystem::path Dir =
        std::filesystem::temp_directory_path() / ("mirvo-bench-editor-" + std::to_string(getpid()));
    std::filesystem::create_directories(Dir);
    const std::string Map = (Dir / "s01.NBP").string();
    // If the map cannot be written, SkipWithError marks the run failed and the timed loop runs no
    // iterations, but the folder is still removed.
    if (!ReplaceFileContents(Map, EncodeStageMap(BusyMap())))
        State.SkipWithError("the map cannot be written");
    for (auto _ : State)
        B.Form->MakeThumbnail(Map);
    // Removes the map together with whatever the thumbnail runs wrote into the same folder.
    std::filesystem::remove_all(Dir);
}
BENCHMARK(BM_MakeThumbnail)->Unit(benchmark::kMicrosecond);

}  // namespace
