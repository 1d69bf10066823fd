/*
 * Turns a decoded stage map into the board the rules play on. LoadStageMap walks every cell once.
 * It refuses a map whose outer ring holds an enterable, pushable or hole code, or one with no
 * start, and it rewrites the start and exit cells as it goes. CentringOffset measures the used
 * columns, and PreviewBoard applies the start and exit-wall rewrite without any checks.
 */
#include "stage/core/map_loader.h"

namespace {

// Codes a move could enter or turn into something enterable: kept off the ring,
// since a move reads the next two cells without a bounds check.
bool UnsafeOnRing(uint8_t Code) { return IsWalkable(Code) || IsPushable(Code) || Code == ccHole; }

bool OnRing(int X, int Y) { return X == 0 || X == BoardWidth - 1 || Y == 0 || Y == BoardHeight - 1; }

}  // namespace

// Works on a local copy and assigns Out only at the end, so a refused map leaves Out as it was.
bool LoadStageMap(const TStageMap& Map, const std::string& SourceName, TLoadedMap& Out, std::string& Message)
{
    TLoadedMap L;
    L.Difficulty = Map.Header.Difficulty;
    L.NonPerfect = Map.Header.NonPerfectFlag == 0 ? -1 : 0;
    bool HasStart = false;
    // Scans column by column, so with several start or exit cells the last one scanned (largest x,
    // then largest y) is kept.
    for (int x = 0; x < BoardWidth; ++x) {
        for (int y = 0; y < BoardHeight; ++y) {
            uint8_t Code = Map.Cells[CellIndex(x, y)];
            if (OnRing(x, y) && UnsafeOnRing(Code)) {
                Message = SourceName + "は、外周のマス (" + std::to_string(x) + ", " + std::to_string(y) +
                          ") に通れる物か押せる物があるので遊べません。";
                return false;
            }
            if (Code == ccStart) {
                Code = ccFloor;
                L.PlayerX = x;
                L.PlayerY = y;
                HasStart = true;
            } else if (Code == ccExit) {
                L.ExitX = x;
                L.ExitY = y;
            } else if (Code == ccExitWall) {
                L.ExitX = x;
                L.ExitY = y;
                if (L.Difficulty != dfTiny)
                    Code = ccBreakWall;
            }
            L.Board[CellIndex(x, y)] = Code;
        }
    }
    if (!HasStart) {
        Message = SourceName + "は、スタート地点がないので遊べません。";
        return false;
    }
    L.BoardOffsetX = Map.Header.CenterFlag == 0 ? CentringOffset(L.Board) : 0;
    L.Author = Map.Name;
    Out = std::move(L);
    return true;
}

int32_t CentringOffset(const TBoard& Cells)
{
    int32_t L = 19, R = 0;
    for (int x = InnerLeft; x <= InnerRight; ++x) {
        for (int y = 0; y < BoardHeight; ++y) {
            if (Cells[CellIndex(x, y)] == ccVoid)
                continue;
            if (Cells[CellIndex(x - 1, y)] == ccVoid && x < L)
                L = x;
            if (Cells[CellIndex(x + 1, y)] == ccVoid && x > R)
                R = x;
        }
    }
    if (L == 19)
        L = 0;
    if (R == 0)
        L = 19;
    // L is the leftmost and R the rightmost column edge next to void. With edges at 3 and 14 the
    // offset is 18 * (19 - 3 - 14) = 36. With no right edge, L is set to 19, so the result is 0.
    return 18 * (19 - L - R);
}

TBoard PreviewBoard(const TStageMap& Map)
{
    TBoard Cells = Map.Cells;
    for (uint8_t& Code : Cells) {
        if (Code == ccStart)
            Code = ccFloor;
        else if (Code == ccExitWall)
            Code = ccBreakWall;
    }
    return Cells;
}
