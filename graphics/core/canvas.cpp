/*
 * Draws onto any TPixelSurface of 3-byte pixels stored as blue, green, red. Every pixel write goes
 * through ForClippedSpans, which trims a run of one row to the surface and cuts it by the clip
 * region's spans. Lines, rectangles, fills and copies are built on FillSpan and FillBox. Each
 * drawing call then reports the touched rectangle through Changed, clamped to the surface, to
 * SurfaceChanged. Pen, Brush, PenPos and the clip region are state shared by the calls; LineTo
 * starts where MoveTo or the previous LineTo left PenPos.
 */
#include "graphics/core/canvas.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

template <class SpanOp>
bool TCanvas::ForClippedSpans(int32_t Y, int32_t X0, int32_t X1, SpanOp Op) {
    // A row off the surface writes nothing, and the run is trimmed to [0, Width).
    if (Y < 0 || Y >= Height()) return false;
    X0 = std::max(X0, 0);
    X1 = std::min(X1, Width());
    if (X0 >= X1) return false;
    if (!Clip) {
        Op(X0, X1);
        return true;
    }
    bool Any = false;
    // Each clip span of row Y is intersected with the run. For example, run 10..50 with spans
    // 0..20 and 40..60 calls Op(10, 20) and Op(40, 50).
    for (const TSpan& S : Clip->RowSpans(Y)) {
        const int32_t a = std::max(X0, S.X0), b = std::min(X1, S.X1);
        if (a < b) {
            Op(a, b);
            Any = true;
        }
    }
    return Any;
}

namespace {

// Clamps a 64-bit coordinate into 0..Limit before narrowing, so pen offsets cannot wrap. For
// example, -5 becomes 0 and Width + 3 becomes Width.
int32_t Within(int64_t V, int32_t Limit) { return static_cast<int32_t>(std::clamp<int64_t>(V, 0, Limit)); }

}  // namespace

void TCanvas::Changed(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom) {
    // A rectangle that is empty after clamping, for example one wholly off the surface, is not
    // reported.
    const TRect R{Within(Left, Width()), Within(Top, Height()), Within(Right, Width()), Within(Bottom, Height())};
    if (R.Left < R.Right && R.Top < R.Bottom) Target.SurfaceChanged(R);
}

bool TCanvas::FillSpan(int32_t Y, int32_t X0, int32_t X1, TColor Colour) {
    const uint8_t B = ColorBlue(Colour), G = ColorGreen(Colour), R = ColorRed(Colour);
    return ForClippedSpans(Y, X0, X1, [&](int32_t a, int32_t b) {
        uint8_t* P = Target.SurfaceRow(Y) + 3 * a;
        for (int32_t x = a; x < b; ++x, P += 3) {
            P[0] = B;
            P[1] = G;
            P[2] = R;
        }
    });
}

bool TCanvas::FillBox(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom, TColor Colour) {
    const int32_t L = Within(Left, Width()), R = Within(Right, Width());
    bool Any = false;
    // Any becomes true as soon as one row wrote a pixel.
    for (int32_t y = Within(Top, Height()); y < Within(Bottom, Height()); ++y) Any |= FillSpan(y, L, R, Colour);
    return Any;
}

