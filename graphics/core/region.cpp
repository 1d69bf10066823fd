/*
 * Builds and combines pixel regions row by row. Each builder calls StartRows, then AddSpan and
 * EndRow for each row, where EndRow sorts and merges that row's spans; FinishRows then trims empty
 * rows at both ends. Round rectangles and polygons are sampled at the row centre y + 0.5.
 * CombineRgn walks the rows of both inputs together and keeps each piece between neighbouring span
 * edges that passes the combine rule.
 */
#include "graphics/core/region.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The pixels whose centres lie in [A, B]: [ceil(A - 0.5), floor(B - 0.5) + 1).
TSpan CentresIn(double A, double B) {
    // Example: A = 2.3 and B = 5.5 give ceil(1.8) = 2 and floor(5.0) + 1 = 6. That is pixels 2..5,
    // whose centres 2.5..5.5 all lie in the range.
    return {static_cast<int32_t>(std::ceil(A - 0.5)), static_cast<int32_t>(std::floor(B - 0.5)) + 1};
}

// A linear scan; since spans are half-open, X equal to X1 is outside.
bool Inside(std::span<const TSpan> L, int32_t X) {
    return std::any_of(L.begin(), L.end(), [X](const TSpan& S) { return S.X0 <= X && X < S.X1; });
}

}  // namespace

void TRegion::StartRows(int32_t FirstRow) {
    Top = FirstRow;
    Spans.clear();
    Ends.clear();
}

void TRegion::EndRow() {
    // The current row's spans begin where the previous row's ended, or at 0 for the first row.
    const auto First = Spans.begin() + (Ends.empty() ? 0 : Ends.back());
    const auto ByStart = [](const TSpan& a, const TSpan& b) { return a.X0 < b.X0; };
    if (!std::is_sorted(First, Spans.end(), ByStart)) std::sort(First, Spans.end(), ByStart);
    if (First != Spans.end()) {
        auto Last = First;
        for (auto S = First + 1; S != Spans.end(); ++S) {
            // Overlapping or touching spans merge: [0,3) and [3,5) become [0,5), while [0,3) and
            // [4,5) stay apart.
            if (S->X0 <= Last->X1)
                Last->X1 = std::max(Last->X1, S->X1);
            else
                *++Last = *S;
        }
        Spans.erase(Last + 1, Spans.end());
    }
    // The running span count is recorded even for an empty row, so row Y always sits at index Y -
    // Top.
    Ends.push_back(static_cast<uint32_t>(Spans.size()));
}

void TRegion::FinishRows() {
    // Leading rows with end 0 hold no spans. Trailing rows whose end equals the one before are
    // also empty, but the second loop never drops the first non-empty row.
    size_t First = 0, Last = Ends.size();
    while (First < Last && Ends[First] == 0) ++First;
    while (Last > First + 1 && Ends[Last - 1] == Ends[Last - 2]) --Last;
    // This happens only when no row holds a span. The region is then reset with Top 0, so it
    // equals a default TRegion under operator==.
    if (First == Last) {
        StartRows(0);
        return;
    }
    // The tail is erased first, so the head erase cannot shift the index Last.
    Ends.erase(Ends.begin() + std::ptrdiff_t(Last), Ends.end());
    Ends.erase(Ends.begin(), Ends.begin() + std::ptrdiff_t(First));
    // Ends stays a count from the start of Spans, because every dropped leading row ended at 0.
    Top += static_cast<int32_t>(First);
}

TRect TRegion::Bounds() const {
    if (Empty()) return {};
    int32_t L = std::numeric_limits<int32_t>::max(), R = std::numeric_limits<int32_t>::min();
    // Each row is sorted and disjoint, so front().X0 and back().X1 are that row's extremes; empty
    // inner rows are skipped.
    for (int32_t y = Top; y < BottomRow(); ++y) {
        const std::span<const TSpan> Line = RowSpans(y);
        if (Line.empty()) continue;
        L = std::min(L, Line.front().X0);
        R = std::max(R, Line.back().X1);
    }
    return {L, Top, R, BottomRow()};
}

