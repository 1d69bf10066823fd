/*
 * Computes the per-frame rectangles, frame counts and column maps of the animated transitions.
 * These cover sweeps, spaced and interleaved bands, centre strips, diagonal block wavefronts,
 * block grids, squeeze maps, slides and scaled shard outlines. Positions are worked out in 64 bits
 * and clamped only when a rectangle is built. Sweep lines outside the area are dropped.
 */
#include "graphics/effects/effect_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "graphics/effects/effect_tables.h"

namespace {

void AddColumn(int64_t X, int32_t W, int32_t H, TRectList& Out) {
    if (X >= 0 && X < W) Out.push_back({int32_t(X), 0, int32_t(X) + 1, H});
}

void AddRow(int64_t Y, int32_t W, int32_t H, TRectList& Out) {
    if (Y >= 0 && Y < H) Out.push_back({0, int32_t(Y), W, int32_t(Y) + 1});
}

TRect Block(int64_t X, int64_t Y, int64_t S) { return RectOf(X, Y, X + S, Y + S); }

}  // namespace

int32_t SweepFrames(TSweep Kind, int32_t S, int32_t W, int32_t H) {
    switch (Kind) {
        case TSweep::Right:
        case TSweep::Left:
            // One frame per band plus S for the lag of the last line: W = 100 and S = 8 give 8 +
            // 13 = 21.
            return Clamp32(int64_t(S) + CeilDiv(W, S));
        case TSweep::ColumnsIn:
            // The two halves close in together, so only half the bands, rounded up, are needed.
            return Clamp32(int64_t(S) + (int64_t(CeilDiv(W, S)) + 1) / 2);
        default:
            return Clamp32(int64_t(S) + CeilDiv(H, S));
    }
}

void SweepLines(TSweep Kind, int32_t S, int32_t W, int32_t H, int32_t Frame, TRectList& Out) {
    Out.clear();
    if (Kind == TSweep::RowsOut) {
        // Row pair h about the band edge S * b (rows S * b + h and S * b - h - 1) changes in frame
        // b + h, so each edge opens outward. With S = 4, frame 1 gives rows 4, 3 and 1.
        for (int32_t h = 0; h <= S / 2; ++h) {
            const int64_t c = int64_t(S) * (Frame - h);
            AddRow(c + h, W, H, Out);
            AddRow(c - h - 1, W, H, Out);
        }
        return;
    }
    for (int32_t e = 0; e < S; ++e) {
        const int64_t m = e + int64_t(S) * (Frame - e);
        switch (Kind) {
            case TSweep::Right: AddColumn(m, W, H, Out); break;
            case TSweep::Left: AddColumn(W - m, W, H, Out); break;
            case TSweep::Down: AddRow(m, W, H, Out); break;
            case TSweep::Up: AddRow(H - m, W, H, Out); break;
            case TSweep::ColumnsIn:
                // Each side stops at its half, so the sweeps meet at column W / 2, which the
                // right-hand sweep takes.
                if (m < W / 2) AddColumn(m, W, H, Out);
                if (W - m >= W / 2) AddColumn(W - m, W, H, Out);
                break;
            case TSweep::RowsIn:
                if (m < H / 2) AddRow(m, W, H, Out);
                if (H - m >= H / 2) AddRow(H - m, W, H, Out);
                break;
            case TSweep::RowsOut: break;
        }
    }
}

void SpacedLines(bool Columns, int32_t D, int32_t Span, int32_t Length, int32_t Frame, TRectList& Out) {
    Out.clear();
    const int32_t n = Span / D;
    for (int32_t l = 0; l <= n; ++l) {
        const int64_t p = Frame + int64_t(D) * l;
        Out.push_back(Columns ? RectOf(p, 0, p + 1, Length) : RectOf(0, p, Length, p + 1));
    }
}

std::vector<int32_t> BlendLags(int32_t D) {
    // The number of intermediate lags grows with D, and the lags split D evenly: D = 20 gives 5,
    // 10, 15 and 20.
    const int32_t f = D <= 1 ? 0 : D < 16 ? 1 : D < 32 ? 3 : 7;
    std::vector<int32_t> lags;
    for (int32_t i = 0; i < f; ++i) lags.push_back(D * (i + 1) / (f + 1));
    lags.push_back(D);
    return lags;
}

// Counts frames for the right half, which is the larger one: W = 101 and S = 10 give ceil(51 / 10)
// = 6.
int32_t FromCentreFrames(int32_t W, int32_t S) { return CeilDiv(W - W / 2, S); }

void FromCentreStrips(int32_t W, int32_t H, int32_t S, int32_t Frame, TRectList& Out) {
    Out.clear();
    const int64_t c = W / 2, s = S, f = Frame;
    // Frame f takes the strip starting S * f right of the centre column and its mirror ending S *
    // f left of it.
    Out.push_back(RectOf(c + s * f, 0, c + s * f + s, H));
    Out.push_back(RectOf(c - s - s * f, 0, c - s * f, H));
}