bool TCanvas::LineTo(int32_t X, int32_t Y) {
    const TPoint From = PenPos;
    PenPos = {X, Y};
    // A clear pen still moves PenPos but draws and reports nothing.
    if (Pen.Style == psClear) return false;
    // The pen square of a path pixel p spans p - Before .. p - Before + w - 1. Width 3 gives
    // p-1..p+1, and width 4 gives p-2..p+1.
    const int64_t w = std::max(Pen.Width, 1), Before = w / 2;
    const int64_t dx = std::abs(int64_t(X) - From.X), dy = std::abs(int64_t(Y) - From.Y);
    // Pixel n of the line (n = 0 .. Major - 1; the end point is left out) lies n steps along
    // the major axis and floor((2 n Minor + Major) / (2 Major)) steps along the other.
    const bool XMajor = dx >= dy;
    const int64_t Major = XMajor ? dx : dy, Minor = XMajor ? dy : dx;
    const int64_t M0 = XMajor ? From.X : From.Y, Q0 = XMajor ? From.Y : From.X;
    const int64_t Sm = (XMajor ? From.X < X : From.Y < Y) ? 1 : -1, Sq = (XMajor ? From.Y < Y : From.X < X) ? 1 : -1;
    // Only the pixels whose pen square reaches the surface along the major axis are walked.
    const int64_t Lo = Before - w + 1, Hi = (XMajor ? Width() : Height()) - 1 + Before;
    // With Sm = 1, p = M0 + n reaches Lo from n = Lo - M0 onward; with Sm = -1 the bounds swap.
    // For example, M0 = -100 and w = 1 gives First = 100, so off-surface pixels are never stepped
    // through.
    const int64_t First = std::max<int64_t>(0, Sm > 0 ? Lo - M0 : M0 - Hi);
    const int64_t Last = std::min<int64_t>(Major - 1, Sm > 0 ? Hi - M0 : M0 - Lo);
    bool Any = false;
    if (First <= Last) {
        // The 128-bit product cannot overflow for 64-bit spans. m is the minor offset of pixel
        // First, and r is the remainder that is stepped after it. For example, Major 4 and Minor 1
        // give m = 0, 0, 1, 1 for n = 0..3, matching floor((2 n + 4) / 8).
        const __int128 Start = __int128(2) * First * Minor + Major;
        int64_t m = static_cast<int64_t>(Start / (2 * Major)), r = static_cast<int64_t>(Start % (2 * Major));
        for (int64_t n = First; n <= Last; ++n) {
            const int64_t p = M0 + Sm * n, q = Q0 + Sq * m;
            const int64_t px = XMajor ? p : q, py = XMajor ? q : p;
            Any |= FillBox(px - Before, py - Before, px - Before + w, py - Before + w, Pen.Color);
            r += 2 * Minor;
            if (r >= 2 * Major) {
                r -= 2 * Major;
                ++m;
            }
        }
    }
    // The whole line's bounding box, widened by the pen, is reported even when only part was
    // walked; Changed clamps it.
    Changed(std::min<int64_t>(From.X, X) - Before, std::min<int64_t>(From.Y, Y) - Before,
            std::max<int64_t>(From.X, X) - Before + w, std::max<int64_t>(From.Y, Y) - Before + w);
    return Any;
}

bool TCanvas::Rectangle(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    // Swapped corners are put in order; a box of zero width or height draws and reports nothing.
    if (Left > Right) std::swap(Left, Right);
    if (Top > Bottom) std::swap(Top, Bottom);
    if (Left == Right || Top == Bottom) return false;
    bool Any = false;
    if (Brush.Style == bsSolid) Any |= FillBox(Left, Top, Right, Bottom, Brush.Color);
    if (Pen.Style == psSolid) {
        // The pen is centred on the path through the outermost pixels.
        const int64_t w = std::max(Pen.Width, 1), Outer = w / 2;
        // The pen box straddles the outermost pixels. Width 1 gives L = Left and R = Right. Width
        // 3 gives L = Left - 1 and R = Right + 1, so each edge covers the outermost pixel and one
        // on either side.
        const int64_t L = Left - Outer, T = Top - Outer, R = Right - 1 - Outer + w, B = Bottom - 1 - Outer + w;
        Any |= FillBox(L, T, R, T + w, Pen.Color);
        Any |= FillBox(L, B - w, R, B, Pen.Color);
        // The side bars fill only between the top and bottom bars, so the corners are not written
        // twice.
        Any |= FillBox(L, T + w, L + w, B - w, Pen.Color);
        Any |= FillBox(R - w, T + w, R, B - w, Pen.Color);
        // This also reports the part of the pen that lies outside the rectangle itself.
        Changed(L, T, R, B);
    }
    Changed(Left, Top, Right, Bottom);
    return Any;
}

void TCanvas::FillRect(const TRect& R) {
    // The brush colour is used whatever Brush.Style is.
    FillBox(R.Left, R.Top, R.Right, R.Bottom, Brush.Color);
    Changed(R.Left, R.Top, R.Right, R.Bottom);
}