std::span<const TSpan> TRegion::RowSpans(int32_t Y) const {
    if (Y < Top || Y >= BottomRow()) return {};
    // Example: Ends = {2, 2, 5} gives row Top + 2 the spans at 2..4 and gives row Top + 1 none.
    const size_t k = size_t(Y - Top), From = k == 0 ? 0 : Ends[k - 1];
    return {Spans.data() + From, Ends[k] - From};
}

bool TRegion::Contains(int32_t X, int32_t Y) const { return Inside(RowSpans(Y), X); }

bool TRegion::IsRect() const {
    // A rectangle needs Ends to read 1, 2, 3, ... with every span equal to the first; an empty
    // region passes this loop.
    for (size_t k = 0; k < Ends.size(); ++k)
        if (Ends[k] != k + 1 || Spans[k] != Spans[0]) return false;
    return true;
}

void TRegion::Offset(int32_t DX, int32_t DY) {
    if (Empty()) return;
    Top += DY;
    for (TSpan& S : Spans) {
        S.X0 += DX;
        S.X1 += DX;
    }
}

TRoundRectRows::TRoundRectRows(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t EllipseWidth,
                               int32_t EllipseHeight)
    : Left(Left), Top(Top), Right(Right), Bottom(Bottom) {
    // A radius is half the corner size, capped at half the width or height; negative sizes count
    // by absolute value. Example: 0..100 with EllipseWidth 30 gives rx = 15, cl = 15 and cr = 85.
    rx = std::min(std::abs(double(EllipseWidth)), double(Right) - Left) / 2;
    ry = std::min(std::abs(double(EllipseHeight)), double(Bottom) - Top) / 2;
    cl = Left + rx, cr = Right - rx, ct = Top + ry, cb = Bottom - ry;
}

TSpan TRoundRectRows::Row(int32_t Y) const {
    if (Y < Top || Y >= Bottom) return {};
    const double py = Y + 0.5;
    // This is the row centre's distance past the nearer corner centre; rows between ct and cb get
    // 0 and so the full width.
    const double ey = py < ct ? ct - py : py > cb ? py - cb : 0;
    if (ry > 0 && ey >= ry) return {};
    // With ry = 0 the corners are square and the full rx is used. Example: rx = ry = 10 and ey = 6
    // give dx = 10 * sqrt(0.64) = 8.
    const double dx = ry > 0 ? rx * std::sqrt(1 - (ey / ry) * (ey / ry)) : rx;
    const TSpan S = CentresIn(cl - dx, cr + dx);
    return {std::max(S.X0, Left), std::min(S.X1, Right)};
}

TRegion CreateRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    // Corners may arrive in either order; they are sorted so the loop runs from top to bottom, and
    // a zero width or height gives the empty region.
    if (Left > Right) std::swap(Left, Right);
    if (Top > Bottom) std::swap(Top, Bottom);
    TRegion R;
    if (Left == Right || Top == Bottom) return R;
    R.StartRows(Top);
    for (int32_t y = Top; y < Bottom; ++y) {
        R.AddSpan(Left, Right);
        R.EndRow();
    }
    return R;
}

TRegion CreateRoundRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t EllipseWidth,
                           int32_t EllipseHeight) {
    if (Left > Right) std::swap(Left, Right);
    if (Top > Bottom) std::swap(Top, Bottom);
    TRegion R;
    if (Left == Right || Top == Bottom) return R;
    const TRoundRectRows Shape(Left, Top, Right, Bottom, EllipseWidth, EllipseHeight);
    R.StartRows(Top);
    for (int32_t y = Top; y < Bottom; ++y) {
        const TSpan S = Shape.Row(y);
        R.AddSpan(S.X0, S.X1);
        R.EndRow();
    }
    R.FinishRows();
    return R;
}

