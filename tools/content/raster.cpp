/*
 * Raster primitives: colour mixing, a TImage pixel grid with clipped copies, paints that give a
 * colour for each position, and TPainter, which rasterises shapes on a supersampled grid. Each
 * TPainter shape goes through Shape, which tests subpixel centres against the shape and the clip
 * rectangle and blends the paint in. Resolve then averages the covered subpixels of each pixel and
 * keeps the pixel only when at least half are covered, so its output pixels are either opaque or
 * fully transparent.
 */
#include "tools/content/raster.h"

#include <algorithm>
#include <cmath>

namespace {

// Subsamples along each pixel edge, 16 per pixel.
constexpr int SS = 4;

uint8_t Clamp8(double V)
{
    // Rounds to the nearest whole value and clamps into 0..255.
    return uint8_t(std::clamp(std::lround(V), 0L, 255L));
}

} // namespace

TRgba Mix(TRgba A, TRgba B, double T)
{
    // Works per channel, alpha included; e.g. halfway from 0 to 255 gives 127.5, which rounds to
    // 128.
    return TRgba{Clamp8(A.R + (B.R - A.R) * T), Clamp8(A.G + (B.G - A.G) * T), Clamp8(A.B + (B.B - A.B) * T),
                 Clamp8(A.A + (B.A - A.A) * T)};
}

TRgba Shade(TRgba C, double F)
{
    // F up to 1 darkens by scaling RGB and keeps alpha; above 1 it mixes toward white by F - 1,
    // e.g. 1.12 moves 12% of the way.
    if (F <= 1.0)
        return TRgba{Clamp8(C.R * F), Clamp8(C.G * F), Clamp8(C.B * F), C.A};
    return Mix(C, Rgb(255, 255, 255, C.A), F - 1.0);
}

TImage::TImage(int Width, int Height, TRgba Fill) : W(Width), H(Height), Px(size_t(Width) * Height, Fill) {}

void TImage::Over(const TImage& Src, int X, int Y)
{
    // Replaces rather than blends, and only where the source alpha is nonzero; Put below copies
    // every pixel, transparent ones too. Both skip pixels outside this image.
    for (int J = 0; J < Src.H; ++J)
        for (int I = 0; I < Src.W; ++I)
            if (Src.At(I, J).A && Inside(X + I, Y + J))
                At(X + I, Y + J) = Src.At(I, J);
}

void TImage::Put(const TImage& Src, int X, int Y)
{
    for (int J = 0; J < Src.H; ++J)
        for (int I = 0; I < Src.W; ++I)
            if (Inside(X + I, Y + J))
                At(X + I, Y + J) = Src.At(I, J);
}

TImage TImage::Crop(int X, int Y, int Width, int Height) const
{
    // Parts of the crop outside this image keep Out's default fill.
    TImage Out(Width, Height);
    for (int J = 0; J < Height; ++J)
        for (int I = 0; I < Width; ++I)
            if (Inside(X + I, Y + J))
                Out.At(I, J) = At(X + I, Y + J);
    return Out;
}

TImage TImage::Enlarged(int F) const
{
    // Nearest neighbour: each source pixel becomes an F x F block.
    TImage Out(W * F, H * F);
    for (int Y = 0; Y < Out.H; ++Y)
        for (int X = 0; X < Out.W; ++X)
            Out.At(X, Y) = At(X / F, Y / F);
    return Out;
}

void TImage::FillRect(int X, int Y, int Width, int Height, TRgba C)
{
    for (int J = Y; J < Y + Height; ++J)
        for (int I = X; I < X + Width; ++I)
            if (Inside(I, J))
                At(I, J) = C;
}

TPaint Solid(TRgba C)
{
    return [C](double, double) { return C; };
}

TPaint Linear(double X0, double Y0, TRgba C0, double X1, double Y1, TRgba C1)
{
    // T is the point's projection onto the vector from (X0, Y0) to (X1, Y1), clamped to 0..1; with
    // equal ends the colour is C0 everywhere.
    double DX = X1 - X0, DY = Y1 - Y0, L2 = DX * DX + DY * DY;
    return [=](double X, double Y) {
        double T = L2 > 0 ? ((X - X0) * DX + (Y - Y0) * DY) / L2 : 0;
        return Mix(C0, C1, std::clamp(T, 0.0, 1.0));
    };
}

