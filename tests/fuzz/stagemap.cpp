// Reads arbitrary bytes as a stage map, and plays a map that loads with moves,
// undo and back-one taken from the same bytes.
#include <cstdint>
#include <string>
#include "stage/core/map_loader.h"
#include "stage/core/rules.h"
#include "stage/core/stage_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TStageMap Map;
    std::string Message;
    if (!DecodeStageMap({Data, Size}, "fuzz", Map, Message)) {
        if (Message.empty())
            __builtin_trap();
        return 0;
    }
    if (EncodeStageMap(Map).size() != NbpMinimumSize + 4 + Map.Name.size())
        __builtin_trap();
    TLoadedMap Loaded;
    if (!LoadStageMap(Map, "fuzz", Loaded, Message))
        return 0;
    static TStageRules S;
    S = TStageRules();
    S.PlayMode = pmTestPlay;
    S.PlaceMap(Loaded);
    S.BeginPlay();
    for (size_t i = 0; i < Size && i < 4000; ++i) {
        const uint8_t B = Data[i];
        if (B == 0xFE)
            S.Undo();
        else if (B == 0xFD)
            S.BackOne();
        else
            S.Move(TDirection(B & 3));
        if (!IsInner(S.PlayerX, S.PlayerY))
            __builtin_trap();
    }
    return 0;
}
