/*
 * Fills, lightens, darkens and tints rectangles of a blue-green-red picture with 3 bytes per
 * pixel, and draws frames, lines, shadows and pointed panels. The per-pixel effects go through
 * OnRect, which clips to the picture, hands row pointers, a byte offset and a pixel count to a row
 * kernel, and then repaints. Brightness, DarkenHalf and TintRect all reduce to Tint's
 * scale-and-add kernel. Outlines and panels use the picture's canvas. Each drawing call ends with
 * EndEffectSkip, and those that return bool pass on its result.
 */
#include <algorithm>
#include <cstring>
#include "base/routines.h"
#include "base/effect_skip.h"
#include "graphics/core/bitmap.h"
#include "graphics/core/canvas.h"
#include "graphics/kernels/pixel_kernels.h"
#include "graphics/core/region.h"

namespace {

void Repaint(TControl* Control) {
    if (Control) Control->Repaint();
}

}  // namespace

// Op(rows, count, byte offset, pixels) on the part of Rect within the picture.
template <class RectOp>
bool TBitmapX::OnRect(TRect Rect, TControl* Control, RectOp Op) {
    // Nothing is drawn or repainted when the picture is empty or ClipRectTo returns false, but
    // EndEffectSkip still runs.
    if (!Empty() && ClipRectTo(Rect, TRect{0, 0, PixWidth, PixHeight})) {
        // The offset is in bytes at 3 per pixel; for example, Left = 10 gives 30.
        Op(Rows.data() + Rect.Top, Rect.Bottom - Rect.Top, 3 * Rect.Left, Rect.Right - Rect.Left);
        Repaint(Control);
    }
    return EndEffectSkip();
}

bool TBitmapX::FillRect(const TRect& Rect, TColor Colour, TControl* Control) {
    return FillRectEx(Rect, Colour, false, Control);
}

bool TBitmapX::FillRectEx(TRect Rect, TColor Colour, bool KeepKey, TControl* Control) {
    const uint8_t B = ColorBlue(Colour), G = ColorGreen(Colour), R = ColorRed(Colour);
    // Grey 0 and grey 255 have three equal bytes, so one memset per row can write them. This
    // shortcut is taken only without KeepKey, which is passed on to FillRows instead.
    if (!KeepKey && (B == G && G == R) && (B == 0 || B == 0xFF))
        // Black and white fill whole row runs.
        return OnRect(Rect, Control, [B](uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t n) {
            for (int32_t y = 0; y < Count; ++y) std::memset(Rows[y] + Offset, B, size_t(n) * 3);
        });
    // The bytes are in memory order blue, green, red, matching the pixel layout.
    const uint8_t Pixel[3] = {B, G, R};
    return OnRect(Rect, Control, [&](uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t n) {
        FillRows(Rows, Count, Offset, n, Pixel, KeepKey);
    });
}

void TBitmapX::Brightness(TRect Rect, int32_t Percent, bool KeepKey, TControl* Control) {
    // At 100 percent nothing changes, so only EndEffectSkip runs and no repaint happens.
    if (Percent == 100) {
        EndEffectSkip();
    } else if (Percent > 100) {
        // Example: 150 gives 50 * 255 / 100 = 127; anything above 200 saturates at 255.
        Lighten(Rect, Percent > 200 ? 255 : uint8_t((Percent - 100) * 255 / 100), KeepKey, Control);
    } else if (Percent >= 46 && Percent <= 54) {
        // Every percentage from 46 to 54 becomes an exact halving.
        DarkenHalf(Rect, KeepKey, Control);
    } else {
        // (v * f) shr 6 is (v * 4f) shr 8.
        const uint8_t f = uint8_t(std::max(Percent, 0) * 64 / 100);
        // Example: 75 percent gives f = 48, a factor of 192 out of 256. Negative percentages are
        // clamped to 0.
        Tint(Rect, uint8_t(4 * f), {}, KeepKey, Control);
    }
}

