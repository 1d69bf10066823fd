/*
 * Draws the 36 x 48 cell pictures with a TPainter and gathers them into the board parts sheet.
 * Small private drawers (brick courses, a raised box, wall blocks, pieces, the bomb) all paint
 * into one painter in call order, so later calls cover earlier ones. BoardPart chooses a
 * combination of them for each cell code, and most codes lay DrawFloor first. BoardPartsSheet
 * calls BoardPart for codes 0..47 and places each one by its code. PushedObject reuses the piece
 * and bomb drawers without the floor. Shading comes from base palette colours through Shade, and
 * texture comes from Noise with fixed seeds.
 */
#include "tools/content/board_parts.h"

#include <cmath>

#include "tools/content/palette.h"

namespace {

// Stone bricks over a rectangle, rows Rh high, bricks Bw wide, staggered.
void Bricks(TPainter& C, double X0, double Y0, double X1, double Y1, int Rh, int Bw, TRgba Face, TRgba Mortar,
            int Seed)
{
    // The mortar colour fills the whole rectangle first. Each brick is then inset by half a pixel
    // on every side, so a one-pixel mortar line shows between neighbours.
    C.Rect(X0, Y0, X1, Y1, Solid(Mortar));
    int Row = 0;
    for (double Y = Y0; Y < Y1; Y += Rh, ++Row) {
        // Odd rows start half a brick further left, which gives the stagger. With Bw 18 the second
        // row starts at X0 - 9, and the max below clips that first brick to X0.
        double Off = (Row % 2) ? Bw / 2.0 : 0;
        for (double X = X0 - Off; X < X1; X += Bw) {
            double BX0 = std::max(X, X0) + 0.5, BX1 = std::min(X + Bw, X1) - 0.5;
            double BY0 = Y + 0.5, BY1 = std::min(Y + Rh, Y1) - 0.5;
            // A brick clipped at the right edge to less than a pixel of width collapses and is
            // skipped.
            if (BX1 <= BX0)
                continue;
            // The +100 keeps the Noise arguments positive for the half brick that starts left of
            // X0. Each brick's Face is then scaled by 0.9 + 0.2 * N.
            double N = Noise(int(X + 100), int(Y + 100), Seed);
            TRgba F = Shade(Face, 0.9 + 0.2 * N);
            // Each brick gets a vertical gradient from 8% lighter to 8% darker, then a one-pixel
            // highlight along its top edge.
            C.Rect(BX0, BY0, BX1, BY1, Linear(0, BY0, Shade(F, 1.08), 0, BY1, Shade(F, 0.92)));
            C.Rect(BX0, BY0, BX1, BY0 + 1, Solid(Shade(F, 1.18)));
        }
    }
}

// Fixed crack lines in part coordinates. They run over the top face and also into the front face,
// since points at y 38..46 lie in rows 36..47.
void Cracks(TPainter& C, TRgba Col)
{
    C.Polyline({{9, 3}, {13, 9}, {11, 15}, {16, 21}, {14, 27}}, 1.3, Solid(Col));
    C.Polyline({{13, 9}, {19, 11}}, 1.1, Solid(Col));
    C.Polyline({{27, 6}, {24, 14}, {28, 20}, {25, 30}}, 1.3, Solid(Col));
    C.Polyline({{24, 14}, {20, 16}}, 1.1, Solid(Col));
    C.Polyline({{6, 38}, {10, 42}, {8, 46}}, 1.1, Solid(Col));
    C.Polyline({{27, 37}, {30, 41}}, 1.1, Solid(Col));
}

// A wall block filling the whole part: top face rows 0..35, front face rows 36..47.
void WallBlock(TPainter& C, TRgba Top, TRgba Front, int Seed)
{
    // Both faces use 12-pixel courses of 18-pixel bricks, so the top face holds three courses and
    // the front face one. The mortar is 60% of each face colour. The front uses Seed + 1, so its
    // bricks are shaded apart from the top's.
    Bricks(C, 0, 0, 36, 36, 12, 18, Top, Shade(Top, 0.6), Seed);
    Bricks(C, 0, 36, 36, 48, 12, 18, Front, Shade(Front, 0.6), Seed + 1);
    // A bright line just above row 36 marks the front edge of the top face. A dark last row sets
    // the block off from the cell below.
    C.Rect(0, 35, 36, 36.5, Solid(Shade(Top, 1.35)));
    C.Rect(0, 47, 36, 48, Solid(Shade(Front, 0.45)));
}

// A raised box standing on the floor: top face and front face.
struct TBox {
    // Columns 2..34. The top face runs from row 5 to Edge 33, and the front face from Edge down to
    // Bottom 46. Every caller here uses these defaults unchanged.
    double X0 = 2, X1 = 34, Top = 5, Edge = 33, Bottom = 46;
};

// Paints back to front: floor shadow, an outline one pixel larger than the box, front face, top
// face, then a highlight on the edge between the faces. The front starts 2 rows above Edge, so its
// rounded upper corners are hidden under the top face drawn after it.
void BoxShape(TPainter& C, const TBox& B, TRgba TopCol, TRgba FrontCol)
{
    C.Ellipse(18, B.Bottom - 0.5, 18, 3, Solid(Pal::Shadow));
    C.RoundRect(B.X0 - 1, B.Top - 1, B.X1 + 1, B.Bottom + 1, 3, Solid(Pal::Outline));
    C.RoundRect(B.X0, B.Edge - 2, B.X1, B.Bottom, 2, Linear(0, B.Edge, FrontCol, 0, B.Bottom, Shade(FrontCol, 0.75)));
    C.RoundRect(B.X0, B.Top, B.X1, B.Edge, 2, Linear(0, B.Top, Shade(TopCol, 1.1), 0, B.Edge, Shade(TopCol, 0.92)));
    C.Rect(B.X0 + 1, B.Edge - 0.5, B.X1 - 1, B.Edge + 0.5, Solid(Shade(TopCol, 1.3)));
}

// A wooden box with plank seams across the top face. A lighter frame and a diagonal brace are
// drawn over those seams, and three dark seams mark the front face at x 10, 18 and 26.
void Crate(TPainter& C)
{
    TBox B;
    BoxShape(C, B, Pal::Wood, Shade(Pal::Wood, 0.72));
    for (double Y : {13.0, 21.0, 29.0})
        C.Rect(B.X0 + 3, Y, B.X1 - 3, Y + 0.8, Solid(Shade(Pal::Wood, 0.7)));
    // frame and brace
    auto Dark = Solid(Shade(Pal::Wood, 0.55));
    auto Lite = Solid(Shade(Pal::Wood, 1.15));
    C.Rect(B.X0 + 1, B.Top + 1, B.X1 - 1, B.Top + 4, Lite);
    C.Rect(B.X0 + 1, B.Edge - 4, B.X1 - 1, B.Edge - 1, Lite);
    C.Rect(B.X0 + 1, B.Top + 1, B.X0 + 4, B.Edge - 1, Lite);
    C.Rect(B.X1 - 4, B.Top + 1, B.X1 - 1, B.Edge - 1, Lite);
    C.Line(B.X0 + 4, B.Edge - 4, B.X1 - 4, B.Top + 4, 3, Lite);
    // The thin dark line sits half a pixel off the wide light brace, which shades the brace's
    // lower edge.
    C.Line(B.X0 + 4, B.Edge - 4.5, B.X1 - 4.5, B.Top + 4, 0.8, Dark);
    for (double X : {10.0, 18.0, 26.0})
        C.Rect(X, B.Edge + 1, X + 0.8, B.Bottom - 1, Dark);
}

// Drawn over a Crate for code 34. It adds two full-height side straps, a band across the top face
// and a band across the front face. It also adds eight rivets, four down each strap, each a dark
// dot with a small light spot up and to the left.
void SteelBands(TPainter& C)
{
    TBox B;
    auto Steel = Linear(0, B.Top, Shade(Pal::Steel, 1.2), 0, B.Bottom, Shade(Pal::Steel, 0.7));
    C.Rect(B.X0, B.Top, B.X0 + 5, B.Bottom, Steel);
    C.Rect(B.X1 - 5, B.Top, B.X1, B.Bottom, Steel);
    C.Rect(B.X0, B.Top + 11, B.X1, B.Top + 16, Steel);
    C.Rect(B.X0, B.Edge + 3, B.X1, B.Edge + 7, Steel);
    for (double X : {B.X0 + 2.5, B.X1 - 2.5})
        for (double Y : {B.Top + 3.0, B.Top + 13.5, B.Edge - 3.0, B.Edge + 5.0}) {
            C.Ellipse(X, Y, 1.4, 1.4, Solid(Shade(Pal::Steel, 0.45)));
            C.Ellipse(X - 0.4, Y - 0.4, 0.7, 0.7, Solid(Rgb(240, 240, 245)));
        }
}

// A pale disc of radius R + 1.2, with a dark bomb of radius 0.62 R set slightly lower, a fuse to
// the upper right and an orange spark at its end. For R 7 the disc has radius 8.2 and the bomb
// 4.34.
void BombEmblem(TPainter& C, double X, double Y, double R)
{
    C.Ellipse(X, Y, R + 1.2, R + 1.2, Solid(Rgb(235, 225, 200)));
    C.Ellipse(X, Y + 0.8, R * 0.62, R * 0.62, Solid(Rgb(25, 25, 30)));
    C.Line(X + R * 0.3, Y - R * 0.3, X + R * 0.7, Y - R * 0.75, 1.2, Solid(Rgb(25, 25, 30)));
    C.Ellipse(X + R * 0.8, Y - R * 0.85, 1.2, 1.2, Solid(Rgb(255, 170, 30)));
}

// A raised box in Col with 14 speckles placed by Noise on the top face, kept 3 pixels inside its
// sides. The bomb emblem sits at (18, 19), the middle of the top face between rows 5 and 33. Seed
// picks the speckle layout, and the two rock codes pass different seeds.
void RockBlock(TPainter& C, TRgba Col, int Seed)
{
    TBox B;
    BoxShape(C, B, Col, Shade(Col, 0.7));
    for (int I = 0; I < 14; ++I) {
        double X = B.X0 + 3 + Noise(I, 1, Seed) * (B.X1 - B.X0 - 6);
        double Y = B.Top + 3 + Noise(I, 2, Seed) * (B.Edge - B.Top - 6);
        C.Ellipse(X, Y, 1.6, 1.1, Solid(Shade(Col, 0.8 + 0.4 * Noise(I, 3, Seed))));
    }
    BombEmblem(C, 18, 19, 7);
}

// Ground shadow under standing objects, centred at x 18 on row 43 near the bottom of the ground
// square, with horizontal radius RX.
void Shadow(TPainter& C, double RX)
{
    C.Ellipse(18, 43, RX, 3.2, Solid(Pal::Shadow));
}

// Fills P in the outline colour and strokes its edges 2.4 wide, so the outline spreads past P. It
// then fills a copy of P pulled 1.2 pixels toward its centre with Fill, which leaves the outline
// as a border.
void Outlined(TPainter& C, const std::vector<TPt>& P, const TPaint& Fill)
{
    C.Polyline(P, 2.4, Solid(Pal::Outline));
    // The polyline does not join its last point back to its first, so this stroke closes the
    // outline.
    C.Polyline({P.back(), P.front()}, 2.4, Solid(Pal::Outline));
    C.Polygon(P, Solid(Pal::Outline));
    std::vector<TPt> In;
    double CX = 0, CY = 0;
    for (const TPt& Q : P) {
        // The centre is the plain mean of the vertices. For the pyramid's three points it is (18,
        // 31.67).
        CX += Q.X / P.size();
        CY += Q.Y / P.size();
    }
    for (const TPt& Q : P) {
        double DX = CX - Q.X, DY = CY - Q.Y, L = std::hypot(DX, DY);
        // Each vertex moves 1.2 pixels straight toward the centre, so the inset is measured along
        // that line, not perpendicular to the edges.
        In.push_back({Q.X + DX / L * 1.2, Q.Y + DY / L * 1.2});
    }
    C.Polygon(In, Fill);
}

// Kinds 0..3 are the ball, cube, pyramid and star, and any other value is the gem. Kind k uses the
// colour Pal::Piece[k]. The board codes 28..32 arrive here as kinds 0..4.
void PieceObject(TPainter& C, int Kind)
{
    switch (Kind) {
    case 0: { // red ball
        Shadow(C, 11);
        C.Ellipse(18, 30, 12.5, 12.5, Solid(Pal::Outline));
        C.Ellipse(18, 30, 11.3, 11.3, Radial(14, 25, 17, Shade(Pal::Piece[0], 1.35), Shade(Pal::Piece[0], 0.55)));
        C.Ellipse(13.5, 24.5, 3.2, 2.2, Solid(Rgb(255, 235, 235)));
        break;
    }
    case 1: { // blue cube
        Shadow(C, 12);
        TRgba B = Pal::Piece[1];
        // The outline hexagon covers the whole cube. The bright top face, the dark right face and
        // the front square are laid inside it, leaving about a pixel of border.
        C.Polygon({{5, 21}, {11, 14}, {31, 14}, {31, 41}, {25, 45}, {5, 45}}, Solid(Pal::Outline));
        C.Polygon({{6.2, 21.5}, {11.5, 15.2}, {29.8, 15.2}, {24.5, 21.5}}, Solid(Shade(B, 1.35)));
        C.Polygon({{24.5, 21.5}, {29.8, 15.2}, {29.8, 40.5}, {24.5, 43.8}}, Solid(Shade(B, 0.6)));
        C.Rect(6.2, 21.5, 24.5, 43.8, Linear(6, 21, Shade(B, 1.05), 24, 44, Shade(B, 0.85)));
        C.Rect(8.5, 24, 22, 25, Solid(Shade(B, 1.4)));
        C.Rect(8.5, 24, 9.5, 40, Solid(Shade(B, 1.3)));
        break;
    }
    case 2: { // green pyramid
        Shadow(C, 13);
        TRgba G = Pal::Piece[2];
        Outlined(C, {{18, 7}, {32, 44}, {4, 44}}, Solid(G));
        C.Polygon({{18, 8.5}, {18, 42.8}, {5.8, 42.8}}, Linear(10, 10, Shade(G, 1.35), 10, 43, Shade(G, 1.0)));
        C.Polygon({{18, 8.5}, {30.2, 42.8}, {18, 42.8}}, Linear(24, 10, Shade(G, 0.8), 24, 43, Shade(G, 0.55)));
        C.Line(18, 9, 18, 42.5, 0.8, Solid(Shade(G, 1.5)));
        break;
    }
    case 3: { // yellow star
        Shadow(C, 12);
        TRgba Y = Pal::Piece[3];
        std::vector<TPt> Outer, Inner;
        // The ten points alternate between tip radius 16.5 and notch radius 7.2. They start
        // straight up at -pi/2 and step 36 degrees. The inner fill uses radii 14.6 and 6.0 and
        // sits 0.3 lower.
        for (int I = 0; I < 10; ++I) {
            double A = -M_PI / 2 + I * M_PI / 5, R = (I % 2) ? 7.2 : 16.5;
            Outer.push_back({18 + R * std::cos(A), 28 + R * std::sin(A)});
            double R2 = (I % 2) ? 6.0 : 14.6;
            Inner.push_back({18 + R2 * std::cos(A), 28.3 + R2 * std::sin(A)});
        }
        C.Polygon(Outer, Solid(Pal::Outline));
        C.Polyline(Outer, 1.6, Solid(Pal::Outline));
        C.Polygon(Inner, Radial(15, 23, 16, Shade(Y, 1.3), Shade(Y, 0.7)));
        // Even indexes are the tips, so these five lines run from the centre out to each tip.
        for (int I = 0; I < 10; I += 2)
            C.Line(18, 28, Inner[I].X, Inner[I].Y, 0.8, Solid(Shade(Y, 1.45)));
        break;
    }
    default: { // purple gem
        Shadow(C, 11);
        TRgba P = Pal::Piece[4];
        Outlined(C, {{18, 7}, {31, 24}, {18, 45}, {5, 24}}, Solid(P));
        // Four facets split the rhombus near its widest row, y 24. The upper-left facets are
        // lighter and the lower-right ones darker.
        C.Polygon({{18, 8.6}, {29.5, 23.8}, {18, 23.8}}, Solid(Shade(P, 1.1)));
        C.Polygon({{18, 8.6}, {18, 23.8}, {6.5, 23.8}}, Solid(Shade(P, 1.45)));
        C.Polygon({{6.5, 24.2}, {18, 24.2}, {18, 43.2}}, Solid(Shade(P, 0.85)));
        C.Polygon({{18, 24.2}, {29.5, 24.2}, {18, 43.2}}, Solid(Shade(P, 0.55)));
        C.Ellipse(13, 17, 1.8, 2.6, Solid(Rgb(250, 235, 255)));
        break;
    }
    }
}

// A round bomb with a highlight and a cap on top. A fuse curves up to the right, ending in a spark
// centred at (27, 8).
void BombObject(TPainter& C)
{
    Shadow(C, 11);
    C.Ellipse(18, 31, 12.3, 12.3, Solid(Pal::Outline));
    C.Ellipse(18, 31, 11.2, 11.2, Radial(14, 26, 16, Rgb(110, 110, 125), Rgb(20, 20, 26)));
    C.Ellipse(13.5, 26, 2.6, 1.8, Solid(Rgb(200, 200, 215)));
    C.RoundRect(14.5, 16.5, 21.5, 21.5, 1, Solid(Pal::Outline));
    C.Rect(15.5, 17.5, 20.5, 20.5, Solid(Rgb(150, 140, 120)));
    C.Polyline({{18, 17}, {19, 12}, {23, 9}, {26, 9}}, 1.6, Solid(Rgb(120, 90, 50)));
    std::vector<TPt> Spark;
    for (int I = 0; I < 8; ++I) {
        // Points at even indexes lie at radius 4.5 and odd ones at 1.6, every 45 degrees, which
        // gives a spark with four long arms.
        double A = I * M_PI / 4, R = (I % 2) ? 1.6 : 4.5;
        Spark.push_back({27 + R * std::cos(A), 8 + R * std::sin(A)});
    }
    C.Polygon(Spark, Solid(Rgb(255, 200, 40)));
    C.Ellipse(27, 8, 1.5, 1.5, Solid(Rgb(255, 255, 220)));
}

// A pit in the ground square: a darker floor rim, and a wall gradient from brown to near black
// over rows 16..26. Inside are a black radial bottom and a light lip along the front edge.
void HolePit(TPainter& C)
{
    C.RoundRect(3, 15, 33, 45, 4, Solid(Shade(Pal::Floor, 0.55)));
    C.RoundRect(4, 16, 32, 44, 3, Linear(0, 16, Rgb(70, 52, 38), 0, 26, Rgb(12, 9, 10)));
    C.RoundRect(6, 23, 30, 43, 3, Radial(18, 36, 14, Rgb(0, 0, 0), Rgb(14, 10, 12)));
    C.Rect(4, 43.5, 32, 45, Solid(Shade(Pal::Floor, 1.15)));
}

} // namespace

