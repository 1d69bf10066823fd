#pragma once
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>
#include "graphics/core/clamped.h"
#include "platform/core/geometry.h"

// Per-frame geometry of the animated effects, in coordinates of the effect's area
// (0, 0, W, H). Rectangles may reach outside the area; the drawing clips them.

using TRectList = std::vector<TRect>;

inline TRect RectOf(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom) {
    return {Clamp32(Left), Clamp32(Top), Clamp32(Right), Clamp32(Bottom)};
}
// The W x H area at (X, Y).
inline TRect AreaAt(int32_t X, int32_t Y, int32_t W, int32_t H) {
    return RectOf(X, Y, int64_t(X) + W, int64_t(Y) + H);
}

// Positive B; a quotient past 32 bits is kept at INT32_MAX.
inline int32_t CeilDiv(int32_t A, int32_t B) { return Clamp32((int64_t(A) + B - 1) / B); }

inline TRect Moved(const TRect& R, int64_t DX, int64_t DY) {
    return RectOf(R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY);
}

// The part of A inside B; Right <= Left or Bottom <= Top when none.
inline TRect Clipped(const TRect& A, const TRect& B) {
    return {A.Left > B.Left ? A.Left : B.Left, A.Top > B.Top ? A.Top : B.Top,
            A.Right < B.Right ? A.Right : B.Right, A.Bottom < B.Bottom ? A.Bottom : B.Bottom};
}

inline bool IsEmpty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

// Staggered blinds: line e of band b changes in frame b + e.
enum class TSweep { Right, Left, Down, Up, RowsOut, ColumnsIn, RowsIn };
int32_t SweepFrames(TSweep Kind, int32_t S, int32_t W, int32_t H);
void SweepLines(TSweep Kind, int32_t S, int32_t W, int32_t H, int32_t Frame, TRectList& Out);

// Spaced lines: frame k takes the lines k + D * l for l = 0..Span div D, each Length long.
void SpacedLines(bool Columns, int32_t D, int32_t Span, int32_t Length, int32_t Frame, TRectList& Out);

// Lags of the blended spaced lines.
std::vector<int32_t> BlendLags(int32_t D);

// Strips from the centre column outward; the frame count covers an odd last column too.
int32_t FromCentreFrames(int32_t W, int32_t S);
void FromCentreStrips(int32_t W, int32_t H, int32_t S, int32_t Frame, TRectList& Out);

// Interleaved bands of S rows: even bands top-down with odd bands bottom-up.
int32_t InterleaveFrames(int32_t H, int32_t S);
void InterleaveBands(int32_t H, int32_t S, int32_t Frame, int32_t W, TRectList& Out);
// Band row of frame f of the two-pass sweep (2 * InterleaveFrames frames).
int32_t TwoPassBand(int32_t H, int32_t S, int32_t Frame);

// Diagonal wavefronts of S x S blocks over C columns and Q rows: six for the darkening
// fill, eight for the blending transition.
int32_t DiagonalFrames(int32_t C, int32_t Q);
void DiagonalBlocks(int32_t W, int32_t S, int32_t C, int32_t Q, bool Eight, int32_t Frame, TRectList& Out);

// A grid of S x S blocks for the random block effects.
struct TBlockGrid {
    int32_t S, C, Q;
};
// Grid of ceil(W/S) x ceil(H/S) blocks, S grown until fewer than Limit blocks remain.
TBlockGrid CeilGrid(int32_t W, int32_t H, int32_t S, int32_t Limit);
// Grid of (W div S + 1) x (H div S + 1) blocks, S grown until fewer than Limit remain.
TBlockGrid PlusOneGrid(int32_t W, int32_t H, int32_t S, int32_t Limit);
// Block Pos of the grid, counted row by row.
TRect BlockAt(const TBlockGrid& G, int32_t Pos);

// Number of iris rings: the half-diagonal in ring widths, halves to even.
int32_t IrisRingCount(int32_t W, int32_t H, int32_t S);

// Column maps of the squeezed copies: (source column, target column) pairs; a source
// column past the picture draws nothing and is left out.
using TColumnMap = std::vector<std::pair<int32_t, int32_t>>;
void StretchLeftMap(int32_t W, int32_t Width, bool FromRight, TColumnMap& Out);
// The nearest-pixel scaling of a canvas copy: target column k of DestWidth takes the
// source column under its centre (the same column when the widths agree).
void ScaledColumnMap(int32_t SrcWidth, int32_t DestWidth, TColumnMap& Out);
int32_t StretchCentreLastFrame(int32_t W, int32_t S);
void StretchCentreMap(int32_t W, int32_t S, int32_t Frame, TColumnMap& Out);

// One frame of a sliding sprite: the background part restored, then the sprite part drawn.
struct TSlideFrame {
    TRect Restore;   // area rectangle restored from the saved background
    TRect Sprite;    // source rectangle drawn keyed
    TPoint At;       // where the sprite rectangle lands in the area
};
enum class TSlide { FromLeft, FromRight, FromTop, FromBottom };
int32_t SlideFrames(TSlide Kind, int32_t D, int32_t W, int32_t H);
TSlideFrame SlideStep(TSlide Kind, int32_t D, int32_t W, int32_t H, int32_t Frame);

// A shard mapped onto an area: rounded (bitmap effects) or truncated in single precision
// (canvas transitions).
struct TMappedShard {
    int32_t Count;
    TPoint Points[6];
    TRect Box;  // least and greatest vertex coordinates
};
TMappedShard MapShard(int32_t Index, int32_t X, int32_t Y, int32_t W, int32_t H);
TMappedShard MapShardTruncated(int32_t Index, int32_t X, int32_t Y, int32_t W, int32_t H);
