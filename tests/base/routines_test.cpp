/*
 * Table-driven checks of the small helpers in routines.h: stepping within a range, picking decimal
 * digits, unsigned sorting, rectangle arithmetic and raw memory access.
 */
#include <gtest/gtest.h>
#include <climits>
#include <vector>
#include "base/routines.h"

namespace {

// With Wrap, stepping past Max lands on Min and stepping below Min lands on Max. For example, 4+3
// in 0..5 gives 0, not 1. Without Wrap the value is clamped, and INT32_MAX+1 stays INT32_MAX with
// no overflow.
TEST(Routines, AddInRangeClampsOrLandsOnTheOtherEnd) {
    struct Case {
        int32_t Value, Delta, Min, Max;
        bool Wrap;
        int32_t Result;
    } Cases[] = {
        {5, 1, 0, 5, true, 0},     {5, 1, 0, 5, false, 5},   {0, -1, 0, 5, true, 5},
        {0, -1, 0, 5, false, 0},   {4, 3, 0, 5, true, 0},    {4, 3, 0, 5, false, 5},
        {2, 2, 0, 5, true, 4},     {INT32_MAX, 1, 0, INT32_MAX, false, INT32_MAX},
        {INT32_MIN, -1, INT32_MIN, 0, true, 0},
    };
    for (const Case& C : Cases) {
        int32_t V = C.Value;
        AddInRange(V, C.Delta, C.Min, C.Max, C.Wrap);
        EXPECT_EQ(V, C.Result) << C.Value << "+" << C.Delta << " wrap " << C.Wrap;
    }
}

TEST(Routines, DecimalDigit) {
    // DecimalDigit gives the digit of |Value| at the given place value, so -123 at 10 gives 2. A
    // place of zero or below gives -1, and a place past the number gives 0.
    EXPECT_EQ(DecimalDigit(-123, 10), 2);
    EXPECT_EQ(DecimalDigit(123, 0), -1);
    EXPECT_EQ(DecimalDigit(123, -10), -1);
    EXPECT_EQ(DecimalDigit(7, 100), 0);
    EXPECT_EQ(DecimalDigit(INT32_MIN, 1), 8);           // 2147483648
    EXPECT_EQ(DecimalDigit(INT32_MIN, 1000000000), 2);
    EXPECT_EQ(IfThenInt(true, 1, 2), 1);
    EXPECT_EQ(IfThenInt(false, 1, 2), 2);
}

// The third argument false sorts descending and true ascending, comparing as unsigned. The count
// limits how many leading elements are sorted: 100 covers all five, 3 sorts only the first three,
// and -1 changes nothing.
TEST(Routines, SortCardinalsComparesUnsignedAndStopsAtCount) {
    std::vector<uint32_t> V = {3, 0x80000000u, 1, 0xFFFFFFFFu, 2};
    SortCardinals(V, 100, false);
    EXPECT_EQ(V, (std::vector<uint32_t>{0xFFFFFFFFu, 0x80000000u, 3, 2, 1}));
    SortCardinals(V, 3, true);
    EXPECT_EQ(V, (std::vector<uint32_t>{3, 0x80000000u, 0xFFFFFFFFu, 2, 1}));
    SortCardinals(V, -1, true);
    EXPECT_EQ(V, (std::vector<uint32_t>{3, 0x80000000u, 0xFFFFFFFFu, 2, 1}));
}

TEST(Routines, Rectangles) {
    TRect R{0, 0, 10, 10};
    // Right and bottom are exclusive. Rectangles that only touch at x=10 give false and zero the
    // rectangle.
    EXPECT_FALSE(ClipRectTo(R, {10, 0, 20, 10}));  // touching edges only
    EXPECT_EQ(R, (TRect{0, 0, 0, 0}));
    R = {0, 0, 10, 10};
    EXPECT_TRUE(ClipRectTo(R, {5, -5, 20, 8}));
    EXPECT_EQ(R, (TRect{5, 0, 10, 8}));

    EXPECT_EQ(AddRects({1, 2, 3, 4}, {10, 20, 30, 40}), (TRect{11, 22, 33, 44}));
    // AddRects wraps on overflow instead of clamping.
    EXPECT_EQ(AddRects({INT32_MAX, 0, 0, 0}, {1, 0, 0, 0}).Left, INT32_MIN);
    EXPECT_EQ(OffsetRectBy({1, 2, 3, 4}, -1, 5), (TRect{0, 7, 2, 9}));

    TRect Half;
    R = {2, 2, 3, 3};
    // Left and top are halved rounding down, right and bottom rounding up: {2,2,3,3} becomes
    // {1,1,2,2}. The result goes into both R and Half.
    HalveRect(R, Half);
    EXPECT_EQ(R, (TRect{1, 1, 2, 2}));
    EXPECT_EQ(Half, R);
    R = {4, 4, 8, 8};
    HalveRect(R, Half);
    EXPECT_EQ(Half, (TRect{2, 2, 4, 4}));
    R = {-2, 0, 4, 2};  // the shift is unsigned
    HalveRect(R, Half);
    EXPECT_EQ(Half, (TRect{0x7FFFFFFF, 0, 2, 1}));

    // Points on the right or bottom edge are outside, and the top-left corner is inside.
    EXPECT_FALSE(PointInRect({0, 0, 10, 10}, {10, 0}));
    EXPECT_TRUE(PointInRect({0, 0, 10, 10}, {0, 0}));
    EXPECT_FALSE(PointInRect({0, 0, 10, 10}, {5, 10}));
}

TEST(Routines, MemoryAccess) {
    const uint8_t Bytes[] = {9, 8, 7};
    EXPECT_EQ(PeekByte(Bytes, 2), 7);
    EXPECT_EQ(PtrOffset(static_cast<const void*>(Bytes), 1), Bytes + 1);
}

}  // namespace
