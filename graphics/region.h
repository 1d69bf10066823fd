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

// A set of pixels, kept as sorted, disjoint spans for each row; a value type, so
// regions need no deleting.
class TRegion {
public:
    bool Empty() const { return Lines.empty(); }
    // The smallest rectangle holding every pixel; all zero when empty.
    TRect Bounds() const;
    bool Contains(int32_t X, int32_t Y) const;
    std::span<const TSpan> RowSpans(int32_t Y) const;
    int32_t TopRow() const { return Top; }
    int32_t BottomRow() const { return Top + static_cast<int32_t>(Lines.size()); }

    // Builds a region from one row after another, from row FirstRow down.
    static TRegion FromRows(int32_t FirstRow, std::vector<std::vector<TSpan>> Rows);
    void Offset(int32_t DX, int32_t DY);

private:
    void Trim();
    int32_t Top = 0;
    std::vector<std::vector<TSpan>> Lines;  // Lines[y - Top]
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