TRegion CreatePolygonRgn(std::span<const TPoint> Points, TPolyFillMode Mode) {
    TRegion R;
    if (Points.size() < 3) return R;
    // Rows run from the smallest to the largest point Y, and the largest is not sampled, since
    // Bottom is exclusive.
    int32_t Top = Points[0].Y, Bottom = Points[0].Y;
    for (const TPoint& P : Points) {
        Top = std::min(Top, P.Y);
        Bottom = std::max(Bottom, P.Y);
    }
    struct TCrossing {
        double X;
        int Dir;
    };
    std::vector<TCrossing> Cross;
    R.StartRows(Top);
    for (int32_t y = Top; y < Bottom; ++y) {
        const double py = y + 0.5;
        Cross.clear();
        for (size_t k = 0; k < Points.size(); ++k) {
            const TPoint& A = Points[k];
            const TPoint& B = Points[(k + 1) % Points.size()];
            if (A.Y == B.Y) continue;
            const bool Down = A.Y < B.Y;
            const double y0 = Down ? A.Y : B.Y, y1 = Down ? B.Y : A.Y;
            // py is always a half-integer and vertex Y values are integers, so no row centre meets
            // a vertex exactly.
            if (py < y0 || py >= y1) continue;
            // X is found by linear interpolation; Dir is +1 for edges running down in Y and -1 for
            // edges running up. Example: (0,0) to (10,10) at py = 2.5 gives X = 2.5.
            const double X = A.X + (py - A.Y) * double(B.X - A.X) / double(B.Y - A.Y);
            Cross.push_back({X, Down ? 1 : -1});
        }
        std::sort(Cross.begin(), Cross.end(), [](const TCrossing& a, const TCrossing& b) { return a.X < b.X; });
        int Winding = 0;
        for (size_t k = 0; k + 1 < Cross.size(); ++k) {
            Winding += Cross[k].Dir;
            // Alternate mode fills every other gap. Winding mode fills a gap while the sum of the
            // directions to its left is non-zero, so an area circled twice the same way stays
            // filled.
            const bool In = Mode == pfAlternate ? (k % 2 == 0) : Winding != 0;
            // Pixel centres in [X_k, X_k+1).
            if (In)
                R.AddSpan(static_cast<int32_t>(std::ceil(Cross[k].X - 0.5)),
                          static_cast<int32_t>(std::ceil(Cross[k + 1].X - 0.5)));
        }
        R.EndRow();
    }
    R.FinishRows();
    return R;
}

void CombineRgn(TRegion& Dest, const TRegion& A, const TRegion& B, TCombineMode Mode) {
    // rgnCopy returns before the empty checks and copies A exactly, Top included.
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
            // Any other mode keeps nothing and gives the empty region.
            default: return false;
        }
    };
    TRegion Out;
    if (A.Empty() && B.Empty()) {
        Dest = Out;
        return;
    }
    // An empty input holds no rows, so its Top is left out of the range.
    const int32_t Top = A.Empty() ? B.TopRow() : B.Empty() ? A.TopRow() : std::min(A.TopRow(), B.TopRow());
    const int32_t Bottom =
        A.Empty() ? B.BottomRow() : B.Empty() ? A.BottomRow() : std::max(A.BottomRow(), B.BottomRow());
    std::vector<int32_t> Edges;
    Out.StartRows(Top);
    for (int32_t y = Top; y < Bottom; ++y) {
        const std::span<const TSpan> a = A.RowSpans(y), b = B.RowSpans(y);
        Edges.clear();
        // Every span end in either row becomes a cut point. Between neighbouring cuts, each pixel
        // is in or out of each input alike, so the piece's left end decides the whole piece.
        for (const TSpan& S : a) Edges.insert(Edges.end(), {S.X0, S.X1});
        for (const TSpan& S : b) Edges.insert(Edges.end(), {S.X0, S.X1});
        std::sort(Edges.begin(), Edges.end());
        // Example: a = [0,5) and b = [3,8) give cuts 0, 3, 5, 8, so rgnAnd keeps only [3,5). Under
        // rgnOr, EndRow joins the three touching pieces into [0,8).
        Edges.erase(std::unique(Edges.begin(), Edges.end()), Edges.end());
        for (size_t k = 0; k + 1 < Edges.size(); ++k)
            if (Keep(Inside(a, Edges[k]), Inside(b, Edges[k]))) Out.AddSpan(Edges[k], Edges[k + 1]);
        Out.EndRow();
    }
    Out.FinishRows();
    Dest = std::move(Out);
}

void OffsetRgn(TRegion& Rgn, int32_t DX, int32_t DY) { Rgn.Offset(DX, DY); }
