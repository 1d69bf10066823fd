#pragma once
#include <cstdint>
#include "stage/core/cell_codes.h"

// Points of a cell that explodes in wave K (1, 2, 3, ...).
constexpr int32_t WavePoints(int32_t K) { return K == 1 ? 100 : K == 2 ? 200 : K * (11 * K + 100); }

// The code a blasted cell takes once its explosion has run.
constexpr uint8_t CodeAfterBlast(uint8_t Code, bool KeyTaken)
{
    switch (Code) {
    case ccHardBlock: return ccBlock;
    case ccExitWall: return KeyTaken ? ccGoal : ccExit;
    case ccKeyBlock: return ccKey;
    case ccHoleBlock: return ccHole;
    default: return IsDestructible(Code) ? uint8_t(ccFloor) : Code;
    }
}

// The explosion animation kind drawn on a blasted cell; -1 draws only the points.
constexpr int BlastPictureKind(uint8_t Code, bool KeyTaken)
{
    switch (Code) {
    case ccBreakWall: return 1;
    case ccExitWall: return KeyTaken ? 3 : 2;
    case ccKeyBlock: return 4;
    case ccHoleBlock: return 10;
    case ccHardBlock: return 11;
    case ccBlock: return 12;
    case ccBomb: return 13;
    default: return IsPiece(Code) ? 5 + (Code - ccPiece1) : -1;
    }
}
