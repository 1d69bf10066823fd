#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include "graphics/core/color.h"
#include "graphics/core/region.h"
#include "platform/core/geometry.h"
#include "platform/core/surface.h"

enum TPenStyle : uint8_t { psSolid, psClear };
enum TBrushStyle : uint8_t { bsSolid, bsClear };

struct TPen {
    TColor Color = 0;
    int32_t Width = 1;
    TPenStyle Style = psSolid;
};

struct TBrush {
    TColor Color = 0xFFFFFF;
    TBrushStyle Style = bsSolid;
};

// A drawing surface with a pen, a brush and a clip region, over any TPixelSurface
// (an off-screen bitmap or the window's front buffer). Every write is clipped to the
// surface and to the selected clip region, and reported with SurfaceChanged.
class TCanvas {
public:
    explicit TCanvas(TPixelSurface& Surface) : Target(Surface) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TPoint PenPos;

    TPixelSurface& Surface() { return Target; }
    int32_t Width() const { return Target.SurfaceWidth(); }
    int32_t Height() const { return Target.SurfaceHeight(); }

    // A line from PenPos to (X, Y) with the pen, without its end point; PenPos moves there.
    // Only the part that reaches the surface is walked. True when a pixel was written.
    void MoveTo(int32_t X, int32_t Y) { PenPos = {X, Y}; }
    bool LineTo(int32_t X, int32_t Y);
    // The pen outlines the outermost pixels of (Left, Top)-(Right, Bottom); the brush fills it.
    // True when a pixel was written.
    bool Rectangle(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
    void FillRect(const TRect& R);
    void FillRgn(const TRegion& Rgn, TColor Colour);
    // Copies SrcRect of Source onto DestRect, scaled to the nearest pixel when the sizes
    // differ. Parts of SrcRect outside Source draw nothing.
    void CopyRect(const TRect& DestRect, TCanvas& Source, const TRect& SrcRect);
    // Op(Y, X0, X1) for each run of Area's row Y on the surface and in the clip region,
    // row by row in the order the rows lie in memory; then the surface is told, as after a
    // copy onto Area. Lets an effect write a picture's worth of pixels where CopyRect would
    // land them.
    void ForAreaSpans(const TRect& Area, const std::function<void(int32_t, int32_t, int32_t)>& Op);
    // Op(Y, X0, X1) for each run of Area's row Y on the surface but outside the clip region:
    // the pixels that ForAreaSpans leaves out. Nothing without a clip region.
    void ForAreaSpansOutsideClip(const TRect& Area, const std::function<void(int32_t, int32_t, int32_t)>& Op);
    // Copies the whole of Picture with its top-left corner at (X, Y).
    void Draw(int32_t X, int32_t Y, TPixelSurface& Picture);
    TColor Pixel(int32_t X, int32_t Y);

    // The bounds of the clip region, or the whole surface when none is selected.
    TRect ClipRect() const;
    // The selected clip region, or null when none is selected.
    const TRegion* ClipRgn() const { return Clip ? &*Clip : nullptr; }
    // Selects a copy of Rgn as the clip region; null selects none.
    void SelectClipRgn(const TRegion* Rgn);

private:
    // Each answers whether a pixel was written.
    template <class SpanOp>
    bool ForClippedSpans(int32_t Y, int32_t X0, int32_t X1, SpanOp Op);
    bool FillSpan(int32_t Y, int32_t X0, int32_t X1, TColor Colour);
    bool FillBox(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom, TColor Colour);
    void Changed(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom);

    TPixelSurface& Target;
    std::optional<TRegion> Clip;
};
