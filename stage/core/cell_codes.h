#pragma once
#include <cstdint>

// The byte code of a board cell, shared by the game and the editor.
enum TCellCode : uint8_t {
    ccVoid = 0,
    ccHole = 2,
    ccGoal = 3,
    ccFloor = 4,
    ccStart = 5,
    ccExit = 6,
    ccKey = 7,
    ccWall = 8,
    ccBombBlock1 = 9,
    ccBombBlock2 = 10,
    ccBreakWall = 24,
    ccExitWall = 25,
    ccKeyBlock = 26,
    ccHoleBlock = 27,
    ccPiece1 = 28,
    ccPiece2 = 29,
    ccPiece3 = 30,
    ccPiece4 = 31,
    ccPiece5 = 32,
    ccHardBlock = 34,
    ccBlock = 35,
    ccBomb = 36,
    ccLegacyMark = 39,
};

// Move code of the moves, the move history, the demo list and replay files.
enum TDirection : uint8_t { dirRight = 0, dirLeft = 1, dirUp = 2, dirDown = 3, dirPause = 4 };

// Order of the player sprites.
enum TFacing : int32_t { fcDown = 0, fcUp = 1, fcRight = 2, fcLeft = 3 };

enum TPlayMode : uint8_t { pmNormal = 0, pmDemo = 1, pmTestPlay = 2, pmReplay = 3 };

enum TDifficulty : int32_t { dfTiny = 0, dfEasy = 1, dfNormal = 2, dfHard = 3, dfSuper = 4, dfHyper = 5 };

constexpr bool IsPiece(uint8_t Code) { return Code >= ccPiece1 && Code <= ccPiece5; }

constexpr bool IsPushable(uint8_t Code) { return IsPiece(Code) || Code == ccBomb; }

// Codes that the player can stand on (the start cell before the loader turns it into floor).
constexpr bool IsWalkable(uint8_t Code) { return Code >= ccGoal && Code <= ccKey; }

// Codes an explosion can destroy.
constexpr bool IsDestructible(uint8_t Code)
{
    return Code == ccBombBlock1 || Code == ccBombBlock2 || (Code >= ccBreakWall && Code <= ccPiece5) ||
           (Code >= ccHardBlock && Code <= ccBomb);
}

// Codes that may stand between two identical pieces of a match.
constexpr bool IsMatchMiddle(uint8_t Code) { return (Code >= ccBreakWall && Code <= ccPiece5) || Code == ccBomb; }
