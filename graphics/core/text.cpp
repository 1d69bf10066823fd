/*
 * Draws text and numbers from glyph strips. A strip is cut into equal-width cells, and each
 * character's cell is blitted in the chosen draw mode. Character i moves by i times (cell width +
 * DX) across and by i * DY down, clamped to 32 bits. DrawBitmapNumber first formats the value into
 * a fixed-width string, then maps each character to a cell.
 */
#include "graphics/core/text.h"
#include "graphics/core/clamped.h"
#include <cstdio>
#include <string>

namespace {

void DrawGlyph(TBitmapX& Dest, const TBitmapX& Strip, int32_t X, int32_t Y, const TRect& Glyph, TDrawMode Mode) {
    switch (Mode) {
        case dmNormal: Dest.BlitKeyed(X, Y, Glyph, Strip); break;
        case dmAdd: Dest.BlitAdd(X, Y, Glyph, Strip); break;
        case dmMultiply: Dest.BlitMultiply(X, Y, Glyph, Strip); break;
        case dmInvert: Dest.BlitInvert(X, Y, Glyph, Strip); break;
        case dmXor: Dest.BlitXor(X, Y, Glyph, Strip); break;
        case dmAverage: Dest.BlitAverage(X, Y, Glyph, Strip); break;
        // The alpha modes fall back to the keyed blit when the strip has no alpha.
        case dmAlphaFull:
            if (Strip.HasAlpha)
                Dest.BlitAlphaOpacity(X, Y, Glyph, Strip, 100, false);
            else
                Dest.BlitKeyed(X, Y, Glyph, Strip);
            break;
        case dmAlphaInvert:
            if (Strip.HasAlpha)
                Dest.BlitAlphaInvert(X, Y, Glyph, Strip, false);
            else
                Dest.BlitKeyed(X, Y, Glyph, Strip);
            break;
        // Modes not listed here draw nothing.
        default: break;
    }
}

int32_t NumberGlyph(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    // Letters come after the blank and percent cells, so 'A' is cell 14 and 'F' is cell 19.
    if (C >= 'A' && C <= 'F') return 14 + (C - 'A');
    switch (C) {
        case '.': return 10;
        case '-': return 11;
        case '%': return 13;
        // Any other character, including printf's space padding, maps to the blank cell 12.
        default: return 12;
    }
}

// LargestOf[d] is the largest magnitude that d digits hold; ten digits are capped at the int32_t
// maximum.
constexpr int64_t LargestOf[11] = {0,        9,         99,         999,         9999,      99999,
                                   999999,   9999999,   99999999,   999999999,   2147483647};

}  // namespace

void DrawBitmapText(TBitmapX& Dest, const TBitmapX& Strip, int32_t X, int32_t Y, std::string_view Text,
                    TDrawMode Mode, int32_t DX, int32_t DY, TControl* Control) {
    // The strip holds 95 equal cells, so any leftover pixels on the right are never used.
    const int32_t w = Strip.PixWidth / 95;
    if (w < 3) return;
    for (size_t i = 0; i < Text.size(); ++i) {
        const auto Code = static_cast<uint8_t>(Text[i]);
        const int32_t k = static_cast<int32_t>(i);
        // An out-of-range byte still advances the position and still repaints.
        if (Code >= 32 && Code <= 126)
            DrawGlyph(Dest, Strip, Shifted(X, k * (int64_t(w) + DX)), Shifted(Y, int64_t(k) * DY),
                      {w * (Code - 32), 0, w * (Code - 31), Strip.PixHeight}, Mode);
        if (Control) Control->Repaint();
    }
}

bool DrawBitmapNumber(TBitmapX& Dest, const TBitmapX& Strip, int32_t X, int32_t Y, int32_t Digits, int32_t Value,
                      bool ZeroPad, bool Percent, TDrawMode Mode, bool Dash, int32_t DX, int32_t DY,
                      int32_t GlyphCount, TControl* Control) {
    if (Digits < 1 || Digits > 10) return false;
    // The magnitude is taken in 64 bits so that INT32_MIN's 2147483648 fits. That exceeds
    // LargestOf[10], so INT32_MIN is refused unless Dash is set.
    const int64_t Magnitude = Value < 0 ? -int64_t(Value) : int64_t(Value);
    if (!Dash && Magnitude > LargestOf[Digits]) return false;
    if (GlyphCount < 1) return false;
    const int32_t w = Strip.PixWidth / GlyphCount;
    if (w < 3) return false;
    std::string Text(size_t(Digits), '-');
    if (!Dash) {
        char Buffer[32];
        // Example: 42 in 5 places gives 00042 with zero padding, and -42 gives "  -42" without it;
        // zero padding drops the sign.
        if (ZeroPad)
            std::snprintf(Buffer, sizeof Buffer, "%*.*llu", Digits, Digits, static_cast<unsigned long long>(Magnitude));
        else
            std::snprintf(Buffer, sizeof Buffer, "%*d", Digits, Value);
        Text = Buffer;
    }
    if (Percent)
        Text += '%';
    else
        Text.resize(size_t(Digits));
    for (size_t i = 0; i < Text.size(); ++i) {
        // Cell g spans pixels w * g to w * (g + 1) across the strip's full height.
        const int32_t g = NumberGlyph(Text[i]), k = static_cast<int32_t>(i);
        DrawGlyph(Dest, Strip, Shifted(X, k * (int64_t(w) + DX)), Shifted(Y, int64_t(k) * DY),
                  {w * g, 0, w * (g + 1), Strip.PixHeight}, Mode);
        if (Control) Control->Repaint();
    }
    return true;
}