TPaint Radial(double CX, double CY, double R, TRgba Inner, TRgba Outer)
{
    return [=](double X, double Y) {
        // Distance from the centre over R, clamped, so everything beyond R takes Outer.
        double D = std::hypot(X - CX, Y - CY) / R;
        return Mix(Inner, Outer, std::clamp(D, 0.0, 1.0));
    };
}

TPainter::TPainter(int Width, int Height)
    : W(Width), H(Height), S(size_t(Width) * SS * Height * SS), CX0(0), CY0(0), CX1(Width), CY1(Height)
{
}

void TPainter::Clip(double X0, double Y0, double X1, double Y1)
{
    // The clip, in pixel units, holds for every later shape until Unclip.
    CX0 = X0;
    CY0 = Y0;
    CX1 = X1;
    CY1 = Y1;
}

void TPainter::Unclip()
{
    Clip(0, 0, W, H);
}

void TPainter::Shape(double X0, double Y0, double X1, double Y1, const std::function<bool(double, double)>& Inside,
                    const TPaint& P)
{
    // The shape's box is cut to the clip and turned into a subsample index range kept inside the
    // grid.
    X0 = std::max(X0, CX0);
    Y0 = std::max(Y0, CY0);
    X1 = std::min(X1, CX1);
    Y1 = std::min(Y1, CY1);
    int SX0 = std::max(0, int(std::floor(X0 * SS))), SY0 = std::max(0, int(std::floor(Y0 * SS)));
    int SX1 = std::min(W * SS, int(std::ceil(X1 * SS))), SY1 = std::min(H * SS, int(std::ceil(Y1 * SS)));
    for (int SY = SY0; SY < SY1; ++SY) {
        // Each subsample is tested at its centre.
        double Y = (SY + 0.5) / SS;
        if (Y < CY0 || Y >= CY1)
            continue;
        for (int SX = SX0; SX < SX1; ++SX) {
            double X = (SX + 0.5) / SS;
            if (X < CX0 || X >= CX1 || !Inside(X, Y))
                continue;
            TRgba C = P(X, Y);
            TRgba& D = S[size_t(SY) * W * SS + SX];
            // An empty subsample takes the paint only when its alpha is at least 128 and then
            // becomes opaque; a covered one is blended by the paint's alpha and stays opaque. So
            // paint of alpha 70 leaves empty subsamples empty and only tints covered ones.
            if (D.A == 0) {
                if (C.A >= 128)
                    D = TRgba{C.R, C.G, C.B, 255};
            } else {
                D = Mix(D, C, C.A / 255.0);
                D.A = 255;
            }
        }
    }
}

void TPainter::Rect(double X0, double Y0, double X1, double Y1, const TPaint& P)
{
    // Fills its whole box, as clipped.
    Shape(X0, Y0, X1, Y1, [](double, double) { return true; }, P);
}

void TPainter::Ellipse(double CX, double CY, double RX, double RY, const TPaint& P)
{
    Shape(CX - RX, CY - RY, CX + RX, CY + RY,
          [=](double X, double Y) {
              // Inside when the point, scaled by the radii, lies within the unit circle.
              double U = (X - CX) / RX, V = (Y - CY) / RY;
              return U * U + V * V <= 1.0;
          },
          P);
}

void TPainter::Ring(double CX, double CY, double RX, double RY, double Thick, const TPaint& P)
{
    Shape(CX - RX, CY - RY, CX + RX, CY + RY,
          [=](double X, double Y) {
              double U = (X - CX) / RX, V = (Y - CY) / RY;
              // Inside the outer ellipse and outside an inner one whose radii are reduced by
              // Thick.
              double U2 = (X - CX) / (RX - Thick), V2 = (Y - CY) / (RY - Thick);
              return U * U + V * V <= 1.0 && U2 * U2 + V2 * V2 > 1.0;
          },
          P);
}

