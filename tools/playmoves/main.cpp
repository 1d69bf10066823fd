// Plays a move list on a stage map through the rules and tells whether it clears.
//
//   playmoves MAP MOVES
//
// MAP is a stage map file (*.NBP) or a stage text (*.txt, as in data/stages).
// MOVES is a replay file (*.DID), @FILE for a text file of moves, or the moves
// themselves: the codes 0 right, 1 left, 2 up, 3 down, 4 pause, or the letters
// R L U D (P pause), in any case; spaces and line breaks are skipped.
// As in the game's replay, a move the rules refuse stops the play there.
// Exit status: 0 cleared, 1 not cleared, 2 bad input, 3 cleared but not as the
// replay file's trailer says.
#include <cctype>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>
#include "platform/core/safe_file.h"
#include "stage/core/map_loader.h"
#include "stage/core/replay_file.h"
#include "stage/core/rules.h"
#include "tools/cli/tool_cli.h"
#include "tools/content/stage_text.h"

namespace {

constexpr int64_t MaxInputSize = 16 << 20;

bool EndsWith(const std::string& Name, const std::string& Suffix)
{
    if (Name.size() < Suffix.size())
        return false;
    std::string Tail = Name.substr(Name.size() - Suffix.size());
    for (char& C : Tail)
        C = char(std::toupper(static_cast<unsigned char>(C)));
    return Tail == Suffix;
}

// The map of a stage map file or of a stage text.
bool ReadMap(const std::string& Name, TStageMap& Map, std::string& Error)
{
    if (EndsWith(Name, ".TXT")) {
        try {
            Map = LoadStageText(Name).Map;
            return true;
        } catch (const std::exception& E) {
            Error = E.what();
            return false;
        }
    }
    std::vector<uint8_t> Bytes;
    return ReadWholeFile(Name, MaxInputSize, Bytes, Error) && DecodeStageMap(Bytes, Name, Map, Error);
}

bool ParseMoves(const std::string& Text, std::vector<uint8_t>& Moves, std::string& Error)
{
    for (char C : Text) {
        switch (std::toupper(static_cast<unsigned char>(C))) {
        case '0': case 'R': Moves.push_back(dirRight); break;
        case '1': case 'L': Moves.push_back(dirLeft); break;
        case '2': case 'U': Moves.push_back(dirUp); break;
        case '3': case 'D': Moves.push_back(dirDown); break;
        case '4': case 'P': Moves.push_back(dirPause); break;
        default:
            if (!std::isspace(static_cast<unsigned char>(C))) {
                Error = std::string("not a move: '") + C + "'";
                return false;
            }
        }
    }
    return true;
}

char Letter(uint8_t Dir) { return "RLUDP"[Dir]; }

// The board as text: # wall . floor O hole E closed exit G open exit K key
// X exit wall w breakable wall 1-5 pieces B bomb k key block h hole block
// H hard block b block m n bomb-only blocks, @ the player, ? other codes.
void PrintBoard(const TStageRules& S)
{
    std::vector<std::string> Rows;
    for (int y = 0; y < BoardHeight; ++y) {
        std::string Row;
        for (int x = 0; x < BoardWidth; ++x) {
            const uint8_t Code = S.Board[blLive][CellIndex(x, y)];
            char C = '?';
            switch (Code) {
            case ccVoid: C = ' '; break;
            case ccHole: C = 'O'; break;
            case ccGoal: C = 'G'; break;
            case ccFloor: C = '.'; break;
            case ccExit: C = 'E'; break;
            case ccKey: C = 'K'; break;
            case ccWall: C = '#'; break;
            case ccBombBlock1: C = 'm'; break;
            case ccBombBlock2: C = 'n'; break;
            case ccBreakWall: C = 'w'; break;
            case ccExitWall: C = 'X'; break;
            case ccKeyBlock: C = 'k'; break;
            case ccHoleBlock: C = 'h'; break;
            case ccHardBlock: C = 'H'; break;
            case ccBlock: C = 'b'; break;
            case ccBomb: C = 'B'; break;
            default:
                if (IsPiece(Code))
                    C = char('1' + (Code - ccPiece1));
            }
            Row += (x == S.PlayerX && y == S.PlayerY) ? '@' : C;
        }
        Rows.push_back(Row.substr(0, Row.find_last_not_of(' ') + 1));
    }
    while (!Rows.empty() && Rows.back().empty())
        Rows.pop_back();
    for (const std::string& Row : Rows)
        std::printf("  %s\n", Row.c_str());
}

int PlayMoves(const std::string& MapName, const std::string& MovesArg)
{
    std::vector<uint8_t> Bytes;
    std::string Error;
    TStageMap Map;
    TLoadedMap Loaded;
    if (!ReadMap(MapName, Map, Error) || !LoadStageMap(Map, MapName, Loaded, Error)) {
        std::fprintf(stderr, "playmoves: %s\n", Error.c_str());
        return 2;
    }

    std::vector<uint8_t> Moves;
    TReplay Replay;
    const bool FromReplay = EndsWith(MovesArg, ".DID");
    if (FromReplay) {
        if (!ReadWholeFile(MovesArg, MaxInputSize, Bytes, Error)) {
            std::fprintf(stderr, "playmoves: %s\n", Error.c_str());
            return 2;
        }
        Replay = DecodeReplay(Bytes);
        Moves = Replay.Moves;
    } else {
        std::string Text = MovesArg;
        if (!Text.empty() && Text[0] == '@') {
            if (!ReadWholeFile(Text.substr(1), MaxInputSize, Bytes, Error)) {
                std::fprintf(stderr, "playmoves: %s\n", Error.c_str());
                return 2;
            }
            Text.assign(Bytes.begin(), Bytes.end());
        }
        if (!ParseMoves(Text, Moves, Error)) {
            std::fprintf(stderr, "playmoves: %s\n", Error.c_str());
            return 2;
        }
    }

    TStageRules S;
    S.PlayMode = pmReplay;
    S.PlaceMap(Loaded);
    S.BeginPlay();
    size_t Played = 0;
    int64_t Stuck = -1;
    for (; Played < Moves.size() && !S.Cleared; ++Played) {
        if (Moves[Played] == dirPause)
            continue;
        if (S.Move(TDirection(Moves[Played])).Outcome == moBlocked) {
            Stuck = int64_t(Played);
            break;
        }
    }

    std::printf("result: %s\n", S.Cleared ? "cleared" : "not cleared");
    std::printf("steps: %d\n", S.StepCount);
    std::printf("score: %d\n", S.StageScore);
    std::printf("perfect: %s\n", S.Perfect ? "yes" : "no");
    if (Stuck >= 0)
        std::printf("blocked: move %lld (%c) is refused; the replay stands there\n", (long long)Stuck + 1,
                    Letter(Moves[size_t(Stuck)]));
    else if (S.Cleared && Played < Moves.size())
        std::printf("unplayed: %zu moves after the clear\n", Moves.size() - Played);
    if (!S.Cleared) {
        PrintBoard(S);
        return 1;
    }
    if (FromReplay && Replay.HasTrailer &&
        (Replay.Trailer.Steps != S.StepCount || Replay.Trailer.Score != S.StageScore)) {
        std::printf("trailer: steps %d, score %d recorded\n", Replay.Trailer.Steps, Replay.Trailer.Score);
        return 3;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return RunTool({"playmoves", "(MAP.NBP | STAGE.txt) (REPLAY.DID | @MOVES.TXT | MOVES)", 2, 2}, argc, argv,
                   [](const std::vector<std::string>& Args) { return PlayMoves(Args[0], Args[1]); }, 2);
}
