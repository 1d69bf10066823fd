#pragma once
#include <cstdint>
#include <span>
#include <vector>
#include "platform/core/geometry.h"

// A half-open run of pixels [X0, X1) on one row.
struct TSpan {
    int32_t X0 = 0, X1 = 0;
    friend bool operator==(const TSpan&, const TSpan&) = default;
};

// A set of pixels, kept as sorted, disjoint spans for each row in one array; a value
// type, so regions need no deleting.
class TRegion {
public:
    bool Empty() const { return Spans.empty(); }
    // The smallest rectangle holding every pixel; all zero when empty.
    TRect Bounds() const;
    bool Contains(int32_t X, int32_t Y) const;
    // Whether the region is one rectangle (or empty).
    bool IsRect() const;
    std::span<const TSpan> RowSpans(int32_t Y) const;
    int32_t TopRow() const { return Top; }
    int32_t BottomRow() const { return Top + static_cast<int32_t>(Ends.size()); }
    void Offset(int32_t DX, int32_t DY);
    friend bool operator==(const TRegion&, const TRegion&) = default;

    // Builds the region row after row, from row FirstRow down, keeping the storage:
    // AddSpan puts a span on the current row (in any order; empty ones are dropped and
    // touching ones joined), EndRow goes on to the next row, and FinishRows drops the
    // empty rows at both ends.
    void StartRows(int32_t FirstRow);
    void AddSpan(int32_t X0, int32_t X1) {
        if (X0 < X1) Spans.push_back({X0, X1});
    }
    void EndRow();
    void FinishRows();

private:
    int32_t Top = 0;
    std::vector<TSpan> Spans;
    std::vector<uint32_t> Ends;  // Spans of row Top + k end at Ends[k]
};

enum TPolyFillMode : uint8_t { pfAlternate = 1, pfWinding = 2 };
enum TCombineMode : uint8_t { rgnAnd = 1, rgnOr = 2, rgnXor = 3, rgnDiff = 4, rgnCopy = 5 };

// The region calls of the windowing system. Round corners and polygon edges are
// sampled at pixel centres; Right and Bottom are exclusive.
TRegion CreateRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
TRegion CreateRoundRectRgn(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t EllipseWidth,
                           int32_t EllipseHeight);
TRegion CreatePolygonRgn(std::span<const TPoint> Points, TPolyFillMode Mode);
// Dest := A combined with B (rgnCopy: Dest := A).
void CombineRgn(TRegion& Dest, const TRegion& A, const TRegion& B, TCombineMode Mode);
void OffsetRgn(TRegion& Rgn, int32_t DX, int32_t DY);

// The span of row Y of a round rectangle, as CreateRoundRectRgn makes it; X1 <= X0 when
// the row misses it. The rectangle is ordered and not empty.
class TRoundRectRows {
public:
    TRoundRectRows(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t EllipseWidth,
                   int32_t EllipseHeight);
    TSpan Row(int32_t Y) const;

private:
    int32_t Left, Top, Right, Bottom;
    double rx, ry, cl, cr, ct, cb;  // corner radii and the centres of the corner ellipses
};
