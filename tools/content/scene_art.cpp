/*
 * Drawing helpers shared by the rules pages and the story scenes. SceneText and CellRow work on
 * finished TImages, composing with Over. Band, NightSky, Orb, Tower, Hills and Town add shapes to
 * a TPainter that the caller resolves afterwards. Positions and sizes that look random come from
 * Noise with a fixed seed, so each call with the same arguments draws the same picture.
 */
#include "tools/content/scene_art.h"

#include <algorithm>
#include <cmath>

#include "tools/content/board_parts.h"
#include "tools/content/dot_font.h"
#include "tools/content/palette.h"

void SceneText(TImage& I, const std::string& S, int X, int Y, int Scale, const TPaint& Fill, TRgba Edge, int R,
               bool Centre)
{
    // When centred, X is moved left by half the mask's width.
    const TMask M = TextMask(S, Scale, Scale, Scale);
    if (Centre)
        X -= M.W / 2;
    if (R > 0)
        PaintMask(I, Grow(M, R), X - R, Y - R, Solid(Edge));
    PaintMask(I, M, X, Y, Fill);
}

TImage Mirvo(const TPose& P, int F)
{
    return PlayerSprite(P).Enlarged(F);
}

TImage CellRow(const std::vector<uint8_t>& Codes, int PlayerAt, TFace Face, TArms Arms)
{
    // The row is one cell wide per code and one cell tall. Empty Codes gives a zero-width picture.
    TImage I(PartW * int(Codes.size()), PartH);
    for (size_t N = 0; N < Codes.size(); ++N)
        I.Over(BoardPart(Codes[N]), int(N) * PartW, 0);
    if (PlayerAt >= 0) {
        TPose P;
        P.Face = Face;
        P.Arms = Arms;
        // Drawn after every cell so the player lies on top. Cell 1 puts it at x PartW.
        I.Over(PlayerSprite(P), PlayerAt * PartW, 0);
    }
    return I;
}

void Band(TPainter& P, double X0, double Y0, double X1, double Y1, TRgba Top, TRgba Bottom)
{
    // Draws one-pixel strips, each coloured at its middle. For Y0 0 and Y1 480, the first strip
    // uses T = 0.5/480 and the last 479.5/480. The last strip is cut at Y1 when the height is not
    // whole. Nothing is drawn when Y1 <= Y0.
    for (double Y = Y0; Y < Y1; ++Y)
        P.Rect(X0, Y, X1, std::min(Y + 1, Y1), Solid(Mix(Top, Bottom, (Y + 0.5 - Y0) / (Y1 - Y0))));
}

void NightSky(TPainter& P, TRgba Top, TRgba Bottom, int MaxY, int Seed)
{
    Band(P, 0, 0, P.Width(), P.Height(), Top, Bottom);
    for (int N = 0; N < 120; ++N) {
        // Noise rows 1..4 give each star independent x, y, size and brightness. Stars therefore
        // lie in x 0..Width and y 0..MaxY.
        const double X = Noise(N, 1, Seed) * P.Width(), Y = Noise(N, 2, Seed) * MaxY;
        // Radius spans 0.6..1.9 and brightness 150..255, with blue kept at full.
        const double R = 0.6 + Noise(N, 3, Seed) * 1.3;
        const int V = 150 + int(Noise(N, 4, Seed) * 105);
        P.Ellipse(X, Y, R, R, Solid(Rgb(V, V, 255)));
    }
}

void Orb(TPainter& P, double X, double Y, double R, TRgba C)
{
    // The gradient's centre is moved up and left by R/3 and reaches 1.5 R. This puts the light
    // side upper left, running from 1.6 to 0.55 of C. The small translucent ellipse is the
    // highlight.
    P.Ellipse(X, Y, R, R, Radial(X - R / 3, Y - R / 3, R * 1.5, Shade(C, 1.6), Shade(C, 0.55)));
    P.Ellipse(X - R / 3, Y - R / 3, R / 4, R / 5, Solid(Rgb(255, 255, 255, 170)));
}

