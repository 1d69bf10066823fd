#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include "platform/core/geometry.h"

int32_t IfThenInt(bool Cond, int32_t IfTrue, int32_t IfFalse);
// Value + Delta within Min..Max: past an end it clamps, or with Wrap lands on the other end.
void AddInRange(int32_t& Value, int32_t Delta, int32_t Min, int32_t Max, bool Wrap);
// (|Value| div Divisor) mod 10; -1 when Divisor <= 0.
int32_t DecimalDigit(int32_t Value, int32_t Divisor);
// Bubble sort of the first min(Count, size) values, compared unsigned.
void SortCardinals(std::span<uint32_t> Values, int32_t Count, bool Ascending);

// R := R and Bounds intersected (all zero when empty); True when not empty.
bool ClipRectTo(TRect& R, const TRect& Bounds);
TRect AddRects(const TRect& A, const TRect& B);
TRect OffsetRectBy(const TRect& R, int32_t DX, int32_t DY);
// Halves each coordinate as unsigned 32-bit, keeps width and height at least 1.
void HalveRect(TRect& R, TRect& Half);
bool PointInRect(const TRect& R, const TPoint& P);

uint8_t PeekByte(const void* P, ptrdiff_t Index);
const void* PtrOffset(const void* P, ptrdiff_t N);
void* PtrOffset(void* P, ptrdiff_t N);
