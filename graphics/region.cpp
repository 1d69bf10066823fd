/*
 * Implements TRegion, a pixel set stored as one list of half-open spans per row starting at row
 * Top, together with the region calls that build and combine such sets. Each builder produces raw
 * rows and passes them to FromRows. FromRows drops empty spans, sorts the rest, merges spans that
 * overlap or touch, and trims empty rows at both ends. As a result, every stored row is sorted and
 * disjoint, and the first and last rows are never empty. Shapes are sampled at pixel centres y +
 * 0.5, and CombineRgn rebuilds each row over both operands' row ranges with MergeRow and a boolean
 * rule.
 */
#include "graphics/region.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The pixels whose centres lie in [A, B]: [ceil(A - 0.5), floor(B - 0.5) + 1).
TSpan CentresIn(double A, double B) {
    // For A = 2.3 and B = 5.0, this gives ceil(1.8) = 2 and floor(4.5) + 1 = 5, so pixels 2 to 4
    // (centres 2.5, 3.5 and 4.5).
    return {static_cast<int32_t>(std::ceil(A - 0.5)), static_cast<int32_t>(std::floor(B - 0.5)) + 1};
}

// Merges two sorted span lists by a rule on (in A, in B).
template <class Rule>
std::vector<TSpan> MergeRow(std::span<const TSpan> A, std::span<const TSpan> B, Rule Keep) {
    // Between two neighbouring edges, membership in A and in B cannot change, so each interval is
    // tested once, at its left edge.
    std::vector<int32_t> Edges;
    Edges.reserve(2 * (A.size() + B.size()));
    for (const TSpan& S : A) Edges.insert(Edges.end(), {S.X0, S.X1});
    for (const TSpan& S : B) Edges.insert(Edges.end(), {S.X0, S.X1});
    std::sort(Edges.begin(), Edges.end());
    Edges.erase(std::unique(Edges.begin(), Edges.end()), Edges.end());
    auto Inside = [](std::span<const TSpan> L, int32_t X) {
        return std::any_of(L.begin(), L.end(), [X](const TSpan& S) { return S.X0 <= X && X < S.X1; });
    };
    std::vector<TSpan> Out;
    for (size_t k = 0; k + 1 < Edges.size(); ++k) {
        // Kept intervals that meet are joined, so the output stays merged. For example, A = [0,4)
        // and B = [2,6) with a xor rule give edges 0, 2, 4 and 6, kept intervals [0,2) and [4,6),
        // and [2,4) dropped.
        if (!Keep(Inside(A, Edges[k]), Inside(B, Edges[k]))) continue;
        if (!Out.empty() && Out.back().X1 == Edges[k])
            Out.back().X1 = Edges[k + 1];
        else
            Out.push_back({Edges[k], Edges[k + 1]});
    }
    return Out;
}

}  // namespace

// Rows[i] holds the spans of row FirstRow + i; spans may arrive empty, reversed, unsorted or
// overlapping.
TRegion TRegion::FromRows(int32_t FirstRow, std::vector<std::vector<TSpan>> Rows) {
    TRegion R;
    R.Top = FirstRow;
    R.Lines = std::move(Rows);
    for (auto& L : R.Lines) {
        L.erase(std::remove_if(L.begin(), L.end(), [](const TSpan& S) { return S.X1 <= S.X0; }), L.end());
        // Sorting by X0 and then merging when X0 ≤ the last X1 joins both overlaps and neighbours:
        // [5,8), [0,3) and [3,6) become [0,8).
        std::sort(L.begin(), L.end(), [](const TSpan& a, const TSpan& b) { return a.X0 < b.X0; });
        std::vector<TSpan> Merged;
        for (const TSpan& S : L) {
            if (!Merged.empty() && S.X0 <= Merged.back().X1)
                Merged.back().X1 = std::max(Merged.back().X1, S.X1);
            else
                Merged.push_back(S);
        }
        L = std::move(Merged);
    }
    R.Trim();
    return R;
}