void Tower(TPainter& P, double CX, double Base, double Top, double Lit)
{
    // Room is the bottom of the lamp room. The shaft runs from Base up to Room and is 10 pixels
    // wider on each side at its foot.
    const double Room = Top + 70, HalfW = 46;
    // The shaft, slightly narrowing, its stones in rows.
    P.Polygon({{CX - HalfW - 10, Base}, {CX + HalfW + 10, Base}, {CX + HalfW, Room}, {CX - HalfW, Room}},
              Linear(CX - HalfW, 0, Shade(Pal::WallTop, 0.9), CX + HalfW, 0, Shade(Pal::WallFront, 0.55)));
    // Each mortar line's extra half-width grows from 0 at Room to 10 at Base, so its ends follow
    // the slanted sides.
    for (double Y = Room + 18; Y < Base; Y += 18)
        P.Line(CX - HalfW - 10 * (Y - Room) / (Base - Room), Y, CX + HalfW + 10 * (Y - Room) / (Base - Room), Y, 1.2,
               Solid(Rgb(20, 22, 36, 120)));
    // Windows every 56 pixels while they stay above Base - 50. They glow toward orange as Lit
    // rises.
    for (double Y = Room + 40; Y < Base - 50; Y += 56) {
        const TRgba Glass = Mix(Rgb(24, 26, 44), Rgb(255, 200, 90), Lit * 0.8);
        P.RoundRect(CX - 8, Y, CX + 8, Y + 24, 7, Solid(Glass));
    }
    P.RoundRect(CX - 20, Base - 44, CX + 20, Base, 16, Solid(Rgb(70, 44, 30)));
    // The lamp room with its glow, dome and spire.
    if (Lit > 0)
        P.Ellipse(CX, Top + 45, 150 * Lit, 120 * Lit, Radial(CX, Top + 45, 150 * Lit, Rgb(255, 220, 120, 150), Rgb(255, 200, 80, 0)));
    P.Rect(CX - HalfW - 6, Room - 6, CX + HalfW + 6, Room + 4, Solid(Shade(Pal::WallTop, 0.7)));
    P.Rect(CX - HalfW + 6, Top + 26, CX + HalfW - 6, Room - 6, Solid(Mix(Rgb(30, 30, 50), Rgb(255, 226, 140), Lit)));
    for (int N = 0; N < 4; ++N)
        P.Rect(CX - HalfW + 6 + N * 28, Top + 26, CX - HalfW + 10 + N * 28, Room - 6, Solid(Shade(Pal::WallFront, 0.8)));
    P.Polygon({{CX - HalfW - 4, Top + 28}, {CX + HalfW + 4, Top + 28}, {CX, Top - 6}},
              Linear(CX - HalfW, 0, Shade(Pal::Brick, 1.1), CX + HalfW, 0, Shade(Pal::Brick, 0.6)));
    P.Line(CX, Top - 6, CX, Top - 26, 3, Solid(Shade(Pal::Gold, 0.8)));
    P.Ellipse(CX, Top - 28, 4, 4, Solid(Pal::Gold));
}

void Hills(TPainter& P, double Y, TRgba C, int Seed)
{
    // Amplitude 10..24, frequency 0.008..0.018 and phase 0..6 are all fixed by the seed.
    const double A = 10 + Noise(1, 1, Seed) * 14, F = 0.008 + Noise(2, 1, Seed) * 0.01, Ph = Noise(3, 1, Seed) * 6;
    // A point is inside when it lies below the curve: a main sine plus a second one at 2.7 times
    // the frequency and 0.4 times the amplitude.
    P.Shape(0, Y - A - 2, P.Width(), P.Height(),
            [=](double X, double YY) { return YY > Y + A * std::sin(X * F + Ph) + A * 0.4 * std::sin(X * F * 2.7); },
            Solid(C));
}

void Town(TPainter& P, double X0, double X1, double Y, bool Lit, int Seed)
{
    int N = 0;
    // Only the start of each house is checked against X1, so the last house may extend past it. N
    // numbers the houses, so each house gets its own Noise values.
    for (double X = X0; X < X1; ++N) {
        // Width 26..48 and height 20..42. The wall reaches 4 pixels below the ground line, and the
        // roof is 14 high with a 4-pixel overhang.
        const double W = 26 + Noise(N, 1, Seed) * 22, H = 20 + Noise(N, 2, Seed) * 22;
        const TRgba Wall = Lit ? Rgb(150, 110, 90) : Rgb(34, 32, 50);
        const TRgba Roof = Lit ? Rgb(170, 70, 60) : Rgb(26, 22, 38);
        P.Rect(X, Y - H, X + W, Y + 4, Solid(Wall));
        P.Polygon({{X - 4, Y - H}, {X + W + 4, Y - H}, {X + W / 2, Y - H - 14}}, Solid(Roof));
        const TRgba Window = Lit ? Rgb(255, 220, 120) : Rgb(18, 18, 30);
        P.Rect(X + W / 2 - 4, Y - H + 8, X + W / 2 + 4, Y - H + 16, Solid(Window));
        // Gap to the next house is 6..16 pixels.
        X += W + 6 + Noise(N, 3, Seed) * 10;
    }
}
