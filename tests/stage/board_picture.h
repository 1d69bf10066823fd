#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include "stage/core/map_loader.h"
#include "stage/core/rules.h"

// Small boards drawn as text, one string per row from y = 0, placed at x = 0;
// every cell outside the picture is void.
//   '#' wall   '.' floor  '@' start  'E' closed exit  'G' open exit  'K' key
//   'X' exit wall  'O' hole  '1'..'5' pieces  'B' bomb  'w' breakable wall
//   'k' key block  'h' hole block  'H' hard block  'b' block  'm' 'n' bomb-only blocks
//   '?' code 33 (no rule)  ' ' void
namespace picture {

inline constexpr std::string_view Glyphs = "#.@EGKXO12345BwkhHbmn? ";
inline constexpr uint8_t Codes[] = {ccWall,  ccFloor,     ccStart,     ccExit,      ccGoal,     ccKey,
                                    ccExitWall, ccHole,   ccPiece1,    ccPiece2,    ccPiece3,   ccPiece4,
                                    ccPiece5, ccBomb,     ccBreakWall, ccKeyBlock,  ccHoleBlock, ccHardBlock,
                                    ccBlock, ccBombBlock1, ccBombBlock2, 33,          ccVoid};

inline uint8_t CodeOf(char C)
{
    const size_t i = Glyphs.find(C);
    if (i == std::string_view::npos)
        throw std::invalid_argument(std::string("no cell glyph ") + C);
    return Codes[i];
}

inline char GlyphOf(uint8_t Code)
{
    for (size_t i = 0; i < Glyphs.size(); ++i)
        if (Codes[i] == Code)
            return Glyphs[i];
    return '!';
}

inline TStageMap Map(const std::vector<std::string_view>& Rows, int32_t Difficulty = dfNormal)
{
    TStageMap M;
    M.Header.Difficulty = Difficulty;
    for (size_t y = 0; y < Rows.size(); ++y)
        for (size_t x = 0; x < Rows[y].size(); ++x)
            M.Cells[CellIndex(int(x), int(y))] = CodeOf(Rows[y][x]);
    return M;
}

// The live board as text in the picture's frame, the player drawn as '@'.
inline std::vector<std::string> Show(const TBoard& Board, int Width, int Height, int PlayerX = -1, int PlayerY = -1)
{
    std::vector<std::string> Rows;
    for (int y = 0; y < Height; ++y) {
        std::string Row;
        for (int x = 0; x < Width; ++x)
            Row += (x == PlayerX && y == PlayerY) ? '@' : GlyphOf(Board[CellIndex(x, y)]);
        Rows.push_back(Row);
    }
    return Rows;
}

inline std::vector<std::string> Show(const TStageRules& S, int Width, int Height)
{
    return Show(S.Board[blLive], Width, Height, S.PlayerX, S.PlayerY);
}

inline void Start(TStageRules& S, const TStageMap& M, TPlayMode Mode = pmNormal)
{
    TLoadedMap L;
    std::string Message;
    if (!LoadStageMap(M, "test", L, Message))
        throw std::runtime_error(Message);
    S.PlayMode = Mode;
    S.PlaceMap(L);
    S.BeginPlay();
}

inline TDirection DirectionOf(char C)
{
    switch (C) {
    case 'R': return dirRight;
    case 'L': return dirLeft;
    case 'U': return dirUp;
    case 'D': return dirDown;
    }
    throw std::invalid_argument(std::string("no move ") + C);
}

// Plays moves written as R, L, U, D; returns the last move's result.
inline TMoveResult Play(TStageRules& S, std::string_view Moves)
{
    TMoveResult Last;
    for (char C : Moves)
        Last = S.Move(DirectionOf(C));
    return Last;
}

}  // namespace picture
