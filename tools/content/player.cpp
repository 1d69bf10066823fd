/*
 * Draws the player sprite for one of four facings from a TPose. TFigure wraps the painter and maps
 * each design coordinate through a squash about the feet at (18, 45) and a lift, so every body
 * part is written in plain 36 x 48 coordinates. Each facing paints its parts back to front, since
 * later shapes cover earlier ones. Left is drawn as Right and then mirrored.
 */
#include "tools/content/player.h"

#include "tools/content/palette.h"

namespace {

constexpr TRgba Skin = Rgb(252, 208, 170);
constexpr TRgba Hair = Rgb(122, 66, 34);
constexpr TRgba Tunic = Rgb(36, 150, 172);
constexpr TRgba Belt = Rgb(236, 184, 60);
constexpr TRgba Pants = Rgb(52, 62, 112);
constexpr TRgba Shoe = Rgb(84, 50, 34);
constexpr TRgba Pack = Rgb(176, 112, 58);
constexpr TRgba Eye = Rgb(30, 24, 40);
// The rim thickness added around outlined ovals, boxes and limbs.
constexpr double Line = 1.1;

// Drawing with the body's squash and lift applied about the feet.
struct TFigure {
    // Held by reference, so the painter must outlive the figure.
    TPainter& C;
    // SX and SY come from Squash: e.g. Squash 1 gives SX 1.16 and SY 0.78. Lift raises every
    // point.
    double SX, SY, Lift;

    // X scales about x = 18; Y scales about y = 45 and then subtracts Lift; e.g. with SY 0.78 and
    // no lift, y 6 maps to 45 - 39 * 0.78 = 14.58.
    double X(double V) const { return 18 + (V - 18) * SX; }
    double Y(double V) const { return 45 + (V - 45) * SY - Lift; }