int32_t InterleaveFrames(int32_t H, int32_t S) { return (CeilDiv(H, S) + 1) / 2; }

void InterleaveBands(int32_t H, int32_t S, int32_t Frame, int32_t W, TRectList& Out) {
    Out.clear();
    const int64_t n = InterleaveFrames(H, S), s = S;
    // H = 100 and S = 10 give 5 frames; frame 0 fills rows 0 and 90, and frame 4 fills rows 80 and
    // 10.
    const int64_t even = 2 * Frame * s;
    const int64_t odd = s * (2 * (n - Frame - 1) + 1);
    Out.push_back(RectOf(0, even, W, even + s));
    Out.push_back(RectOf(0, odd, W, odd + s));
}

int32_t TwoPassBand(int32_t H, int32_t S, int32_t Frame) {
    const int64_t n = InterleaveFrames(H, S), s = S;
    // The first n frames step down the even bands and the next n climb the odd ones; with n = 5
    // and S = 10, frame 5 gives row 90 and frame 9 gives row 10.
    return Clamp32(Frame < n ? 2 * Frame * s : s * (2 * (2 * n - 1 - Frame) + 1));
}

// Frame C + Q + C / 2 - 2 is the last one in which the half-lagged front, at block row Q - 1,
// reaches column C - 1.
int32_t DiagonalFrames(int32_t C, int32_t Q) { return Clamp32(int64_t(C) + Q + C / 2); }

void DiagonalBlocks(int32_t Width, int32_t Size, int32_t C, int32_t Q, bool Eight, int32_t Frame, TRectList& Out) {
    Out.clear();
    const int64_t W = Width, S = Size, half = C / 2, quarter = C / 4, m = Frame;
    // In block row l the lead front is at column m - l, so the diagonal advances one block per
    // frame. The other fronts lag it by C / 2 or C / 4 and are mirrored from the right edge, and
    // the quarter-lagged ones run from the bottom row up.
    for (int64_t l = 0; l < Q; ++l) {
        const int64_t y = S * l;
        Out.push_back(Block(S * (m - l), y, S));
        Out.push_back(Block(S * (m - half - l), y, S));
        Out.push_back(Block(W - S - S * (m - l), y, S));
        Out.push_back(Block(W - S - S * (m - half - l), y, S));
        const int64_t yb = S * (Q - 1 - l);
        Out.push_back(Block(S * (m - quarter - l), yb, S));
        Out.push_back(Block(W - S - S * (m - quarter - l), yb, S));
        if (Eight) {
            Out.push_back(Block(S * (m - half - l), yb, S));
            Out.push_back(Block(W - S - S * (m - half - l), yb, S));
        }
    }
}

TBlockGrid CeilGrid(int32_t W, int32_t H, int32_t S, int32_t Limit) {
    TBlockGrid g{S, CeilDiv(W, S), CeilDiv(H, S)};
    // Grows S one step at a time: W = 100, H = 60, S = 10 and Limit = 50 give 60 blocks, then 60
    // again at S = 11, then 9 x 5 = 45 at S = 12.
    while (int64_t(g.C) * g.Q >= Limit) {
        ++g.S;
        g.C = CeilDiv(W, g.S);
        g.Q = CeilDiv(H, g.S);
    }
    return g;
}

TBlockGrid PlusOneGrid(int32_t W, int32_t H, int32_t S, int32_t Limit) {
    // Always one extra block per axis, even when S divides W or H exactly.
    TBlockGrid g{S, W / S + 1, H / S + 1};
    while (int64_t(g.C) * g.Q >= Limit) {
        ++g.S;
        g.C = W / g.S + 1;
        g.Q = H / g.S + 1;
    }
    return g;
}

TRect BlockAt(const TBlockGrid& G, int32_t Pos) {
    // With C = 3, Pos = 7 is column 1 of block row 2.
    return Block(int64_t(G.S) * (Pos % G.C), int64_t(G.S) * (Pos / G.C), G.S);
}

int32_t IrisRingCount(int32_t W, int32_t H, int32_t S) {
    const double a = W / 2.0 / S, b = H / 2.0 / S;
    // W = 60, H = 80 and S = 10 give sqrt(9 + 16) = 5.
    return static_cast<int32_t>(std::nearbyint(std::sqrt(a * a + b * b)));
}

void StretchLeftMap(int32_t W, int32_t Width, bool FromRight, TColumnMap& Out) {
    Out.clear();
    const int32_t base = FromRight ? W - Width : 0;
    Out.emplace_back(0, base);
    // An error term starting at W / 2 loses Width per step. Each time it goes negative, the next
    // target column takes source W * m / Width. For example, W = 10 and Width = 5 map targets 0 to
    // 4 from sources 0, 2, 4, 6 and 8.
    int32_t a = W / 2, m = 0;
    for (int32_t i = 1; i < W; ++i) {
        a -= Width;
        if (a < 0) {
            ++m;
            const auto src = static_cast<int32_t>(int64_t(W) * m / Width);
            if (src < W) Out.emplace_back(src, base + m);
            a += W;
        }
    }
}

