/*
 * Small drawing helpers for the canvas transitions: they copy a canvas area into a new picture,
 * put a picture back, and fill or outline rectangles. The drawing helpers repaint Control when one
 * is given. They return what EndEffectSkip returns, so each closes the effect's skip window after
 * drawing.
 */
#include "graphics/canvas_effects/canvas_helpers.h"
#include "base/effect_skip.h"
#include "graphics/effects/effect_geometry.h"

std::unique_ptr<TBitmapX> CanvasToBitmap(TCanvas& Canvas, const TRect& R) {
    if (R.Right < R.Left || R.Bottom < R.Top) return nullptr;
    auto B = std::make_unique<TBitmapX>();
    // Sizes are taken in 64 bits and passed through Clamp32 so extreme edges do not overflow. A
    // zero width or height leaves an empty picture and nothing is copied.
    const int32_t W = Clamp32(int64_t(R.Right) - R.Left), H = Clamp32(int64_t(R.Bottom) - R.Top);
    B->SetWidth(W);
    B->SetHeight(H);
    if (!B->Empty()) B->Canvas().CopyRect({0, 0, W, H}, Canvas, R);
    return B;
}

bool PutBitmapOnCanvas(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, TControl* Control) {
    if (!Bitmap.Empty()) {
        const int32_t W = Bitmap.Width(), H = Bitmap.Height();
        Canvas.CopyRect(AreaAt(X, Y, W, H), Bitmap.Canvas(), {0, 0, W, H});
        if (Control) Control->Repaint();
    }
    return EndEffectSkip();
}

bool FillCanvasRect(TCanvas& Canvas, const TRect& R, TColor Colour, TControl* Control) {
    const TBrush Saved = Canvas.Brush;
    Canvas.Brush = {Colour, bsSolid};
    Canvas.FillRect(R);
    Canvas.Brush = Saved;
    if (Control) Control->Repaint();
    return EndEffectSkip();
}

bool DrawRectOutline(TCanvas& Canvas, const TRect& Rect, TColor Colour, TControl* Control, int32_t Width) {
    const TPen SavedPen = Canvas.Pen;
    // Only the brush style is saved, because only the style is changed.
    const TBrushStyle SavedBrush = Canvas.Brush.Style;
    Canvas.Pen = {Colour, Width, psSolid};
    Canvas.Brush.Style = bsClear;
    Canvas.Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    Canvas.Pen = SavedPen;
    Canvas.Brush.Style = SavedBrush;
    if (Control) Control->Repaint();
    return EndEffectSkip();
}
