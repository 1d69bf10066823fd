/*
 * Draws the fixed pictures around a stage: the status bar and its key, the digit strips, the
 * banner font, the titles, the result board, the flag and the chain label. Smooth shapes are drawn
 * with a TPainter and resolved into a TImage. Text and hard-edged boxes are then painted straight
 * onto that image from dot-font masks, so they stay pixel-exact. Outlined text always paints a
 * grown copy of its mask in the edge colour first and the filled mask over it.
 */
#include "tools/content/play_pictures.h"

#include <cmath>
#include <string>

#include "tools/content/board_parts.h"
#include "tools/content/dot_font.h"
#include "tools/content/palette.h"

namespace {

constexpr TRgba Black = Rgb(0, 0, 0);
constexpr TRgba PanelTop = Rgb(58, 64, 88);
constexpr TRgba PanelBottom = Rgb(30, 32, 46);
constexpr TRgba Well = Rgb(0, 0, 0);
constexpr TRgba SlotBack = Rgb(14, 14, 22);

// Text with a gradient fill and a dark outline, its top left corner at (X, Y).
void Title(TImage& I, const std::string& Text, int X, int Y, int S, TRgba Top, TRgba Bottom, TRgba Edge)
{
    // The outline is the mask grown by S / 3 pixels, at least 1, and shifted back by the same
    // amount so it sits evenly around the letters; e.g. S = 5 grows and shifts by 1. The gap of S
    // leaves one dot between characters.
    TMask M = TextMask(Text, S, S, S);
    PaintMask(I, Grow(M, std::max(1, S / 3)), X - std::max(1, S / 3), Y - std::max(1, S / 3), Solid(Edge));
    PaintMask(I, M, X, Y, Linear(0, Y, Top, 0, Y + M.H, Bottom));
}

// The width Title fills for the same text and size, without the outline rim; used for centring.
int TitleWidth(const std::string& Text, int S)
{
    return TextMask(Text, S, S, S).W;
}

// Takes two corners, not a size; X1 and Y1 are exclusive.
void Box(TImage& I, int X0, int Y0, int X1, int Y1, TRgba C)
{
    I.FillRect(X0, Y0, X1 - X0, Y1 - Y0, C);
}

// A 33 x 32 dark slot with a half-shaded line along its top and left edges; StatusKey draws it at
// X = -1, so the left line falls outside its 32-pixel picture.
void KeySlot(TImage& I, int X, int Y)
{
    Box(I, X, Y, X + 33, Y + 32, SlotBack);
    Box(I, X, Y, X + 32, Y + 1, Shade(SlotBack, 0.5));
    Box(I, X, Y, X + 1, Y + 32, Shade(SlotBack, 0.5));
}

} // namespace

TImage StatusBar()
{
    // Background and wells go through the painter for antialiased rounded corners; everything
    // after Resolve is hard-edged.
    TPainter C(640, 36);
    C.Rect(0, 0, 640, 36, Linear(0, 0, PanelTop, 0, 36, PanelBottom));
    C.Rect(0, 0, 640, 1, Solid(Rgb(120, 128, 160)));
    // Each well is a lighter rounded rectangle one pixel larger on every side, with the black well
    // drawn inside it, leaving a one-pixel rim.
    auto WellAt = [&](double X0, double Y0, double X1, double Y1) {
        C.RoundRect(X0 - 1, Y0 - 1, X1 + 1, Y1 + 1, 3, Solid(Rgb(96, 104, 136)));
        C.RoundRect(X0, Y0, X1, Y1, 2.5, Solid(Well));
    };
    WellAt(0, 3, 164, 36);   // total score
    WellAt(182, 3, 270, 36); // stage score over best score
    WellAt(288, 3, 422, 36); // steps, best steps
    WellAt(422, 3, 486, 36); // stage number
    TImage I = C.Resolve();
    // Hard black boxes cover the rims between neighbouring wells (x 286..288 and 420..424) and
    // clear a patch at x 372..422 for the BEST label and its arrow.
    Box(I, 286, 3, 288, 36, Well);
    Box(I, 420, 3, 424, 36, Well);
    Box(I, 372, 4, 422, 20, Well);
    TMask Best = TextMask("BEST", 1, 1, 1);
    PaintMask(I, Best, 376, 8, Solid(Rgb(140, 150, 190)));
    TMask Arrow = TextMask("v", 1, 1, 0);
    PaintMask(I, Arrow, 404, 8, Solid(Rgb(140, 150, 190)));
    // A one-pixel dark line at y 20 splits the stage-score well into an upper and a lower half.
    Box(I, 182, 20, 270, 21, Rgb(24, 26, 40));
    // The slot is left empty here; StatusKey is the filled version.
    KeySlot(I, 486, 2);
    Title(I, "MIRVO", 548, 11, 2, Rgb(255, 230, 130), Rgb(220, 140, 40), Rgb(20, 16, 24));
    return I;
}