void TCanvas::FillRgn(const TRegion& Rgn, TColor Colour) {
    // The region's spans still pass through ForClippedSpans, so the canvas clip region applies as
    // well.
    for (int32_t y = Rgn.TopRow(); y < Rgn.BottomRow(); ++y)
        for (const TSpan& S : Rgn.RowSpans(y)) FillSpan(y, S.X0, S.X1, Colour);
    const TRect B = Rgn.Bounds();
    Changed(B.Left, B.Top, B.Right, B.Bottom);
}

void TCanvas::CopyRect(const TRect& DestRect, TCanvas& Source, const TRect& SrcRect) {
    const int64_t DW = int64_t(DestRect.Right) - DestRect.Left, DH = int64_t(DestRect.Bottom) - DestRect.Top;
    const int64_t SW = int64_t(SrcRect.Right) - SrcRect.Left, SH = int64_t(SrcRect.Bottom) - SrcRect.Top;
    if (DW <= 0 || DH <= 0 || SW <= 0 || SH <= 0) return;
    TPixelSurface& Src = Source.Target;
    const int32_t SrcW = Src.SurfaceWidth(), SrcH = Src.SurfaceHeight();
    // The source pixel under destination offset k: its centre sampled when scaled.
    auto SourceX = [&](int64_t k) { return SrcRect.Left + (DW == SW ? k : (2 * k + 1) * SW / (2 * DW)); };
    auto SourceY = [&](int64_t k) { return SrcRect.Top + (DH == SH ? k : (2 * k + 1) * SH / (2 * DH)); };
    // Overlapping copies within one surface read from a snapshot of the source rows.
    const bool Same = &Src == &Target && DestRect.Left < SrcRect.Right && SrcRect.Left < DestRect.Right &&
                      DestRect.Top < SrcRect.Bottom && SrcRect.Top < DestRect.Bottom;
    // The snapshot holds full-width rows from SnapTop to the lesser of SrcRect.Bottom and SrcH,
    // taken before any destination row is written.
    const int64_t SnapTop = std::max<int64_t>(SrcRect.Top, 0), RowBytes = int64_t(SrcW) * 3;
    std::vector<uint8_t> Snapshot;
    if (Same)
        for (int64_t y = SnapTop; y < std::min<int64_t>(SrcRect.Bottom, SrcH); ++y) {
            const uint8_t* Row = Src.SurfaceRow(static_cast<int32_t>(y));
            Snapshot.insert(Snapshot.end(), Row, Row + RowBytes);
        }
    const int32_t y0 = std::max(DestRect.Top, 0), y1 = std::min(DestRect.Bottom, Height());
    const int32_t x0 = std::max(DestRect.Left, 0), x1 = std::min(DestRect.Right, Width());
    // Scaled copies look up the source column of each destination column once.
    std::vector<int64_t> Columns;
    if (DW != SW)
        for (int32_t x = x0; x < x1; ++x) Columns.push_back(SourceX(x - int64_t(DestRect.Left)));
    for (int32_t y = y0; y < y1; ++y) {
        const int64_t sy = SourceY(y - int64_t(DestRect.Top));
        // A destination row whose source row lies off the source surface is left untouched.
        if (sy < 0 || sy >= SrcH) continue;
        const uint8_t* SrcRow =
            Same ? Snapshot.data() + (sy - SnapTop) * RowBytes : Src.SurfaceRow(static_cast<int32_t>(sy));
        uint8_t* DstRow = Target.SurfaceRow(y);
        ForClippedSpans(y, DestRect.Left, DestRect.Right, [&](int32_t a, int32_t b) {
            if (DW == SW) {
                // Same width: one block, less the columns outside the source.
                int64_t s0 = SourceX(a - int64_t(DestRect.Left)), s1 = s0 + (b - a);
                // Skip drops the columns left of the source, and s1 is capped at SrcW. For
                // example, s0 = -3 over a run of 10 copies 7 pixels starting at a + 3.
                const int64_t Skip = std::max<int64_t>(0, -s0);
                s1 = std::min<int64_t>(s1, SrcW);
                if (s0 + Skip >= s1) return;
                std::memcpy(DstRow + 3 * (a + Skip), SrcRow + 3 * (s0 + Skip), size_t(s1 - s0 - Skip) * 3);
                return;
            }
            for (int32_t x = a; x < b; ++x) {
                // The runs from ForClippedSpans lie within [x0, x1), so x - x0 always indexes
                // Columns.
                const int64_t sx = Columns[size_t(x - x0)];
                if (sx >= 0 && sx < SrcW) std::memcpy(DstRow + 3 * x, SrcRow + 3 * sx, 3);
            }
        });
    }
    // The whole clamped destination box is reported, even where the clip region or the source
    // edges blocked writes.
    Changed(x0, y0, x1, y1);
}