    // With Edge, an outline-coloured oval Line pixels larger is drawn first and the fill covers
    // all of it but the rim; radii scale with the squash, the rim does not.
    void Oval(double CX, double CY, double RX, double RY, TRgba Col, bool Edge = true)
    {
        if (Edge)
            C.Ellipse(X(CX), Y(CY), RX * SX + Line, RY * SY + Line, Solid(Pal::Outline));
        C.Ellipse(X(CX), Y(CY), RX * SX, RY * SY, Solid(Col));
    }
    // Corners are mapped but the radius R is not scaled.
    void Box(double X0, double Y0, double X1, double Y1, double R, const TPaint& P, bool Edge = true)
    {
        if (Edge)
            C.RoundRect(X(X0) - Line, Y(Y0) - Line, X(X1) + Line, Y(Y1) + Line, R + Line, Solid(Pal::Outline));
        C.RoundRect(X(X0), Y(Y0), X(X1), Y(Y1), R, P);
    }
    void Limb(double X0, double Y0, double X1, double Y1, double W, TRgba Col)
    {
        C.Line(X(X0), Y(Y0), X(X1), Y(Y1), W + 2 * Line, Solid(Pal::Outline));
        C.Line(X(X0), Y(Y0), X(X1), Y(Y1), W, Solid(Col));
    }
    // A vertical gradient from a lightened colour (1.12) at Y0 to a darkened one (0.82) at Y1,
    // both rows mapped through Y so it follows the squash and lift.
    TPaint Shaded(TRgba Col, double Y0, double Y1) const
    {
        return Linear(0, Y(Y0), Shade(Col, 1.12), 0, Y(Y1), Shade(Col, 0.82));
    }
};

void Legs(TFigure& F, const TPose& P, bool Side)
{
    // Side view: the legs splay by 3 * Step at the hip and 1.4 times that at the foot, the far leg
    // first and the nearer one lighter.
    if (Side) {
        double A = 3.0 * P.Step;
        F.Limb(18 - A, 37, 18 - A * 1.4, 43, 4.2, Pants);
        F.Oval(18 - A * 1.4 + 1, 44, 3.2, 1.9, Shoe);
        F.Limb(18 + A, 37, 18 + A * 1.4, 43, 4.2, Shade(Pants, 1.15));
        F.Oval(18 + A * 1.4 + 1, 44, 3.2, 1.9, Shade(Shoe, 1.2));
        return;
    }
    // Front and back views: Step -1 raises the foot of the leg at x 15 by 1.5 pixels, Step 1 that
    // at x 21, Step 0 neither.
    double L = P.Step < 0 ? 1.5 : 0, R = P.Step > 0 ? 1.5 : 0;
    F.Limb(15, 36, 15, 43 - L, 4.2, Pants);
    F.Limb(21, 36, 21, 43 - R, 4.2, Pants);
    F.Oval(14.8, 44 - L, 2.9, 1.9, Shoe);
    F.Oval(21.2, 44 - R, 2.9, 1.9, Shoe);
}

void Torso(TFigure& F, double X0, double X1, double Dy)
{
    // Dy lowers only the top of the torso; the belt, without an outline, stays at fixed rows
    // 33.5..35.5.
    F.Box(X0, 25 + Dy, X1, 38, 4, F.Shaded(Tunic, 25, 38));
    F.C.Rect(F.X(X0 + 0.5), F.Y(33.5), F.X(X1 - 0.5), F.Y(35.5), Solid(Belt));
}

// DX and DY shift the whole head; features are drawn after the hair so they sit on top, and Sleepy
// swaps the eye ovals for short lines.
void HeadFront(TFigure& F, const TPose& P, double DX, double DY)
{
    F.Oval(18 + DX, 16 + DY, 11, 10, Skin);
    F.C.Ellipse(F.X(18 + DX), F.Y(11 + DY), 11.2 * F.SX, 6.8 * F.SY, Solid(Hair));
    // Four hair ovals along the forehead over the face oval.
    for (double X : {10.5, 15.0, 20.0, 25.0})
        F.C.Ellipse(F.X(X + DX), F.Y(13.5 + DY), 3 * F.SX, 3.4 * F.SY, Solid(Hair));
    F.C.Ellipse(F.X(14 + DX), F.Y(8 + DY), 3 * F.SX, 1.4 * F.SY, Solid(Shade(Hair, 1.35)));
    if (P.Sleepy) {
        F.C.Line(F.X(12.5 + DX), F.Y(19 + DY), F.X(16 + DX), F.Y(19 + DY), 1.1, Solid(Eye));
        F.C.Line(F.X(20 + DX), F.Y(19 + DY), F.X(23.5 + DX), F.Y(19 + DY), 1.1, Solid(Eye));
    } else {
        for (double X : {14.0, 22.0}) {
            F.C.Ellipse(F.X(X + DX), F.Y(18.5 + DY), 1.6 * F.SX, 2.3 * F.SY, Solid(Eye));
            // The highlights keep a radius of 0.6 whatever the squash.
            F.C.Ellipse(F.X(X + DX - 0.5), F.Y(17.6 + DY), 0.6, 0.6, Solid(Rgb(255, 255, 255)));
        }
    }
    F.C.Ellipse(F.X(11.5 + DX), F.Y(21.5 + DY), 1.8, 1.1, Solid(Rgb(250, 160, 150)));
    F.C.Ellipse(F.X(24.5 + DX), F.Y(21.5 + DY), 1.8, 1.1, Solid(Rgb(250, 160, 150)));
    F.C.Line(F.X(16.8 + DX), F.Y(22.8 + DY), F.X(19.2 + DX), F.Y(22.8 + DY), 0.9, Solid(Rgb(150, 70, 60)));
}

void HeadBack(TFigure& F, double DY)
{
    // From behind, the head oval is all hair, with a small skin patch at its lower edge.
    F.Oval(18, 16 + DY, 11, 10, Hair);
    F.C.Ellipse(F.X(14), F.Y(10 + DY), 3.5 * F.SX, 2 * F.SY, Solid(Shade(Hair, 1.35)));
    F.C.Ellipse(F.X(18), F.Y(24.5 + DY), 4 * F.SX, 1.5 * F.SY, Solid(Skin));
}

void HeadSide(TFigure& F, const TPose& P, double DX)
{
    // The side head takes only a horizontal shift; it has no DY.
    F.Oval(18 + DX, 16, 10.5, 10, Skin);
    F.C.Ellipse(F.X(28.5 + DX), F.Y(19), 1.6, 1.3, Solid(Skin));
    F.C.Ellipse(F.X(15 + DX), F.Y(13), 9.5 * F.SX, 8.5 * F.SY, Solid(Hair));
    F.C.Ellipse(F.X(20 + DX), F.Y(9.5), 8.5 * F.SX, 4.5 * F.SY, Solid(Hair));
    F.C.Ellipse(F.X(16 + DX), F.Y(8), 3 * F.SX, 1.3 * F.SY, Solid(Shade(Hair, 1.35)));
    if (P.Sleepy)
        F.C.Line(F.X(22.5 + DX), F.Y(18.5), F.X(26 + DX), F.Y(18.5), 1.1, Solid(Eye));
    else {
        F.C.Ellipse(F.X(24.5 + DX), F.Y(18), 1.5 * F.SX, 2.3 * F.SY, Solid(Eye));
        F.C.Ellipse(F.X(24.1 + DX), F.Y(17.1), 0.6, 0.6, Solid(Rgb(255, 255, 255)));
    }
    F.C.Ellipse(F.X(22.5 + DX), F.Y(22), 1.8, 1.1, Solid(Rgb(250, 160, 150)));
}

void DrawFront(TFigure& F, const TPose& P)
{
    Legs(F, P, false);
    // Pushing lowers the torso top and the head by one pixel.
    double Dy = P.Arms == TArms::Push ? 1 : 0;
    Torso(F, 11, 25, Dy);
    // Arms come after the torso so they overlap it; Up and Cheer share one case, Cheer spreading
    // the hands 3 pixels further out.
    switch (P.Arms) {
    case TArms::Side:
        F.Limb(10.5, 28, 9.5, 34, 3.4, Tunic);
        F.Limb(25.5, 28, 26.5, 34, 3.4, Tunic);
        F.Oval(9.5, 35.5, 2.2, 2.2, Skin);
        F.Oval(26.5, 35.5, 2.2, 2.2, Skin);
        break;
    case TArms::Push:
        F.Limb(11, 29, 13, 37, 3.4, Tunic);
        F.Limb(25, 29, 23, 37, 3.4, Tunic);
        F.Oval(13.5, 39, 2.5, 2.3, Skin);
        F.Oval(22.5, 39, 2.5, 2.3, Skin);
        break;
    case TArms::Up:
    case TArms::Cheer: {
        double W = P.Arms == TArms::Cheer ? 3 : 0;
        F.Limb(11, 28, 6 - W, 17, 3.4, Tunic);
        F.Limb(25, 28, 30 + W, 17, 3.4, Tunic);
        F.Oval(5.5 - W, 15, 2.4, 2.4, Skin);
        F.Oval(30.5 + W, 15, 2.4, 2.4, Skin);
        break;
    }
    }
    // The head comes last so it covers the tops of the arms.
    HeadFront(F, P, 0, Dy);
}

void DrawBack(TFigure& F, const TPose& P)
{
    Legs(F, P, false);
    Torso(F, 11, 25, 0);
    // The pack is painted over the torso's back, with a darker strap across it.
    F.Box(12.5, 26, 23.5, 35, 2.5, F.Shaded(Pack, 26, 35));
    F.C.Rect(F.X(14), F.Y(29), F.X(22), F.Y(30), Solid(Shade(Pack, 0.6)));
    switch (P.Arms) {
    case TArms::Side:
        F.Limb(10.5, 28, 9.5, 34, 3.4, Tunic);
        F.Limb(25.5, 28, 26.5, 34, 3.4, Tunic);
        F.Oval(9.5, 35.5, 2.2, 2.2, Skin);
        F.Oval(26.5, 35.5, 2.2, 2.2, Skin);
        HeadBack(F, 0);
        break;
    case TArms::Push:
        // When pushing, the head is drawn first, one pixel higher, so the raised arms cover it;
        // the other cases draw the head after the arms.
        HeadBack(F, -1);
        F.Limb(11, 27, 12, 12, 3.4, Tunic);
        F.Limb(25, 27, 24, 12, 3.4, Tunic);
        F.Oval(12, 10, 2.5, 2.3, Skin);
        F.Oval(24, 10, 2.5, 2.3, Skin);
        break;
    case TArms::Up:
    case TArms::Cheer:
        HeadBack(F, 0);
        F.Limb(11, 28, 6, 17, 3.4, Tunic);
        F.Limb(25, 28, 30, 17, 3.4, Tunic);
        F.Oval(5.5, 15, 2.4, 2.4, Skin);
        F.Oval(30.5, 15, 2.4, 2.4, Skin);
        break;
    }
}

void DrawSide(TFigure& F, const TPose& P)
{
    // Pushing leans the pack, torso, head and arm 2 pixels forward; the legs stay put.
    double Lean = P.Arms == TArms::Push ? 2 : 0;
    // The far arm for Up and Cheer is drawn first, before even the legs, and darkened so it reads
    // as behind the body.
    if (P.Arms == TArms::Up || P.Arms == TArms::Cheer)
        F.Limb(15, 28, 11, 16, 3.2, Shade(Tunic, 0.8));
    Legs(F, P, true);
    F.Box(8.5 + Lean, 26, 14 + Lean, 36, 2.5, F.Shaded(Pack, 26, 36));
    Torso(F, 12.5 + Lean, 24 + Lean, 0);
    HeadSide(F, P, Lean);
    switch (P.Arms) {
    case TArms::Side:
        // The near arm swings with Step by 1.5 pixels.
        F.Limb(18 + Lean, 28, 19 + Lean + P.Step * 1.5, 34, 3.4, Tunic);
        F.Oval(19.5 + Lean + P.Step * 1.5, 35.5, 2.2, 2.2, Skin);
        break;
    case TArms::Push:
        F.Limb(19 + Lean, 29, 30, 30, 3.4, Tunic);
        F.Oval(31.5, 30, 2.3, 2.6, Skin);
        break;
    case TArms::Up:
    case TArms::Cheer:
        F.Limb(19, 28, 24, 16, 3.4, Tunic);
        F.Oval(24.5, 14.5, 2.4, 2.4, Skin);
        break;
    }
}

TImage MirrorX(const TImage& I)
{
    // Every pixel goes to W - 1 - X on its row; e.g. in a 36-wide sprite X 0 lands at 35.
    TImage O(I.W, I.H);
    for (int Y = 0; Y < I.H; ++Y)
        for (int X = 0; X < I.W; ++X)
            O.At(I.W - 1 - X, Y) = I.At(X, Y);
    return O;
}

} // namespace

TImage PlayerSprite(const TPose& P)
{
    TPainter C(36, 48);
    // Squash 0..1 gives SX 1..1.16 and SY 1..0.78.
    TFigure F{C, 1 + 0.16 * P.Squash, 1 - 0.22 * P.Squash, P.Lift};
    switch (P.Face) {
    case TFace::Down:
        DrawFront(F, P);
        break;
    case TFace::Up:
        DrawBack(F, P);
        break;
    case TFace::Right:
    case TFace::Left:
        DrawSide(F, P);
        break;
    }
    TImage Img = C.Resolve();
    // Left reuses the Right drawing, mirrored.
    return P.Face == TFace::Left ? MirrorX(Img) : Img;
}
