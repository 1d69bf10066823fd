#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__) && defined(__GNUC__) && !defined(MIRVO_NO_SIMD)
#include <emmintrin.h>
#endif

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

// Copies a whole board, sixteen bytes at a time. The rules copy boards on every
// move; the empty asm keeps the compiler from folding the loop back into a string
// copy, whose start-up alone costs more than a walk.
inline void CopyBoard(const TBoard& From, TBoard& To)
{
#if defined(__SSE2__) && defined(__GNUC__) && !defined(MIRVO_NO_SIMD)
    constexpr int Blocks = BoardCells / 16;
    for (int i = 0; i < Blocks; ++i) {
        __m128i Block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(From.data() + 16 * i));
        __asm__("" : "+x"(Block));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(To.data() + 16 * i), Block);
    }
    std::copy_n(From.begin() + 16 * Blocks, BoardCells - 16 * Blocks, To.begin() + 16 * Blocks);
#else
    To = From;
#endif
}

// Copies the inner area of one board onto another; the ring stays.
inline void CopyInner(const TBoard& From, TBoard& To)
{
    constexpr int Rows = InnerBottom - InnerTop + 1;
    for (int x = InnerLeft; x <= InnerRight; ++x)
        std::memcpy(To.data() + CellIndex(x, InnerTop), From.data() + CellIndex(x, InnerTop), Rows);
}