TImage StatusKey()
{
    TImage I(32, 32);
    KeySlot(I, -1, 0);
    TPainter C(32, 32);
    // The key and its small highlight are antialiased in their own painter, then laid on with Over
    // so only their covered pixels replace the slot.
    DrawKeyIcon(C, 9, 16, 1.0);
    C.Ellipse(8.5, 9, 1.5, 1.5, Solid(Rgb(255, 255, 240)));
    I.Over(C.Resolve(), 0, 0);
    return I;
}

TImage DigitStrip(int N)
{
    // Per style: cell width and height, dot size SX by SY, glyph offset within the cell,
    // background, gradient ends, and whether the strip is keyed or carries alpha.
    struct TStyle {
        int W, H, SX, SY, X, Y;
        TRgba Back, Top, Bottom;
        bool Keyed, Alpha;
    };
    const TStyle Styles[4] = {
        {24, 40, 4, 5, 2, 2, Black, Rgb(255, 240, 170), Rgb(230, 150, 40), false, false},
        {12, 16, 2, 2, 1, 1, Black, Rgb(255, 214, 120), Rgb(230, 140, 40), false, false},
        {20, 30, 3, 4, 3, 1, Black, Rgb(235, 250, 255), Rgb(110, 200, 255), false, true},
        {7, 11, 1, 1, 1, 2, Pal::Key, Rgb(255, 255, 255), Rgb(255, 230, 120), true, false},
    };
    // N must be 1..4, as it indexes Styles at N - 1.
    const TStyle& S = Styles[N - 1];
    // The 14 glyphs in cell order; cell K starts at K * W, e.g. for N = 1 the "%" cell starts at x
    // 13 * 24 = 312.
    const std::string Chars = "0123456789.- %";
    // Keyed strips start from the all-zero TRgba, so untouched pixels have alpha 0; alpha strips
    // start from Back and then clear every alpha.
    TImage I(S.W * 14, S.H, S.Keyed ? TRgba{} : S.Back);
    if (S.Alpha)
        for (TRgba& P : I.Px)
            P.A = 0;
    for (int K = 0; K < 14; ++K) {
        TMask M = TextMask(std::string(1, Chars[K]), S.SX, S.SY, 0);
        int X = K * S.W + S.X, Y = S.Y;
        // Keyed and alpha strips get a one-pixel outline from the grown mask; the alpha strip's
        // outline is partly transparent (alpha 200).
        if (S.Keyed)
            PaintMask(I, Grow(M, 1), X - 1, Y - 1, Solid(Rgb(40, 20, 30)));
        if (S.Alpha)
            PaintMask(I, Grow(M, 1), X - 1, Y - 1, Solid(Rgb(0, 0, 0, 200)));
        PaintMask(I, M, X, Y, Linear(0, Y, S.Top, 0, Y + M.H, S.Bottom));
    }
    return I;
}

TImage BannerFont()
{
    // 95 cells 9 pixels wide, one for each character 32..126, in code order.
    TImage I(95 * 9, 15);
    for (int C = 32; C < 127; ++C) {
        // Each dot is 1 pixel wide and 2 high.
        TMask M = TextMask(std::string(1, char(C)), 1, 2, 0);
        // Bold is the mask OR-ed with itself shifted one pixel right, one column wider; e.g. a dot
        // at X = 2 sets columns 2 and 3.
        TMask Bold;
        Bold.W = M.W + 1;
        Bold.H = M.H;
        Bold.On.assign(size_t(Bold.W) * Bold.H, 0);
        for (int Y = 0; Y < M.H; ++Y)
            for (int X = 0; X < Bold.W; ++X)
                Bold.On[size_t(Y) * Bold.W + X] = M.At(X, Y) || M.At(X - 1, Y);
        // One pixel of margin in each cell; a dark copy at (+1, +1) is painted first as a shadow,
        // then the gradient glyph over it.
        int X = (C - 32) * 9 + 1;
        PaintMask(I, Bold, X + 1, 1, Solid(Rgb(60, 40, 20)));
        PaintMask(I, Bold, X, 0, Linear(0, 0, Rgb(255, 255, 255), 0, 14, Rgb(255, 210, 120)));
    }
    return I;
}

