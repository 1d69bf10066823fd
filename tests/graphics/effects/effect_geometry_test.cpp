/*
 * Tests the geometry helpers behind the effects: blind sweeps, strips growing from the centre,
 * interleaved and two-pass bands, diagonal wavefronts of blocks, stretch column maps, block grids,
 * iris ring counts, spaced lines and blend lags, slides, and shard mapping. Most tests run a
 * helper over all of its frames and check that every line, column, band or block is covered.
 * Others pin exact frame numbers, rectangles or points for small cases. One test feeds grains up
 * to INT32_MAX and checks that counts and rectangles stay in 32 bits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <utility>
#include <vector>
#include <set>

#include "graphics/effects/effect_geometry.h"

namespace {
// Frame in which each line of the area is drawn first, and how often lines are drawn.
struct TLineLog {
    // Maps each line to the first frame that draws it. Later draws do not replace the entry,
    // because emplace leaves an existing key alone.
    std::map<int, int> First;
    // Counts every line rectangle over all frames. It equals the number of lines only if no line
    // is drawn twice.
    int Draws = 0;
};

TLineLog LogSweep(TSweep kind, int S, int W, int H) {
    TLineLog log;
    TRectList rects;
    // Right, Left and ColumnsIn sweep columns, keyed by Left. The other kinds sweep rows, keyed by
    // Top.
    const bool columns = kind == TSweep::Right || kind == TSweep::Left || kind == TSweep::ColumnsIn;
    for (int f = 0; f < SweepFrames(kind, S, W, H); ++f) {
        SweepLines(kind, S, W, H, f, rects);
        for (const TRect& r : rects) {
            const int line = columns ? r.Left : r.Top;
            // Each rectangle is one line thick and spans the whole other side: down to H for
            // columns, across to W for rows.
            EXPECT_EQ(columns ? r.Right - r.Left : r.Bottom - r.Top, 1);
            EXPECT_EQ(columns ? r.Bottom : r.Right, columns ? H : W);
            log.First.emplace(line, f);
            ++log.Draws;
        }
    }
    return log;
}

}  // namespace

// The sizes include a 1 x 1 area and grains larger than the area, such as 30 over 20 x 17.
TEST(EffectGeometry, SweepsCoverEveryLine) {
    const TSweep kinds[] = {TSweep::Right, TSweep::Left, TSweep::Down, TSweep::Up,
                            TSweep::RowsOut, TSweep::ColumnsIn, TSweep::RowsIn};
    const int sizes[][3] = {{24, 640, 480}, {8, 640, 480}, {1, 7, 5}, {5, 13, 11}, {30, 20, 17}, {3, 1, 1}};
    for (TSweep kind : kinds)
        for (auto& s : sizes) {
            const bool columns = kind == TSweep::Right || kind == TSweep::Left || kind == TSweep::ColumnsIn;
            const int length = columns ? s[1] : s[2];
            TLineLog log = LogSweep(kind, s[0], s[1], s[2]);
            EXPECT_EQ(int(log.First.size()), length) << int(kind) << " S=" << s[0];
            // Only Right, Left, Down and Up must draw each line exactly once. The inward and
            // outward kinds are checked for coverage alone.
            if (kind <= TSweep::Up) {
                EXPECT_EQ(log.Draws, length) << int(kind);
            }
        }
}

// Pinned values: row 2 * 24 + 19 is first drawn at frame 21, and row 479 = 19 * 24 + 23 at frame
// 42. Grain 20 also gives 44 frames, and its last frame, 43, draws nothing.
TEST(EffectGeometry, BlindsDownPinnedFrames) {
    EXPECT_EQ(SweepFrames(TSweep::Down, 24, 640, 480), 44);
    TLineLog log = LogSweep(TSweep::Down, 24, 640, 480);
    EXPECT_EQ(log.First[0], 0);
    EXPECT_EQ(log.First[479], 42);
    EXPECT_EQ(log.First[2 * 24 + 19], 2 + 19);
    TRectList rects;
    SweepLines(TSweep::Down, 20, 640, 480, 43, rects);
    EXPECT_TRUE(rects.empty());
    EXPECT_EQ(SweepFrames(TSweep::Down, 20, 640, 480), 44);
}

// With grain 8, frame 0 draws nothing, and the bottom row 479 first appears at frame 1.
TEST(EffectGeometry, BlindsUpStartsBelowThePicture) {
    TRectList rects;
    SweepLines(TSweep::Up, 8, 640, 480, 0, rects);
    EXPECT_TRUE(rects.empty());
    TLineLog log = LogSweep(TSweep::Up, 8, 640, 480);
    EXPECT_EQ(log.First[479], 1);
}

// RowsIn over 480 rows with grain 8 reports 68 frames, but draws only in frames 0 to 36. ColumnsIn
// over 640 columns reports 48 frames.
TEST(EffectGeometry, InwardSweepsMeetInTheMiddle) {
    EXPECT_EQ(SweepFrames(TSweep::RowsIn, 8, 640, 480), 68);
    TRectList rects;
    for (int f = 37; f < 68; ++f) {
        SweepLines(TSweep::RowsIn, 8, 640, 480, f, rects);
        EXPECT_TRUE(rects.empty()) << f;
    }
    SweepLines(TSweep::RowsIn, 8, 640, 480, 36, rects);
    EXPECT_FALSE(rects.empty());
    EXPECT_EQ(SweepFrames(TSweep::ColumnsIn, 8, 640, 480), 48);
    TLineLog log = LogSweep(TSweep::ColumnsIn, 8, 640, 480);
    EXPECT_EQ(log.First[320], 40);  // from the right edge, which starts one column out
    EXPECT_EQ(log.First[319], 46);
}

TEST(EffectGeometry, FromCentreCoversOddWidths) {
    TRectList rects;
    for (int W = 1; W < 40; ++W)
        for (int S = 1; S < 12; ++S) {
            std::set<int> cols;
            const int frames = FromCentreFrames(W, S);
            if (W % 2 == 0) {
                // For even W, the frame count is ceil((W / 2) / S). For example, W 20 and S 3 give
                // ceil(10 / 3) = 4.
                EXPECT_EQ(frames, CeilDiv(W / 2, S));
            }
            for (int f = 0; f < frames; ++f) {
                // Strips are cut to [0, W) before they are counted, so a strip reaching past the
                // edges still counts only real columns.
                FromCentreStrips(W, 3, S, f, rects);
                for (const TRect& r : rects)
                    for (int x = std::max(0, r.Left); x < std::min(W, r.Right); ++x) cols.insert(x);
            }
            EXPECT_EQ(int(cols.size()), W) << W << " " << S;
        }
}

TEST(EffectGeometry, InterleavedAndTwoPassBandsCoverEveryBand) {
    TRectList rects;
    for (int H = 1; H < 60; H += 7)
        for (int S = 1; S < 20; S += 3) {
            std::set<int> a, b;
            // Every band start 0, S, 2S and so on must be the Top of some interleaved rectangle,
            // and must also be returned by TwoPassBand within 2n frames.
            const int n = InterleaveFrames(H, S);
            for (int f = 0; f < n; ++f) {
                InterleaveBands(H, S, f, 10, rects);
                for (const TRect& r : rects) a.insert(r.Top);
            }
            for (int f = 0; f < 2 * n; ++f) b.insert(TwoPassBand(H, S, f));
            for (int y = 0; y < H; y += S) {
                EXPECT_TRUE(a.count(y)) << H << " " << S << " " << y;
                EXPECT_TRUE(b.count(y)) << H << " " << S << " " << y;
            }
        }
    // The first band of the two-pass order, at frame 0, is the top one.
    EXPECT_EQ(TwoPassBand(100, 10, 0), 0);
    EXPECT_EQ(TwoPassBand(100, 10, 5), 90);  // F = 11, five even bands, then odd bands bottom-up
}

TEST(EffectGeometry, DiagonalWavefrontsCrossEveryBlock) {
    TRectList rects;
    for (bool eight : {false, true}) {
        const int W = 100, H = 60, S = 8;
        // Six fronts use rounded-up counts, and eight fronts use W / S + 1. For 100 x 60 with
        // grain 8, both give C 13 and Q 8.
        const int C = eight ? W / S + 1 : CeilDiv(W, S), Q = eight ? H / S + 1 : CeilDiv(H, S);
        std::map<std::pair<int, int>, int> crossings;
        for (int f = 0; f < DiagonalFrames(C, Q); ++f) {
            DiagonalBlocks(W, S, C, Q, eight, f, rects);
            // Every frame returns a fixed number of blocks, Q times six or eight, counting those
            // off the area. Each block must still be crossed at least twice over all frames.
            EXPECT_EQ(int(rects.size()), Q * (eight ? 8 : 6));
            for (const TRect& r : rects) ++crossings[{r.Left, r.Top}];
        }
        for (int y = 0; y < Q * S; y += S)
            for (int x = 0; x < C * S; x += S) {
                EXPECT_GE(crossings[std::make_pair(x, y)], 2) << x << "," << y;
            }
    }
}

TEST(EffectGeometry, DiagonalBlocksFrameByFrame) {
    // Top-left corners of the blocks inside the area, each as often as a wavefront crosses
    // it in that frame. Six fronts over 40 x 16 in blocks of 8 (C 5, Q 2, half 2, quarter 1);
    // eight fronts over 24 x 16 (C 4, Q 3, half 2, quarter 1).
    using TCorners = std::vector<std::pair<int, int>>;
    const TCorners Six[] = {
        {{0, 0}, {32, 0}},
        {{0, 8}, {0, 8}, {8, 0}, {24, 0}, {32, 8}, {32, 8}},
        {{0, 0}, {0, 0}, {8, 8}, {8, 8}, {16, 0}, {16, 0}, {24, 8}, {24, 8}, {32, 0}, {32, 0}},
        {{0, 8}, {8, 0}, {8, 0}, {8, 0}, {16, 8}, {16, 8}, {16, 8}, {16, 8}, {24, 0}, {24, 0}, {24, 0}, {32, 8}},
        {{0, 0}, {8, 8}, {8, 8}, {8, 8}, {16, 0}, {16, 0}, {16, 0}, {16, 0}, {24, 8}, {24, 8}, {24, 8}, {32, 0}},
        {{0, 8}, {0, 8}, {8, 0}, {8, 0}, {16, 8}, {16, 8}, {24, 0}, {24, 0}, {32, 8}, {32, 8}},
        {{0, 0}, {0, 0}, {8, 8}, {24, 8}, {32, 0}, {32, 0}},
        {{0, 8}, {32, 8}},
        {},
    };
    const TCorners Eight[] = {
        {{0, 0}, {16, 0}},
        {{0, 8}, {8, 0}, {8, 0}, {16, 8}},
        {{0, 0}, {0, 0}, {0, 8}, {8, 8}, {8, 8}, {16, 0}, {16, 0}, {16, 8}},
        {{0, 0}, {0, 8}, {0, 8}, {0, 8}, {8, 0}, {8, 0}, {8, 8}, {8, 8}, {16, 0}, {16, 8}, {16, 8}, {16, 8}},
        {{0, 0}, {0, 0}, {0, 8}, {8, 0}, {8, 0}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {16, 0}, {16, 0}, {16, 8}},
        {{0, 0}, {0, 8}, {0, 8}, {8, 0}, {8, 0}, {16, 0}, {16, 8}, {16, 8}},
        {{0, 0}, {16, 0}},
        {},
        {},
    };
    // Keeps only blocks whose top-left corner lies inside W x H, after checking that all blocks
    // are 8 x 8. The corners are sorted, so the tables compare as multisets.
    auto Inside = [](int W, int H, const TRectList& Rects) {
        TCorners Out;
        for (const TRect& r : Rects) {
            EXPECT_EQ(r.Right - r.Left, 8);
            EXPECT_EQ(r.Bottom - r.Top, 8);
            if (r.Left >= 0 && r.Left < W && r.Top >= 0 && r.Top < H) Out.emplace_back(r.Left, r.Top);
        }
        std::sort(Out.begin(), Out.end());
        return Out;
    };
    TRectList rects;
    // Both grids last 9 frames. The six-front run ends with an empty frame, and the eight-front
    // run is empty from frame 7 on.
    ASSERT_EQ(DiagonalFrames(5, 2), 9);
    for (int f = 0; f < 9; ++f) {
        DiagonalBlocks(40, 8, 5, 2, false, f, rects);
        EXPECT_EQ(Inside(40, 16, rects), Six[f]) << "six, frame " << f;
    }
    ASSERT_EQ(DiagonalFrames(4, 3), 9);
    for (int f = 0; f < 9; ++f) {
        DiagonalBlocks(24, 8, 4, 3, true, f, rects);
        EXPECT_EQ(Inside(24, 16, rects), Eight[f]) << "eight, frame " << f;
    }
}

TEST(EffectGeometry, StretchFromCentreColumnMaps) {
    // W 20, grain 2: G = 9, frames h = 2 .. 4; pairs (source column, target column) in order.
    const TColumnMap Maps[] = {
        {{0, 6}, {19, 13}, {3, 7}, {16, 12}, {5, 8}, {14, 11}, {7, 9}, {12, 10}, {10, 10}, {9, 9}},
        {{0, 4}, {19, 15}, {2, 5}, {17, 14}, {4, 6}, {15, 13}, {5, 7}, {14, 12}, {7, 8}, {12, 11}, {8, 9}, {11, 10}},
        {{0, 2}, {19, 17}, {2, 3}, {17, 16}, {3, 4}, {16, 15}, {4, 5}, {15, 14}, {5, 6}, {14, 13}, {6, 7},
         {13, 12}, {7, 8}, {12, 11}, {8, 9}, {11, 10}},
    };
    // The pairs come in mirrored couples: s to d is followed by 19 - s to 19 - d. At frame h the
    // leftmost target is 10 - 2h. In frame 2, targets 9 and 10 are written twice, so order decides
    // the result.
    EXPECT_EQ(StretchCentreLastFrame(20, 2), 4);
    TColumnMap map;
    for (int h = 2; h <= 4; ++h) {
        StretchCentreMap(20, 2, h, map);
        EXPECT_EQ(map, Maps[h - 2]) << h;
    }
}

TEST(EffectGeometry, HugeGrainsStayWithin32Bits) {
    // Frames and rectangles far past the picture: counts stop at INT32_MAX, rectangles keep
    // Left <= Right and Top <= Bottom, lines off the picture are left out.
    const int32_t Big = INT32_MAX, W = 40, H = 30;
    for (TSweep kind : {TSweep::Right, TSweep::Left, TSweep::Down, TSweep::Up, TSweep::RowsOut, TSweep::ColumnsIn,
                        TSweep::RowsIn})
        EXPECT_EQ(SweepFrames(kind, Big, W, H), INT32_MAX);
    TRectList rects;
    // With grain 2^20, frame 5000 draws nothing for Down or RowsOut.
    SweepLines(TSweep::Down, 1 << 20, W, H, 5000, rects);
    EXPECT_TRUE(rects.empty());
    SweepLines(TSweep::RowsOut, 1 << 20, W, H, 5000, rects);
    EXPECT_TRUE(rects.empty());
    // Spacing Big at frame Big - 1 gives a single line with Left at Big - 1, the top of the int32
    // range.
    SpacedLines(true, Big, W, H, Big - 1, rects);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].Left, Big - 1);
    // Neither rounding up nor dividing by 1 overflows at the ends of the range.
    EXPECT_EQ(CeilDiv(W, Big), 1);
    EXPECT_EQ(CeilDiv(Big, 1), Big);
    auto Ordered = [&] {
        for (const TRect& r : rects) {
            EXPECT_LE(r.Left, r.Right);
            EXPECT_LE(r.Top, r.Bottom);
        }
    };
    FromCentreStrips(W, H, Big, 0, rects);
    Ordered();
    // The strip from centre column 20 is cut at INT32_MAX, not carried past it.
    EXPECT_EQ(rects[0], (TRect{20, 0, INT32_MAX, H}));
    InterleaveBands(H, Big, 0, W, rects);
    Ordered();
    EXPECT_EQ(TwoPassBand(H, Big, 1), Big);
    EXPECT_EQ(DiagonalFrames(Big, Big), INT32_MAX);
    for (int f = 0; f < DiagonalFrames(1, 1); ++f) {
        DiagonalBlocks(W, Big, 1, 1, true, f, rects);
        Ordered();
    }
    // A grain of INT32_MAX gives a first block of 0, 0, Big, Big.
    EXPECT_EQ(BlockAt(PlusOneGrid(W, H, Big, INT32_MAX), 0), (TRect{0, 0, Big, Big}));
}

TEST(EffectGeometry, BlockGridsGrowUnderTheLimit) {
    // Starting from grain 1, the grid must come in under 32768 blocks. The grain one smaller must
    // not, so g.S is the smallest grain that fits.
    TBlockGrid g = PlusOneGrid(640, 480, 1, 32768);
    EXPECT_LT(g.C * g.Q, 32768);
    EXPECT_EQ(g.C, 640 / g.S + 1);
    TBlockGrid smaller = PlusOneGrid(640, 480, g.S - 1, INT32_MAX);
    EXPECT_GE(smaller.C * smaller.Q, 32768);
    TBlockGrid canvas = PlusOneGrid(640, 480, 8, INT32_MAX);
    // With grain 8 on 640 x 480, the plus-one grid is 81 x 61 and the rounded-up grid is 80 x 60.
    EXPECT_EQ(canvas.C, 81);
    EXPECT_EQ(canvas.Q, 61);
    TBlockGrid fill = CeilGrid(640, 480, 8, 32768);
    EXPECT_EQ(fill.C, 80);
    EXPECT_EQ(fill.Q, 60);
    EXPECT_LT(CeilGrid(640, 480, 1, 32768).C * CeilGrid(640, 480, 1, 32768).Q, 32768);
}

TEST(EffectGeometry, IrisRingsRoundHalvesToEven) {
    // All four values agree with half the diagonal divided by the grain, rounded half to even. For
    // example, 640 x 480 gives 400 / 8 = 50, and 6 x 8 gives 5 / 2 = 2.5, which rounds to 2.
    EXPECT_EQ(IrisRingCount(640, 480, 8), 50);
    EXPECT_EQ(IrisRingCount(6, 8, 2), 2);     // 2.5
    EXPECT_EQ(IrisRingCount(18, 24, 2), 8);   // 7.5
    EXPECT_EQ(IrisRingCount(10, 10, 2), 4);   // 3.54
}

TEST(EffectGeometry, SpacedLinesAndLags) {
    TRectList rects;
    // The first size is the extent the lines are spaced across, and the second is each line's
    // length. Spacing 4 from offset 1 gives columns 1, 5 and 9.
    SpacedLines(true, 4, 10, 7, 1, rects);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0], (TRect{1, 0, 2, 7}));
    EXPECT_EQ(rects[2], (TRect{9, 0, 10, 7}));
    SpacedLines(false, 4, 10, 7, 3, rects);
    // For rows with offset 3 the lines are at 3 and 7. The second one, row 7, is 7 long.
    EXPECT_EQ(rects[1], (TRect{0, 7, 7, 8}));
    // The pinned lags are multiples of 4 up to D for 8, 16 and 32, and {1} for D = 1.
    EXPECT_EQ(BlendLags(1), (std::vector<int32_t>{1}));
    EXPECT_EQ(BlendLags(8), (std::vector<int32_t>{4, 8}));
    EXPECT_EQ(BlendLags(16), (std::vector<int32_t>{4, 8, 12, 16}));
    EXPECT_EQ(BlendLags(32).size(), 8u);
}

TEST(EffectGeometry, StretchMapsStayInsideTheirStrip) {
    TColumnMap map;
    for (int W : {17, 100, 640})
        for (int w : {1, 8, W / 2, W - 1}) {
            for (bool right : {false, true}) {
                StretchLeftMap(W, w, right, map);
                const int base = right ? W - w : 0;
                int last = -1;
                // Sources stay in the picture. Targets strictly rise, so none repeats, and they
                // stay inside the strip [base, base + w), starting at base.
                for (auto [s, d] : map) {
                    EXPECT_GE(s, 0);
                    EXPECT_LT(s, W);
                    EXPECT_GT(d, last);
                    EXPECT_LT(d, base + w);
                    last = d;
                }
                EXPECT_EQ(map.front().second, base);
            }
        }
    EXPECT_EQ(StretchCentreLastFrame(640, 8), 39);
    // At the last frame, 39, of a 640-wide stretch with grain 8, every target is distinct. The
    // targets run from 319 - 312 + 1 = 8 to 319 + 312 = 631.
    StretchCentreMap(640, 8, 39, map);
    std::set<int> targets;
    for (auto [s, d] : map) {
        EXPECT_GE(s, 0);
        EXPECT_LT(s, 640);
        EXPECT_TRUE(targets.insert(d).second) << d;
    }
    EXPECT_EQ(*targets.begin(), 319 - 312 + 1);
    EXPECT_EQ(*targets.rbegin(), 319 + 312);
}

TEST(EffectGeometry, SlidesRevealTheSprite) {
    // These three calls each give zero frames.
    EXPECT_EQ(SlideFrames(TSlide::FromLeft, 16, 10, 100), 0);
    EXPECT_EQ(SlideFrames(TSlide::FromTop, 16, 100, 10), 0);
    EXPECT_EQ(SlideFrames(TSlide::FromBottom, -3, 100, 10), 0);
    // At frame 2 with grain 10, (2 + 1) * 10 = 30 columns show. They are the picture's rightmost
    // 30, placed at the left edge.
    TSlideFrame f = SlideStep(TSlide::FromLeft, 10, 100, 50, 2);
    EXPECT_EQ(f.Restore, (TRect{0, 0, 30, 50}));
    EXPECT_EQ(f.Sprite, (TRect{70, 0, 100, 50}));
    f = SlideStep(TSlide::FromRight, 10, 100, 50, 0);
    EXPECT_EQ(f.Restore, (TRect{90, 0, 100, 50}));
    EXPECT_EQ(f.Sprite, (TRect{0, 0, 10, 50}));
    EXPECT_EQ(f.At, (TPoint{90, 0}));
    // At frame 4, (4 + 1) * 10 = 50 rows reach the full height, so the whole picture is restored
    // and shown at the origin.
    f = SlideStep(TSlide::FromBottom, 10, 100, 50, 4);
    EXPECT_EQ(f.Restore, (TRect{0, 0, 100, 50}));
    EXPECT_EQ(f.Sprite, (TRect{0, 0, 100, 50}));
    EXPECT_EQ(f.At, (TPoint{0, 0}));
}

TEST(EffectGeometry, ShardMappingRoundsOrTruncates) {
    // Mapping onto a full 640 x 480 area leaves the shard unchanged.
    TMappedShard s = MapShard(0, 0, 0, 640, 480);
    EXPECT_EQ(s.Points[2], (TPoint{302, 182}));
    EXPECT_EQ(s.Box, (TRect{0, 0, 302, 288}));
    // 302 * 321 / 640 = 151.471..; 182 * 241 / 480 = 91.38..; 208 * 320 / 640 = 104
    s = MapShard(0, 10, 20, 321, 241);
    EXPECT_EQ(s.Points[2], (TPoint{161, 111}));
    // 143 * 5 / 640 = 1.117; x = 128 * 5 / 640 = 1.0; halves: 320 * 1 / 640 = 0.5 -> 0
    s = MapShard(13, 0, 0, 1, 2);
    EXPECT_EQ(s.Points[0], (TPoint{1, 1}));
    s = MapShard(11, 0, 0, 1, 480);  // x = 393/640, 536/640, 330/640 = 0.516, 96/640
    EXPECT_EQ(s.Points[2].X, 1);
    // The same point that rounds up to 1 truncates to 0.
    TMappedShard t = MapShardTruncated(11, 0, 0, 1, 480);
    EXPECT_EQ(t.Points[2].X, 0);
    // Mapping onto 320 x 240 at offset 5 halves each coordinate, truncating, before the offset is
    // added.
    t = MapShardTruncated(0, 5, 5, 320, 240);
    EXPECT_EQ(t.Points[1], (TPoint{5 + 71, 5}));
    EXPECT_EQ(t.Points[2], (TPoint{5 + 151, 5 + 91}));
}