// A region whose rows are all empty is cleared with Top reset to 0, which is why Bounds and Offset
// can test Empty alone.
void TRegion::Trim() {
    size_t First = 0, Last = Lines.size();
    while (First < Last && Lines[First].empty()) ++First;
    while (Last > First && Lines[Last - 1].empty()) --Last;
    if (First == Last) {
        Lines.clear();
        Top = 0;
        return;
    }
    // The tail is erased first so that First, counted from the front, still indexes the right
    // rows.
    Lines.erase(Lines.begin() + Last, Lines.end());
    Lines.erase(Lines.begin(), Lines.begin() + First);
    Top += static_cast<int32_t>(First);
}

TRect TRegion::Bounds() const {
    if (Empty()) return {};
    // Rows are sorted, so only the first and last span of each row can set the left or right
    // bound.
    int32_t L = std::numeric_limits<int32_t>::max(), R = std::numeric_limits<int32_t>::min();
    for (const auto& Line : Lines) {
        if (Line.empty()) continue;
        L = std::min(L, Line.front().X0);
        R = std::max(R, Line.back().X1);
    }
    return {L, Top, R, BottomRow()};
}

std::span<const TSpan> TRegion::RowSpans(int32_t Y) const {
    // Rows outside the stored range give no spans, which lets CombineRgn query every row of the
    // combined range on both operands.
    if (Y < Top || Y >= BottomRow()) return {};
    return Lines[Y - Top];
}

bool TRegion::Contains(int32_t X, int32_t Y) const {
    for (const TSpan& S : RowSpans(Y))
        if (S.X0 <= X && X < S.X1) return true;
    return false;
}

void TRegion::Offset(int32_t DX, int32_t DY) {
    if (Empty()) return;
    Top += DY;
    for (auto& Line : Lines)
        for (TSpan& S : Line) {
            S.X0 += DX;
            S.X1 += DX;
        }
}

// Corners in either order are accepted; zero width or height gives the empty region, and each row
// gets the one span [Left, Right).
TRegion CreateRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    if (Left > Right) std::swap(Left, Right);
    if (Top > Bottom) std::swap(Top, Bottom);
    if (Left == Right || Top == Bottom) return {};
    return TRegion::FromRows(Top, std::vector<std::vector<TSpan>>(size_t(Bottom) - Top, {{Left, Right}}));
}

TRegion CreateRoundRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t EllipseWidth,
                           int32_t EllipseHeight) {
    if (Left > Right) std::swap(Left, Right);
    if (Top > Bottom) std::swap(Top, Bottom);
    if (Left == Right || Top == Bottom) return {};
    // Radii are half the ellipse size, sign ignored, and at most half the side. For example, for
    // the rectangle 0..10 with a 4×4 ellipse, rx = ry = 2, ct = 2 and cb = 8.
    const double rx = std::min<double>(std::abs(EllipseWidth), Right - Left) / 2;
    const double ry = std::min<double>(std::abs(EllipseHeight), Bottom - Top) / 2;
    // Centres of the corner ellipses.
    const double cl = Left + rx, cr = Right - rx, ct = Top + ry, cb = Bottom - ry;
    std::vector<std::vector<TSpan>> Rows(size_t(Bottom) - Top);
    for (int32_t y = Top; y < Bottom; ++y) {
        const double py = y + 0.5;
        // ey is the vertical distance from the row centre to the nearer corner centre, and 0 on
        // the straight middle rows. Rows with ey ≥ ry miss both ellipses and stay empty. In the
        // example, row 0 has ey = 1.5, so dx = 1.32, and CentresIn(0.68, 9.32) gives [1,9).
        const double ey = py < ct ? ct - py : py > cb ? py - cb : 0;
        if (ry > 0 && ey >= ry) continue;
        const double dx = ry > 0 ? rx * std::sqrt(1 - (ey / ry) * (ey / ry)) : rx;
        TSpan S = CentresIn(cl - dx, cr + dx);
        S.X0 = std::max(S.X0, Left);
        S.X1 = std::min(S.X1, Right);
        Rows[y - Top].push_back(S);
    }
    return TRegion::FromRows(Top, std::move(Rows));
}