// Fills only the ground square, rows 12..47, leaving the top 12 rows to what rises from the cell
// above. Pixels whose Noise (seed 7) is above 0.86 are darkened and those below 0.08 are
// lightened. Lit top and left edges and dark right and bottom edges then bevel the square.
void DrawFloor(TPainter& C)
{
    C.Rect(0, 12, 36, 48, Solid(Pal::Floor));
    for (int Y = 12; Y < 48; ++Y)
        for (int X = 0; X < 36; ++X) {
            double N = Noise(X, Y, 7);
            if (N > 0.86)
                C.Rect(X, Y, X + 1, Y + 1, Solid(Shade(Pal::Floor, 0.9)));
            else if (N < 0.08)
                C.Rect(X, Y, X + 1, Y + 1, Solid(Shade(Pal::Floor, 1.06)));
        }
    C.Rect(0, 12, 36, 13, Solid(Shade(Pal::Floor, 1.12)));
    C.Rect(0, 12, 1, 48, Solid(Shade(Pal::Floor, 1.08)));
    C.Rect(35, 12, 36, 48, Solid(Shade(Pal::Floor, 0.78)));
    C.Rect(0, 47, 36, 48, Solid(Shade(Pal::Floor, 0.72)));
}

// Open blends the well from dark to glowing through Mix. Below 1, bars and a crossbar are drawn
// sliding apart by Open * 11 pixels, clipped to the well so they disappear into its sides. At
// exactly 0 a padlock is added. At 1 the bars are skipped and two white down arrows and three
// sparks are drawn instead.
void DrawExitPad(TPainter& C, double Open)
{
    C.RoundRect(3, 14, 33, 46, 5, Solid(Pal::Outline));
    C.RoundRect(4, 15, 32, 45, 4, Linear(0, 15, Rgb(190, 188, 196), 0, 45, Rgb(110, 108, 122)));
    TRgba Dark = Rgb(20, 24, 40), Glow = Rgb(160, 255, 235);
    TRgba Mid = Mix(Dark, Rgb(40, 200, 190), Open);
    C.RoundRect(8, 19, 28, 41, 3, Radial(18, 30, 13, Mix(Dark, Glow, Open), Mid));
    // stairs going down into the light
    for (int I = 0; I < 3; ++I)
        C.Rect(9, 22 + 6 * I, 27, 23 + 6 * I, Solid(Mix(Rgb(50, 56, 80), Rgb(230, 255, 250), Open * (1 - I * 0.2))));
    if (Open < 1.0) {
        double Slide = Open * 11;
        TRgba Bar = Rgb(150, 150, 160);
        C.Clip(8, 19, 28, 41);
        for (double X : {11.0, 15.0, 21.0, 25.0}) {
            // Bars left of x 18 slide left and the rest slide right. At Open 0.5 the bar at 11
            // moves to 5.5, spanning 4.3..6.7, which lies wholly outside the clip that starts at
            // 8.
            double DX = X < 18 ? -Slide : Slide;
            C.Rect(X - 1.2 + DX, 19, X + 1.2 + DX, 41, Solid(Pal::Outline));
            C.Rect(X - 0.6 + DX, 19, X + 0.4 + DX, 41, Solid(Bar));
        }
        C.Rect(8 - Slide, 28.5, 18 - Slide, 31.5, Solid(Pal::Outline));
        C.Rect(18 + Slide, 28.5, 28 + Slide, 31.5, Solid(Pal::Outline));
        // The clip is lifted before the padlock, which is drawn unclipped.
        C.Unclip();
        if (Open == 0) { // padlock
            C.Ring(18, 26, 3.6, 3.8, 1.3, Solid(Rgb(230, 190, 60)));
            C.RoundRect(13.5, 27, 22.5, 35, 1.5, Solid(Pal::Outline));
            C.RoundRect(14.5, 28, 21.5, 34, 1, Linear(0, 28, Rgb(255, 220, 90), 0, 34, Rgb(190, 140, 30)));
            C.Rect(17.4, 30, 18.6, 33, Solid(Pal::Outline));
        }
    } else {
        C.Polyline({{12.5, 25}, {18, 31}, {23.5, 25}}, 2.6, Solid(Rgb(255, 255, 255)));
        C.Polyline({{12.5, 31}, {18, 37}, {23.5, 31}}, 2.6, Solid(Rgb(255, 255, 255)));
        for (int I = 0; I < 3; ++I) {
            double X = 11 + I * 7;
            // The middle spark (I 1) is raised 3 pixels to rows 9..14, and the outer two span rows
            // 12..17.
            C.Line(X, 12 - I % 2 * 3, X, 17 - I % 2 * 3, 1.2, Solid(Rgb(200, 255, 240)));
        }
    }
}