void ScaledColumnMap(int32_t SrcWidth, int32_t DestWidth, TColumnMap& Out) {
    Out.clear();
    for (int32_t k = 0; k < DestWidth; ++k) {
        // SrcWidth = 10 and DestWidth = 4 give sources 1, 3, 6 and 8.
        const int64_t s = DestWidth == SrcWidth ? k : (2 * int64_t(k) + 1) * SrcWidth / (2 * int64_t(DestWidth));
        Out.emplace_back(int32_t(s), k);
    }
}

int32_t StretchCentreLastFrame(int32_t W, int32_t S) { return (W / 2 - 1) / S; }

void StretchCentreMap(int32_t W, int32_t S, int32_t Frame, TColumnMap& Out) {
    Out.clear();
    // Left columns land from G - m + 1 rightward, and right columns mirror them from G + m
    // leftward. At Frame 0, m is zero, so a never falls below zero and only the two edge columns
    // are placed.
    const int32_t G = W / 2 - 1, m = S * Frame, o = G - m + 1;
    Out.emplace_back(0, o);
    Out.emplace_back(W - 1, G + m);
    int32_t a = G / 2, t = 0;
    for (int32_t i = 1; i < G; ++i) {
        a -= m;
        if (a < 0) {
            ++t;
            // t runs over the inner columns at G / m source columns apart; the right side takes
            // the mirrored source W - u - 2.
            const int32_t u = static_cast<int32_t>(int64_t(G) * t / m);
            Out.emplace_back(u + 1, o + t);
            Out.emplace_back(W - u - 2, G + m - t);
            a += G;
        }
    }
}

int32_t SlideFrames(TSlide Kind, int32_t D, int32_t W, int32_t H) {
    const int32_t L = Kind == TSlide::FromLeft || Kind == TSlide::FromRight ? W : H;
    return std::max(0, L / D);
}

TSlideFrame SlideStep(TSlide Kind, int32_t D, int32_t W, int32_t H, int32_t Frame) {
    switch (Kind) {
        case TSlide::FromLeft: {
            const int32_t w = D * (Frame + 1);
            return {{0, 0, w, H}, {W - w, 0, W, H}, {0, 0}};
        }
        case TSlide::FromRight: {
            // The leftmost D * (Frame + 1) sprite columns land at D * n, so the right edge stays
            // at D * (W div D). For example, W = 100 and D = 10 put frame 0 at 90 and frame 9 at
            // 0.
            const int32_t f = W / D, n = f - 1 - Frame, w = D * (f - n);
            return {{D * n, 0, D * n + w, H}, {0, 0, w, H}, {D * n, 0}};
        }
        case TSlide::FromTop: {
            const int32_t h = D * (Frame + 1);
            return {{0, 0, W, h}, {0, H - h, W, H}, {0, 0}};
        }
        case TSlide::FromBottom:
        default: {
            const int32_t f = H / D, n = f - 1 - Frame, h = D * (f - n);
            return {{0, D * n, W, D * n + h}, {0, 0, W, h}, {0, D * n}};
        }
    }
}

namespace {

template <typename F>
TMappedShard MapWith(int32_t Index, F Map) {
    const TShardPolygon& p = ShardPolygons[Index];
    // The box starts at the opposite extremes, so the first vertex sets all four sides.
    TMappedShard s{p.Count, {}, {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}};
    for (int32_t i = 0; i < p.Count; ++i) {
        s.Points[i] = Map(p.Points[i]);
        s.Box.Left = std::min(s.Box.Left, s.Points[i].X);
        s.Box.Top = std::min(s.Box.Top, s.Points[i].Y);
        s.Box.Right = std::max(s.Box.Right, s.Points[i].X);
        s.Box.Bottom = std::max(s.Box.Bottom, s.Points[i].Y);
    }
    return s;
}

}  // namespace

TMappedShard MapShard(int32_t Index, int32_t X, int32_t Y, int32_t W, int32_t H) {
    return MapWith(Index, [&](TPoint p) {
        // Scales shard points from a 640 x 480 space onto the W x H area at (X, Y), rounding with
        // llrint and clamping to 32 bits.
        return TPoint{Clamp32(std::llrint(X + double(p.X) * W / 640.0)), Clamp32(std::llrint(Y + double(p.Y) * H / 480.0))};
    });
}

TMappedShard MapShardTruncated(int32_t Index, int32_t X, int32_t Y, int32_t W, int32_t H) {
    // The cast truncates the float product toward zero before Shifted combines it with X or Y.
    const float sx = float(W) / 640.0f, sy = float(H) / 480.0f;
    return MapWith(Index, [&](TPoint p) {
        return TPoint{Shifted(X, static_cast<int64_t>(float(p.X) * sx)), Shifted(Y, static_cast<int64_t>(float(p.Y) * sy))};
    });
}