bool TBitmapX::DarkenHalf(TRect Rect, bool KeepKey, TControl* Control) {
    // v shr 1 is (v * 128) shr 8.
    return Tint(Rect, 128, {}, KeepKey, Control);
}

bool TBitmapX::Lighten(TRect Rect, uint8_t Amount, bool KeepKey, TControl* Control) {
    return OnRect(Rect, Control, [&](uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t n) {
        LightenRows(Rows, Count, Offset, n, Amount, KeepKey);
    });
}

bool TBitmapX::TintRect(TRect Rect, TColor Colour, uint8_t Amount, bool KeepKey, TControl* Control) {
    // Each channel keeps 255 - Amount parts and gains Amount * channel >> 8. Example: Amount 128
    // over a red of 200 adds 100.
    return Tint(Rect, uint8_t(255 - Amount),
                {uint8_t((Amount * ColorBlue(Colour)) >> 8), uint8_t((Amount * ColorGreen(Colour)) >> 8),
                 uint8_t((Amount * ColorRed(Colour)) >> 8)},
                KeepKey, Control);
}

bool TBitmapX::Tint(TRect Rect, uint8_t Keep, std::array<uint8_t, 3> Add, bool KeepKey, TControl* Control) {
    return OnRect(Rect, Control, [&](uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t n) {
        ScaleRows(Rows, Count, Offset, n, Keep, Add.data(), KeepKey);
    });
}

void TBitmapX::DrawShadow(const TRect& Rect, int32_t Offset, int32_t Percent, TControl* Control) {
    // The right strip is drawn first with no repaint, and the bottom strip repaints once for both.
    // Both strips start Offset in from the top and left.
    Brightness({Rect.Right, Rect.Top + Offset, Rect.Right + Offset, Rect.Bottom}, Percent, false, nullptr);
    Brightness({Rect.Left + Offset, Rect.Bottom, Rect.Right + Offset, Rect.Bottom + Offset}, Percent, false, Control);
}

bool TBitmapX::FrameRect(const TRect& Rect, TColor Colour, int32_t PenWidth, TControl* Control) {
    TCanvas& C = Canvas();
    C.Pen = {Colour, PenWidth, psSolid};
    // A clear brush leaves the inside untouched, so only the outline is drawn.
    C.Brush.Style = bsClear;
    if (C.Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom)) Repaint(Control);
    return EndEffectSkip();
}

bool TBitmapX::DrawLine(TPoint From, TPoint To, TColor Colour, int32_t PenWidth, TControl* Control) {
    TCanvas& C = Canvas();
    C.Pen = {Colour, PenWidth, psSolid};
    C.MoveTo(From.X, From.Y);
    if (C.LineTo(To.X, To.Y)) Repaint(Control);
    return EndEffectSkip();
}

