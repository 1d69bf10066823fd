#include "tools/content/solver.h"

#include <string>
#include <unordered_set>

#include "stage/core/map_loader.h"
#include "stage/core/rules.h"

namespace {

// A position: the live board, the player's cell and whether the key is taken.
struct TNode {
    std::string Key;
    int32_t Parent;
    uint8_t Move;
};

std::string PositionOf(const TStageRules& S)
{
    std::string K(S.Board[blLive].begin(), S.Board[blLive].end());
    K += char(S.PlayerX);
    K += char(S.PlayerY);
    K += char(S.KeyTaken);
    return K;
}

void Restore(TStageRules& S, const std::string& K)
{
    std::copy(K.begin(), K.begin() + BoardCells, S.Board[blLive].begin());
    S.PlayerX = K[BoardCells];
    S.PlayerY = K[BoardCells + 1];
    S.KeyTaken = uint8_t(K[BoardCells + 2]);
}

} // namespace

std::optional<std::vector<uint8_t>> SolveStage(const TStageMap& Map, bool Perfect, size_t Limit, bool& Exhausted)
{
    Exhausted = false;
    TLoadedMap Loaded;
    std::string Message;
    if (!LoadStageMap(Map, "stage", Loaded, Message))
        return std::nullopt;
    TStageRules Start;
    Start.PlayMode = pmReplay;
    Start.PlaceMap(Loaded);
    Start.BeginPlay();

    std::vector<TNode> Nodes{{PositionOf(Start), -1, 0}};
    std::unordered_set<std::string> Seen{Nodes[0].Key};
    for (size_t Next = 0; Next < Nodes.size(); ++Next) {
        for (uint8_t Dir = dirRight; Dir <= dirDown; ++Dir) {
            TStageRules S = Start;
            Restore(S, Nodes[Next].Key);
            TMoveResult R = S.Move(TDirection(Dir));
            if (R.Outcome == moBlocked)
                continue;
            if (S.Cleared) {
                if (Perfect && !S.Perfect)
                    continue;
                std::vector<uint8_t> Moves{Dir};
                for (int32_t N = int32_t(Next); Nodes[N].Parent >= 0; N = Nodes[N].Parent)
                    Moves.insert(Moves.begin(), Nodes[N].Move);
                return Moves;
            }
            std::string K = PositionOf(S);
            if (!Seen.insert(K).second)
                continue;
            if (Nodes.size() >= Limit) {
                Exhausted = true;
                return std::nullopt;
            }
            Nodes.push_back({std::move(K), int32_t(Next), Dir});
        }
    }
    return std::nullopt;
}
