#pragma once
#include <cstdint>
#include <memory>
#include "graphics/core/bitmap.h"
#include "graphics/core/canvas.h"

// A new picture holding rectangle R of Canvas; null when R is inverted.
std::unique_ptr<TBitmapX> CanvasToBitmap(TCanvas& Canvas, const TRect& R);
// Puts the whole of Bitmap on Canvas at (X, Y) and repaints Control; an empty bitmap draws nothing.
bool PutBitmapOnCanvas(TCanvas& Canvas, int32_t X, int32_t Y, TBitmapX& Bitmap, TControl* Control);
// Fills R with Colour, leaving the canvas's brush as it was.
bool FillCanvasRect(TCanvas& Canvas, const TRect& R, TColor Colour, TControl* Control);
// Outlines Rect with a solid pen of Colour and Width, leaving pen and brush as they were.
bool DrawRectOutline(TCanvas& Canvas, const TRect& Rect, TColor Colour, TControl* Control, int32_t Width);
