#pragma once
#include <algorithm>
#include <array>
#include <cstdint>

// A board is stored column by column: the cell (x, y) is byte x*14 + y.
constexpr int BoardWidth = 20;
constexpr int BoardHeight = 14;
constexpr int BoardCells = BoardWidth * BoardHeight;

// The playable inner area; the outer ring is never drawn nor played.
constexpr int InnerLeft = 1, InnerRight = 18, InnerTop = 1, InnerBottom = 12;

using TBoard = std::array<uint8_t, BoardCells>;
using TBlastGrid = std::array<int32_t, BoardCells>;

constexpr int CellIndex(int X, int Y) { return X * BoardHeight + Y; }

constexpr bool IsInner(int X, int Y) { return X >= InnerLeft && X <= InnerRight && Y >= InnerTop && Y <= InnerBottom; }

// Copies the inner area of one board onto another; the ring stays.
inline void CopyInner(const TBoard& From, TBoard& To)
{
    constexpr int Rows = InnerBottom - InnerTop + 1;
    for (int x = InnerLeft; x <= InnerRight; ++x)
        std::copy_n(From.begin() + CellIndex(x, InnerTop), Rows, To.begin() + CellIndex(x, InnerTop));
}
