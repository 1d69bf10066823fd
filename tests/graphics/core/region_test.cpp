#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "graphics/effects/effect_regions.h"
#include "graphics/core/region.h"

namespace {

std::vector<TSpan> Row(const TRegion& R, int32_t Y) {
    const auto s = R.RowSpans(Y);
    return {s.begin(), s.end()};
}

// The ring made the plain way: two discs combined by exclusive or, then moved.
TRegion PlainRing(int32_t W, int32_t H, int64_t Outer, int64_t Inner, int32_t DX, int32_t DY) {
    const int32_t CX = W / 2, CY = H / 2, Most = W + H;
    const auto r = int32_t(std::clamp<int64_t>(Outer, 0, Most)), q = int32_t(std::clamp<int64_t>(Inner, 0, Most));
    TRegion ring;
    CombineRgn(ring, CreateRoundRectRgn(CX - r, CY - r, CX + r, CY + r, 2 * r, 2 * r),
               CreateRoundRectRgn(CX - q, CY - q, CX + q, CY + q, 2 * q, 2 * q), rgnXor);
    OffsetRgn(ring, DX, DY);
    return ring;
}

}  // namespace

TEST(RegionRows, SpansAreSortedJoinedAndEmptyEndRowsDropped) {
    TRegion R;
    R.StartRows(10);
    R.EndRow();  // empty rows at the top are dropped
    R.AddSpan(7, 9);
    R.AddSpan(1, 3);
    R.AddSpan(3, 4);  // touches the span before it
    R.AddSpan(5, 5);  // empty
    R.AddSpan(2, 3);  // inside another
    R.EndRow();
    R.EndRow();  // an empty row inside stays
    R.AddSpan(-4, -2);
    R.EndRow();
    R.EndRow();
    R.FinishRows();
    EXPECT_EQ(R.TopRow(), 11);
    EXPECT_EQ(R.BottomRow(), 14);
    EXPECT_EQ(Row(R, 11), (std::vector<TSpan>{{1, 4}, {7, 9}}));
    EXPECT_TRUE(Row(R, 12).empty());
    EXPECT_EQ(Row(R, 13), (std::vector<TSpan>{{-4, -2}}));
    EXPECT_EQ(R.Bounds(), (TRect{-4, 11, 9, 14}));

    // Building again reuses the region; nothing left is an empty region.
    R.StartRows(3);
    R.AddSpan(4, 4);
    R.EndRow();
    R.FinishRows();
    EXPECT_TRUE(R.Empty());
    EXPECT_EQ(R, TRegion());
}

TEST(RegionRows, IrisRingIsTheExclusiveOrOfItsTwoDiscs) {
    const int32_t Sizes[][2] = {{640, 480}, {37, 23}, {1, 1}, {2, 9}, {101, 60}, {0, 7}};
    const int64_t Radii[][2] = {{8, 0}, {16, 8}, {1, 0}, {3, 2}, {200, 192}, {5, 5}, {0, 0}, {2, 9},
                                {INT64_MAX, INT64_MAX - 8}, {1200, 1100}};
    const int32_t Moves[][2] = {{0, 0}, {-5, 7}, {300, -40}, {-1000000, 1000000}};
    for (const auto& s : Sizes)
        for (const auto& r : Radii)
            for (const auto& m : Moves) {
                TRegion ring;
                ring.StartRows(99);  // whatever the region held before goes
                ring.AddSpan(0, 5);
                ring.EndRow();
                IrisRing(s[0], s[1], r[0], r[1], m[0], m[1], ring);
                EXPECT_EQ(ring, PlainRing(s[0], s[1], r[0], r[1], m[0], m[1]))
                    << s[0] << "x" << s[1] << " radii " << r[0] << "," << r[1] << " moved " << m[0] << "," << m[1];
            }
}