// Lambda P scales key units by S and shifts them to (X, Y), so the ring is centred 6 * S left of
// (X, Y) and the shank runs right. Each shape is drawn first wide in the outline colour, then
// narrower in gold, so the outline shows as a border. Stroke widths and the ring scale with S as
// well.
void DrawKeyIcon(TPainter& C, double X, double Y, double S)
{
    auto P = [&](double DX, double DY) { return TPt{X + DX * S, Y + DY * S}; };
    TRgba Gold = Pal::Gold;
    auto Stroke = [&](std::vector<TPt> Pts, double W, TRgba Col) {
        for (TPt& Q : Pts)
            Q = P(Q.X, Q.Y);
        C.Polyline(Pts, W * S, Solid(Col));
    };
    C.Ellipse(P(-6, 0).X, P(-6, 0).Y, 6.6 * S, 6.6 * S, Solid(Pal::Outline));
    Stroke({{-1, 0}, {12, 0}}, 5.6, Pal::Outline);
    Stroke({{8, 0}, {8, 5}}, 4.6, Pal::Outline);
    Stroke({{11.5, 0}, {11.5, 4}}, 4.6, Pal::Outline);
    C.Ring(P(-6, 0).X, P(-6, 0).Y, 5.4 * S, 5.4 * S, 2.8 * S, Solid(Gold));
    Stroke({{-1, 0}, {12, 0}}, 3.2, Gold);
    Stroke({{8, 0}, {8, 5}}, 2.2, Gold);
    Stroke({{11.5, 0}, {11.5, 4}}, 2.2, Gold);
    Stroke({{-9, -2.5}, {-6.5, -4.2}}, 1.1, Rgb(255, 250, 200));
    Stroke({{0, -0.8}, {10, -0.8}}, 0.9, Rgb(255, 245, 190));
}

