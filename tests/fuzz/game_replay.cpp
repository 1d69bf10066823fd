// The game's replay reader: the first byte picks a stage of the built archive, the
// rest is the replay file, read the way the main loop reads it (the step byte at
// HistoryLen - 1, anew each turn) and played through the rules until the replay
// stands still or the stage is cleared.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/archive.h"
#include "base/startup.h"
#include "game/recorded_steps.h"
#include "platform/headless/headless_session.h"
#include "stage/core/map_loader.h"
#include "stage/core/rules.h"
#include "stage/core/stage_map.h"
#include "tests/fuzz/memory_file.h"

namespace {

// The headless base (pauses run on its clock) and the stages of the built archive.
struct TWorld {
    THeadlessSession Session;
    std::vector<TLoadedMap> Maps;

    TWorld()
    {
        BaseStartUp();
        const TSAF Saf(MIRVO_SAF_PATH);
        for (int32_t I = 0; I < Saf.Count(); ++I) {
            std::string Name, Kind, Message;
            uint32_t Offset = 0, Size = 0;
            Saf.GetEntryInfoByIndex(I, Name, Kind, Offset, Size);
            const auto Bytes = Kind == "NBP" ? Saf.LoadEntryByIndex(I, Size) : std::nullopt;
            TStageMap Map;
            TLoadedMap Loaded;
            if (Bytes && DecodeStageMap(*Bytes, Name, Map, Message) && LoadStageMap(Map, Name, Loaded, Message))
                Maps.push_back(Loaded);
        }
        if (Maps.empty())
            __builtin_trap();
    }
};

constexpr int32_t MaxTurns = 5000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const TWorld* World = new TWorld;
    static const TMemoryFile Replay("fuzz-replay");
    static TStageRules S;
    if (Size == 0 || !Replay.Hold(Data + 1, Size - 1))
        return 0;
    S = TStageRules();
    S.PlayMode = pmReplay;
    S.PlaceMap(World->Maps[Data[0] % World->Maps.size()]);
    S.BeginPlay();
    for (int32_t Turn = 0; Turn < MaxTurns && !S.Cleared; ++Turn) {
        const int32_t Before = S.HistoryLen;
        // A refused move reads the same byte again on the next turn: the replay stands still.
        if (!PlayReplayTurn(S, Replay.Path) || S.HistoryLen == Before)
            break;
        if (S.HistoryLen != Before + 1 || !IsInner(S.PlayerX, S.PlayerY))
            __builtin_trap();
    }
    return 0;
}