// The last point joins back to the first. Rows run from the lowest to the highest vertex Y, and
// each is sampled at its centre.
TRegion CreatePolygonRgn(std::span<const TPoint> Points, TPolyFillMode Mode) {
    if (Points.size() < 3) return {};
    int32_t Top = Points[0].Y, Bottom = Points[0].Y;
    for (const TPoint& P : Points) {
        Top = std::min(Top, P.Y);
        Bottom = std::max(Bottom, P.Y);
    }
    std::vector<std::vector<TSpan>> Rows(size_t(Bottom) - Top);
    struct TCrossing {
        double X;
        int Dir;
    };
    std::vector<TCrossing> Cross;
    for (int32_t y = Top; y < Bottom; ++y) {
        const double py = y + 0.5;
        Cross.clear();
        for (size_t k = 0; k < Points.size(); ++k) {
            const TPoint& A = Points[k];
            const TPoint& B = Points[(k + 1) % Points.size()];
            // Horizontal edges never cross a row centre. Each edge covers [y0, y1), so at a vertex
            // where the outline keeps moving up or down, only one of its two edges is counted.
            if (A.Y == B.Y) continue;
            const bool Down = A.Y < B.Y;
            const double y0 = Down ? A.Y : B.Y, y1 = Down ? B.Y : A.Y;
            if (py < y0 || py >= y1) continue;
            const double X = A.X + (py - A.Y) * double(B.X - A.X) / double(B.Y - A.Y);
            Cross.push_back({X, Down ? 1 : -1});
        }
        std::sort(Cross.begin(), Cross.end(), [](const TCrossing& a, const TCrossing& b) { return a.X < b.X; });
        int Winding = 0;
        for (size_t k = 0; k + 1 < Cross.size(); ++k) {
            Winding += Cross[k].Dir;
            // In alternate mode, the intervals after crossings 0, 2, 4 and so on are inside. In
            // winding mode, the running direction sum, updated with crossing k before the test,
            // must be nonzero.
            const bool Inside = Mode == pfAlternate ? (k % 2 == 0) : Winding != 0;
            if (!Inside) continue;
            // Pixel centres in [X_k, X_k+1).
            const auto X0 = static_cast<int32_t>(std::ceil(Cross[k].X - 0.5));
            const auto X1 = static_cast<int32_t>(std::ceil(Cross[k + 1].X - 0.5));
            Rows[y - Top].push_back({X0, X1});
        }
    }
    return TRegion::FromRows(Top, std::move(Rows));
}

// Dest is written only after every row has been computed, so it may be the same object as A or B.
// rgnCopy ignores B.
void CombineRgn(TRegion& Dest, const TRegion& A, const TRegion& B, TCombineMode Mode) {
    if (Mode == rgnCopy) {
        Dest = A;
        return;
    }
    auto Keep = [Mode](bool InA, bool InB) {
        switch (Mode) {
            case rgnAnd: return InA && InB;
            case rgnOr: return InA || InB;
            case rgnXor: return InA != InB;
            case rgnDiff: return InA && !InB;
            // Any other mode keeps nothing, so Dest ends empty.
            default: return false;
        }
    };
    if (A.Empty() && B.Empty()) {
        Dest = TRegion();
        return;
    }
    // An empty operand's Top of 0 is not allowed to stretch the range.
    const int32_t Top = A.Empty() ? B.TopRow() : B.Empty() ? A.TopRow() : std::min(A.TopRow(), B.TopRow());
    const int32_t Bottom =
        A.Empty() ? B.BottomRow() : B.Empty() ? A.BottomRow() : std::max(A.BottomRow(), B.BottomRow());
    std::vector<std::vector<TSpan>> Rows(size_t(Bottom) - Top);
    for (int32_t y = Top; y < Bottom; ++y) Rows[y - Top] = MergeRow(A.RowSpans(y), B.RowSpans(y), Keep);
    Dest = TRegion::FromRows(Top, std::move(Rows));
}

void OffsetRgn(TRegion& Rgn, int32_t DX, int32_t DY) { Rgn.Offset(DX, DY); }