// Code 36 gives the bomb. Any other code becomes piece kind Code - 28, and PieceObject draws the
// gem for any result outside 0..3. No floor is painted before Resolve.
TImage PushedObject(uint8_t Code)
{
    TPainter C(PartW, PartH);
    if (Code == 36)
        BombObject(C);
    else
        PieceObject(C, Code - 28);
    return C.Resolve();
}

// Code 0 paints nothing. Codes 24 and 25, and every code not listed, are full-height wall blocks
// with no floor. All other listed codes lay the floor first and draw their object over it. Codes
// 24 and 25 share seed 24, so the cracked wall and the door wall get the same bricks.
TImage BoardPart(uint8_t Code)
{
    TPainter C(PartW, PartH);
    auto Floor = [&] { DrawFloor(C); };
    switch (Code) {
    case 0:
        break;
    case 2:
        Floor();
        HolePit(C);
        break;
    case 3:
        Floor();
        DrawExitPad(C, 1.0);
        break;
    case 4:
        Floor();
        break;
    case 5:
        Floor();
        C.Ring(18, 31, 13, 11, 2, Solid(Rgb(120, 170, 230)));
        C.Ellipse(18, 31, 3, 2.5, Solid(Rgb(120, 170, 230)));
        break;
    case 6:
        Floor();
        DrawExitPad(C, 0.0);
        break;
    case 7:
        Floor();
        C.Ellipse(18, 41, 14, 3.2, Solid(Pal::Shadow));
        DrawKeyIcon(C, 14, 29, 1.0);
        break;
    case 9:
        Floor();
        RockBlock(C, Pal::Rock, 9);
        break;
    case 10:
        Floor();
        RockBlock(C, Pal::Rock2, 10);
        break;
    case 24:
        WallBlock(C, Pal::Brick, Shade(Pal::Brick, 0.68), 24);
        Cracks(C, Shade(Pal::Brick, 0.35));
        break;
    case 25: {
        WallBlock(C, Pal::Brick, Shade(Pal::Brick, 0.68), 24);
        std::vector<TPt> Arch;
        // Thirteen points trace the upper half circle of radius 11 around (18, 18), from (7, 18)
        // over (18, 7) to (29, 18). The shape then closes down to the bottom row at x 29 and 7.
        for (int I = 0; I <= 12; ++I) {
            double A = M_PI + I * M_PI / 12;
            Arch.push_back({18 + 11 * std::cos(A), 18 + 11 * std::sin(A)});
        }
        Arch.push_back({29, 48});
        Arch.push_back({7, 48});
        C.Polygon(Arch, Solid(Pal::Outline));
        // The door leaf is the same outline shrunk toward (18, 18): 82% across, and 85% down plus
        // one pixel. The two bottom points stay on row 48, so the door reaches the bottom edge of
        // the part.
        for (TPt& Q : Arch) {
            Q.X = 18 + (Q.X - 18) * 0.82;
            Q.Y = Q.Y < 47 ? 18 + (Q.Y - 18) * 0.85 + 1 : 48;
        }
        C.Polygon(Arch, Linear(0, 8, Rgb(150, 95, 45), 0, 48, Rgb(90, 52, 25)));
        for (double X : {13.5, 18.0, 22.5})
            C.Rect(X - 0.4, 11, X + 0.4, 48, Solid(Rgb(70, 40, 20)));
        C.Ellipse(23, 31, 1.6, 1.6, Solid(Pal::Gold));
        C.Rect(22.3, 32, 23.7, 35, Solid(Pal::Outline));
        break;
    }
    case 26: {
        Floor();
        TBox B;
        BoxShape(C, B, Pal::Brick, Shade(Pal::Brick, 0.68));
        C.RoundRect(6, 9, 30, 30, 2, Solid(Shade(Pal::Brick, 0.45)));
        C.RoundRect(7, 10, 29, 29, 2, Solid(Rgb(40, 30, 30)));
        DrawKeyIcon(C, 14.5, 19.5, 0.78);
        C.Line(8, 27, 28, 12, 0.9, Solid(Rgb(220, 230, 240)));
        break;
    }
    case 27: {
        Floor();
        TBox B;
        BoxShape(C, B, Pal::Slab, Shade(Pal::Slab, 0.68));
        C.Ellipse(18, 19, 10.5, 9, Solid(Shade(Pal::Slab, 0.55)));
        C.Ellipse(18, 19.5, 8.5, 7, Solid(Rgb(15, 12, 14)));
        C.Polyline({{5, 8}, {9, 12}}, 1, Solid(Shade(Pal::Slab, 0.5)));
        C.Polyline({{31, 30}, {27, 27}, {28, 24}}, 1, Solid(Shade(Pal::Slab, 0.5)));
        break;
    }
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
        Floor();
        PieceObject(C, Code - 28);
        break;
    case 34:
        Floor();
        Crate(C);
        SteelBands(C);
        break;
    case 35:
        Floor();
        Crate(C);
        break;
    case 36:
        Floor();
        BombObject(C);
        break;
    default:
        WallBlock(C, Pal::WallTop, Pal::WallFront, 8);
        break;
    }
    return C.Resolve();
}

TImage BoardPartsSheet()
{
    // Sixteen parts to a row and three rows, for codes 0..47. Code 37 lands at column 37 & 15 = 5
    // and row 37 / 16 = 2.
    TImage Sheet(16 * PartW, 3 * PartH);
    for (int Code = 0; Code < 48; ++Code)
        Sheet.Put(BoardPart(uint8_t(Code)), (Code & 15) * PartW, (Code / 16) * PartH);
    return Sheet;
}
