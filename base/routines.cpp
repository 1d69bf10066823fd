/*
 * Small integer, rectangle and pointer helpers. Rectangle sums and offsets wrap as 32-bit unsigned
 * values rather than overflowing as signed ones.
 */
#include "base/routines.h"
#include <algorithm>
#include <utility>

namespace {
// Sums as the 32-bit registers do: wrapping, without signed overflow.
int32_t WrapAdd(int32_t A, int32_t B) { return int32_t(uint32_t(A) + uint32_t(B)); }
}

int32_t IfThenInt(bool Cond, int32_t IfTrue, int32_t IfFalse) { return Cond ? IfTrue : IfFalse; }

void AddInRange(int32_t& Value, int32_t Delta, int32_t Min, int32_t Max, bool Wrap) {
    // The 64-bit sum cannot overflow before the compare. For example, Value 9, Delta 3, Min 0, Max
    // 10 gives S = 12, so Value becomes 0 with Wrap and 10 without.
    const int64_t S = int64_t(Value) + int64_t(Delta);
    if (S < Min)
        Value = Wrap ? Max : Min;
    else if (S > Max)
        Value = Wrap ? Min : Max;
    else
        Value = int32_t(S);
}

int32_t DecimalDigit(int32_t Value, int32_t Divisor) {
    if (Divisor <= 0) return -1;
    // Negating in unsigned form keeps INT32_MIN representable. DecimalDigit(-1234, 10) gives 1234
    // / 10 = 123, and 123 mod 10 = 3.
    const uint32_t Magnitude = Value < 0 ? 0u - uint32_t(Value) : uint32_t(Value);
    return int32_t(Magnitude / uint32_t(Divisor) % 10u);
}

void SortCardinals(std::span<uint32_t> Values, int32_t Count, bool Ascending) {
    // A negative Count sorts nothing, and a Count past the span is cut to its size.
    const size_t N = Count <= 0 ? 0 : std::min(size_t(Count), Values.size());
    for (size_t I = 0; I < N; ++I) {
        // Each pass moves the smallest (ascending) or largest value of the tail from J = N-1 down
        // to slot I. Equal values are never swapped.
        for (size_t J = N - 1; J > I; --J) {
            const bool OutOfOrder = Ascending ? Values[J - 1] > Values[J] : Values[J - 1] < Values[J];
            if (OutOfOrder) std::swap(Values[J - 1], Values[J]);
        }
    }
}

bool ClipRectTo(TRect& R, const TRect& Bounds) {
    const TRect I{std::max(R.Left, Bounds.Left), std::max(R.Top, Bounds.Top), std::min(R.Right, Bounds.Right),
                  std::min(R.Bottom, Bounds.Bottom)};
    // Touching or disjoint rectangles, or an inverted one, give an empty intersection.
    if (I.Left >= I.Right || I.Top >= I.Bottom) {
        R = TRect{};
        return false;
    }
    R = I;
    return true;
}

TRect AddRects(const TRect& A, const TRect& B) {
    return {WrapAdd(A.Left, B.Left), WrapAdd(A.Top, B.Top), WrapAdd(A.Right, B.Right), WrapAdd(A.Bottom, B.Bottom)};
}

TRect OffsetRectBy(const TRect& R, int32_t DX, int32_t DY) {
    return {WrapAdd(R.Left, DX), WrapAdd(R.Top, DY), WrapAdd(R.Right, DX), WrapAdd(R.Bottom, DY)};
}

void HalveRect(TRect& R, TRect& Half) {
    // The unsigned shift turns a negative coordinate into a large positive one, so -2 becomes
    // 0x7FFFFFFF.
    auto Halve = [](int32_t V) { return int32_t(uint32_t(V) >> 1); };
    R = {Halve(R.Left), Halve(R.Top), Halve(R.Right), Halve(R.Bottom)};
    // Left 10 and Right 11 both halve to 5, so Right becomes 6 to keep the width at 1.
    if (R.Left == R.Right) R.Right = WrapAdd(R.Right, 1);
    if (R.Top == R.Bottom) R.Bottom = WrapAdd(R.Bottom, 1);
    Half = R;
}

bool PointInRect(const TRect& R, const TPoint& P) {
    // Half-open: a point on Right or Bottom is outside.
    return R.Left <= P.X && P.X < R.Right && R.Top <= P.Y && P.Y < R.Bottom;
}

uint8_t PeekByte(const void* P, ptrdiff_t Index) { return static_cast<const uint8_t*>(P)[Index]; }

const void* PtrOffset(const void* P, ptrdiff_t N) { return static_cast<const uint8_t*>(P) + N; }

void* PtrOffset(void* P, ptrdiff_t N) { return static_cast<uint8_t*>(P) + N; }