void TCanvas::ForAreaSpans(const TRect& Area, const std::function<void(int32_t, int32_t, int32_t)>& Op) {
    if (Area.Right <= Area.Left || Area.Bottom <= Area.Top) return;
    const int32_t y0 = std::max(Area.Top, 0), y1 = std::min(Area.Bottom, Height());
    // The rows in the order they lie in memory, which streams fastest.
    const bool upward = y1 - y0 > 1 && Target.SurfaceRow(y1 - 1) < Target.SurfaceRow(y0);
    for (int32_t i = 0; i < y1 - y0; ++i) {
        const int32_t y = upward ? y1 - 1 - i : y0 + i;
        ForClippedSpans(y, Area.Left, Area.Right, [&](int32_t a, int32_t b) { Op(y, a, b); });
    }
    Changed(Area.Left, y0, Area.Right, y1);
}

void TCanvas::ForAreaSpansOutsideClip(const TRect& Area, const std::function<void(int32_t, int32_t, int32_t)>& Op) {
    if (!Clip) return;
    const int32_t x0 = std::max(Area.Left, 0), x1 = std::min(Area.Right, Width());
    for (int32_t y = std::max(Area.Top, 0); y < std::min(Area.Bottom, Height()) && x0 < x1; ++y) {
        int32_t from = x0;
        for (const TSpan& S : Clip->RowSpans(y)) {
            if (S.X0 >= x1) break;
            // Op receives the gaps before, between and after the clip spans. For example, an area
            // 0..100 with spans 10..20 and 50..60 gives 0..10, 20..50 and 60..100. Nothing is
            // reported through Changed.
            if (S.X0 > from) Op(y, from, S.X0);
            from = std::max(from, S.X1);
        }
        if (from < x1) Op(y, from, x1);
    }
}

void TCanvas::Draw(int32_t X, int32_t Y, TPixelSurface& Picture) {
    // A temporary canvas without a clip region is made over Picture. Source and destination sizes
    // match, so CopyRect takes its unscaled path.
    TCanvas Source(Picture);
    const int32_t W = Picture.SurfaceWidth(), H = Picture.SurfaceHeight();
    CopyRect({X, Y, X + W, Y + H}, Source, {0, 0, W, H});
}

TColor TCanvas::Pixel(int32_t X, int32_t Y) {
    // An off-surface pixel answers 0xFFFFFFFF. Otherwise red goes in the low byte and blue in the
    // third: bytes B = 1, G = 2, R = 3 give 0x010203.
    if (X < 0 || X >= Width() || Y < 0 || Y >= Height()) return 0xFFFFFFFF;
    const uint8_t* P = Target.SurfaceRow(Y) + 3 * X;
    return TColor(P[2]) | TColor(P[1]) << 8 | TColor(P[0]) << 16;
}

TRect TCanvas::ClipRect() const {
    const TRect Whole{0, 0, Width(), Height()};
    if (!Clip) return Whole;
    const TRect B = Clip->Bounds();
    // The clip bounds are trimmed to the surface; an empty intersection answers an empty TRect.
    TRect R{std::max(B.Left, 0), std::max(B.Top, 0), std::min(B.Right, Whole.Right), std::min(B.Bottom, Whole.Bottom)};
    if (R.Left >= R.Right || R.Top >= R.Bottom) return {};
    return R;
}

void TCanvas::SelectClipRgn(const TRegion* Rgn) {
    if (Rgn)
        Clip = *Rgn;
    else
        Clip.reset();
}