TImage StartTitle()
{
    TImage I(180, 44, Black);
    // Centred by its mask width; (180 - W) / 2 rounds down when the remainder is odd.
    int W = TitleWidth("STAGE", 5);
    Title(I, "STAGE", (180 - W) / 2, 4, 5, Rgb(255, 250, 200), Rgb(240, 150, 40), Rgb(90, 40, 20));
    return I;
}

TImage ResultBoard()
{
    TImage I(320, 372, Black);
    // This local Gold hides Pal::Gold for the rest of the function.
    const TRgba Gold = Rgb(240, 190, 80), Dim = Rgb(110, 84, 40);
    int W = TitleWidth("RESULT", 5);
    Title(I, "RESULT", (320 - W) / 2, 0, 5, Rgb(255, 250, 210), Rgb(240, 150, 40), Rgb(90, 40, 20));
    Box(I, 20, 40, 300, 42, Gold);
    Title(I, "STAGE", 64, 52, 3, Rgb(220, 235, 255), Rgb(120, 170, 240), Rgb(20, 30, 60));
    Box(I, 20, 100, 300, 101, Dim);
    Title(I, "STEPS", 64, 160, 3, Rgb(220, 235, 255), Rgb(120, 170, 240), Rgb(20, 30, 60));
    Title(I, "SCORE", 64, 250, 3, Rgb(220, 235, 255), Rgb(120, 170, 240), Rgb(20, 30, 60));
    Box(I, 20, 332, 300, 333, Dim);
    Title(I, "TOTAL", 64, 345, 3, Rgb(255, 240, 190), Rgb(240, 170, 60), Rgb(60, 30, 10));
    return I;
}

TImage PerfectFlag()
{
    TPainter C(40, 40);
    // A black rectangle over the whole 40 x 40 picture leaves no pixel transparent after Resolve.
    C.Rect(0, 0, 40, 40, Solid(Black));
    C.Ellipse(9, 37, 7, 2, Solid(Rgb(90, 70, 40)));
    C.Line(8, 4, 8, 37, 2.4, Solid(Rgb(230, 220, 200)));
    C.Ellipse(8, 4, 2.2, 2.2, Solid(Pal::Gold));
    C.Polygon({{9, 6}, {36, 10}, {30, 16}, {36, 22}, {9, 24}}, Linear(9, 6, Rgb(255, 80, 70), 36, 24, Rgb(190, 20, 40)));
    std::vector<TPt> Star;
    // A ten-point star alternating an outer radius of 5.2 and an inner of 2.2, starting straight
    // up at -pi/2 and stepping pi/5, centred at (19, 15).
    for (int I = 0; I < 10; ++I) {
        double A = -M_PI / 2 + I * M_PI / 5, R = (I % 2) ? 2.2 : 5.2;
        Star.push_back({19 + R * std::cos(A), 15 + R * std::sin(A)});
    }
    C.Polygon(Star, Solid(Rgb(255, 230, 90)));
    return C.Resolve();
}

TImage ChainLabel()
{
    // Starts fully transparent; the grown mask at alpha 180 starts at y 0 and the text sits one
    // pixel lower at y 1.
    TImage I(80, 30, Rgb(0, 0, 0, 0));
    TMask M = TextMask("CHAIN", 3, 4, 1);
    PaintMask(I, Grow(M, 1), (80 - M.W) / 2 - 1, 0, Solid(Rgb(40, 10, 0, 180)));
    PaintMask(I, M, (80 - M.W) / 2, 1, Linear(0, 1, Rgb(255, 250, 180), 0, 29, Rgb(255, 110, 30)));
    return I;
}