bool TBitmapX::DrawPanel(const TRect& Rect, uint8_t Shape, TColor Colour, TControl* Control, TRect& TextRect) {
    TextRect = {};
    const int32_t L = Rect.Left, T = Rect.Top, R = Rect.Right, B = Rect.Bottom;
    const int32_t w = R - L, h = B - T;
    // Shapes run from 0 to 12; a panel under 20 pixels in either size draws nothing.
    if (Shape > 12 || w < 20 || h < 20) return EndEffectSkip();
    const int32_t m = std::min(w, h);
    // The corner size follows the smaller side m: 90 gives 30, 200 gives 100 / 20 + 33 = 38, 250
    // gives 40, and anything larger gives 50.
    const int32_t c = m <= 100 ? m / 3 : m <= 250 ? (m - 100) / 20 + 33 : 50;
    // The text inset is 6 for small corners and otherwise a third of c; for example, c = 38 gives
    // 12.
    const int32_t i = c < 30 ? 6 : c / 3;
    // The pointer's room is a fifth of the side up to 150 pixels and 30 beyond; for example, w =
    // 100 gives 20.
    const int32_t pw = w > 150 ? 30 : w / 5;
    const int32_t ph = h > 150 ? 30 : h / 5;
    TRegion Panel;
    if (Shape == 0) {
        // Shape 0 has no pointer, only a round rectangle with the text inset on every side.
        Panel = CreateRoundRectRgn(L, T, R, B, c, c);
        TextRect = {L + i, T + i, R - i, B - i};
    } else {
        TRect Body;
        TPoint P[3];
        switch (Shape) {
            // These shapes point right. The body gives up pw on the right, and the triangle's base
            // sits 5 pixels inside the body, so the two shapes overlap and join.
            case 1: case 2: case 12: {
                Body = {L, T, R - pw, B};
                TextRect = {L + i, T + i, R - pw - i, B - i};
                const int32_t x = R - pw - 5;
                if (Shape == 1) {
                    const int32_t ty = B - h / 2;
                    P[0] = {R, ty}; P[1] = {x, ty - 6}; P[2] = {x, ty + 5};
                } else if (Shape == 2) {
                    P[0] = {R, T + h / 10}; P[1] = {x, T + h / 5}; P[2] = {x, T + h * 12 / 100};
                } else {
                    P[0] = {R, B - h / 10}; P[1] = {x, B - h / 5}; P[2] = {x, B - h * 12 / 100};
                }
                break;
            }
            // These shapes point up, with the body giving up ph at the top.
            case 3: case 4: case 5: {
                Body = {L, T + ph, R, B};
                TextRect = {L + i, T + ph + i, R - i, B - i};
                const int32_t y = T + ph + 5;
                if (Shape == 3) {
                    P[0] = {L + w * 9 / 10, T}; P[1] = {L + w * 8 / 10, y}; P[2] = {L + w * 86 / 100, y};
                } else if (Shape == 4) {
                    const int32_t tx = L + w / 2;
                    P[0] = {tx, T}; P[1] = {tx - 6, y}; P[2] = {tx + 5, y};
                } else {
                    P[0] = {L + w / 10, T}; P[1] = {L + w / 5, y}; P[2] = {L + w * 14 / 100, y};
                }
                break;
            }
            // These shapes point left.
            case 6: case 7: case 8: {
                Body = {L + pw, T, R, B};
                TextRect = {L + pw + i, T + i, R - i, B - i};
                const int32_t x = L + pw + 5;
                if (Shape == 6) {
                    P[0] = {L, T + h / 10}; P[1] = {x, T + h / 5}; P[2] = {x, T + h * 12 / 100};
                } else if (Shape == 7) {
                    const int32_t ty = T + h / 2;
                    P[0] = {L, ty}; P[1] = {x, ty - 6}; P[2] = {x, ty + 6};
                } else {
                    P[0] = {L, B - h / 10}; P[1] = {x, B - h / 5}; P[2] = {x, T + h * 88 / 100};
                }
                break;
            }
            // Shapes 9 to 11 point down.
            default: {
                Body = {L, T, R, B - ph};
                TextRect = {L + i, T + i, R - i, B - ph - i};
                const int32_t y = B - ph - 5;
                if (Shape == 9) {
                    P[0] = {L + w / 10, B}; P[1] = {L + w / 5, y}; P[2] = {L + w * 14 / 100, y};
                } else if (Shape == 10) {
                    const int32_t tx = L + w / 2;
                    P[0] = {tx, B}; P[1] = {tx - 6, y}; P[2] = {tx + 5, y};
                } else {
                    P[0] = {L + w * 9 / 10, B}; P[1] = {L + w * 8 / 10, y}; P[2] = {L + w * 86 / 100, y};
                }
                break;
            }
        }
        // Panel is still empty here; CombineRgn overwrites it with the union of body and triangle.
        CombineRgn(Panel, CreateRoundRectRgn(Body.Left, Body.Top, Body.Right, Body.Bottom, c, c),
                   CreatePolygonRgn(P, pfAlternate), rgnOr);
    }
    TCanvas& C = Canvas();
    C.Brush = {Colour, bsSolid};
    C.FillRgn(Panel, Colour);
    Repaint(Control);
    return EndEffectSkip();
}