void TPainter::RoundRect(double X0, double Y0, double X1, double Y1, double R, const TPaint& P)
{
    Shape(X0, Y0, X1, Y1,
          [=](double X, double Y) {
              // The distance from the rectangle inset by R on every side; points within R of it
              // are inside, which rounds the corners.
              double DX = std::max({X0 + R - X, 0.0, X - (X1 - R)});
              double DY = std::max({Y0 + R - Y, 0.0, Y - (Y1 - R)});
              return DX * DX + DY * DY <= R * R;
          },
          P);
}

void TPainter::Polygon(const std::vector<TPt>& Pts, const TPaint& P)
{
    // The shape's box is the points' bounding box.
    double X0 = 1e9, Y0 = 1e9, X1 = -1e9, Y1 = -1e9;
    for (const TPt& Q : Pts) {
        X0 = std::min(X0, Q.X);
        Y0 = std::min(Y0, Q.Y);
        X1 = std::max(X1, Q.X);
        Y1 = std::max(Y1, Q.Y);
    }
    Shape(X0, Y0, X1, Y1,
          [&Pts](double X, double Y) {
              bool In = false;
              // Even-odd crossing test; J trails I, so the last point joins the first.
              for (size_t I = 0, J = Pts.size() - 1; I < Pts.size(); J = I++) {
                  const TPt &A = Pts[I], &B = Pts[J];
                  if ((A.Y > Y) != (B.Y > Y) && X < (B.X - A.X) * (Y - A.Y) / (B.Y - A.Y) + A.X)
                      In = !In;
              }
              return In;
          },
          P);
}

void TPainter::Line(double X0, double Y0, double X1, double Y1, double Width, const TPaint& P)
{
    double R = Width / 2, DX = X1 - X0, DY = Y1 - Y0, L2 = DX * DX + DY * DY;
    Shape(std::min(X0, X1) - R, std::min(Y0, Y1) - R, std::max(X0, X1) + R, std::max(Y0, Y1) + R,
          [=](double X, double Y) {
              // Distance from the segment: T clamped to the ends gives round caps of radius Width
              // / 2.
              double T = L2 > 0 ? std::clamp(((X - X0) * DX + (Y - Y0) * DY) / L2, 0.0, 1.0) : 0;
              double EX = X0 + T * DX - X, EY = Y0 + T * DY - Y;
              return EX * EX + EY * EY <= R * R;
          },
          P);
}

void TPainter::Polyline(const std::vector<TPt>& Pts, double Width, const TPaint& P)
{
    // Each segment is a separate Line with round caps, so the joints are rounded too.
    for (size_t I = 1; I < Pts.size(); ++I)
        Line(Pts[I - 1].X, Pts[I - 1].Y, Pts[I].X, Pts[I].Y, Width, P);
}

TImage TPainter::Resolve() const
{
    TImage Out(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            int Cover = 0;
            double R = 0, G = 0, B = 0;
            for (int J = 0; J < SS; ++J)
                for (int I = 0; I < SS; ++I) {
                    const TRgba& D = S[size_t(Y * SS + J) * W * SS + X * SS + I];
                    if (D.A) {
                        ++Cover;
                        R += D.R;
                        G += D.G;
                        B += D.B;
                    }
                }
            // At least 8 of the 16 subsamples must be covered; e.g. 7 leaves the pixel
            // transparent. The colour averages only the covered ones.
            if (Cover * 2 >= SS * SS)
                Out.At(X, Y) = TRgba{Clamp8(R / Cover), Clamp8(G / Cover), Clamp8(B / Cover), 255};
        }
    return Out;
}

double Noise(int X, int Y, int Seed)
{
    // A hash of the coordinates and Seed, so the same inputs always give the same value; its low
    // 16 bits over 65535 give a value in 0..1.
    uint32_t H = uint32_t(X) * 374761393u + uint32_t(Y) * 668265263u + uint32_t(Seed) * 2246822519u;
    H = (H ^ (H >> 13)) * 1274126177u;
    H ^= H >> 16;
    return (H & 0xFFFF) / 65535.0;
}
