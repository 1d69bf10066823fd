#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// Pictures of the content are drawn here: plain RGBA buffers, shapes drawn
// supersampled and resolved with a hard edge so that transparent pixels stay
// exact magenta once keyed.

struct TRgba {
    uint8_t R = 0, G = 0, B = 0, A = 0;
};

constexpr TRgba Rgb(int R, int G, int B, int A = 255)
{
    return TRgba{uint8_t(R), uint8_t(G), uint8_t(B), uint8_t(A)};
}

TRgba Mix(TRgba A, TRgba B, double T);
TRgba Shade(TRgba C, double F); // F < 1 darkens, F > 1 lightens toward white

// A finished picture: W x H pixels, top row first, A = 0 where transparent.
struct TImage {
    int W = 0, H = 0;
    std::vector<TRgba> Px;

    TImage() = default;
    TImage(int Width, int Height, TRgba Fill = TRgba{});
    TRgba& At(int X, int Y) { return Px[size_t(Y) * W + X]; }
    TRgba At(int X, int Y) const { return Px[size_t(Y) * W + X]; }
    bool Inside(int X, int Y) const { return X >= 0 && Y >= 0 && X < W && Y < H; }
    // Copies Src over this picture at (X, Y); transparent source pixels leave the target.
    void Over(const TImage& Src, int X, int Y);
    // Copies Src at (X, Y), transparent pixels included.
    void Put(const TImage& Src, int X, int Y);
    TImage Crop(int X, int Y, int Width, int Height) const;
    // This picture enlarged F times, each pixel a block (transparency kept).
    TImage Enlarged(int F) const;
    void FillRect(int X, int Y, int Width, int Height, TRgba C);
};

// Paint of a shape: a colour for every point (pixel units of the target).
using TPaint = std::function<TRgba(double X, double Y)>;
TPaint Solid(TRgba C);
TPaint Linear(double X0, double Y0, TRgba C0, double X1, double Y1, TRgba C1);
TPaint Radial(double CX, double CY, double R, TRgba Inner, TRgba Outer);

struct TPt {
    double X, Y;
};

// Supersampled drawing surface of W x H target pixels.
class TPainter {
public:
    TPainter(int Width, int Height);
    int Width() const { return W; }
    int Height() const { return H; }

    void Rect(double X0, double Y0, double X1, double Y1, const TPaint& P);
    void Ellipse(double CX, double CY, double RX, double RY, const TPaint& P);
    void Ring(double CX, double CY, double RX, double RY, double Thick, const TPaint& P);
    void RoundRect(double X0, double Y0, double X1, double Y1, double R, const TPaint& P);
    void Polygon(const std::vector<TPt>& Pts, const TPaint& P);
    void Line(double X0, double Y0, double X1, double Y1, double Width, const TPaint& P);
    void Polyline(const std::vector<TPt>& Pts, double Width, const TPaint& P);
    // Any shape: Inside(x, y) in pixel units.
    void Shape(double X0, double Y0, double X1, double Y1, const std::function<bool(double, double)>& Inside,
               const TPaint& P);
    // Restricts later drawing to a rectangle (pixel units); Unclip lifts it.
    void Clip(double X0, double Y0, double X1, double Y1);
    void Unclip();

    // Hard-edged result: a pixel is opaque when at least half of it is covered.
    TImage Resolve() const;

private:
    int W, H;
    std::vector<TRgba> S; // samples, SS x SS per pixel
    double CX0, CY0, CX1, CY1;
};

// A small deterministic hash for textures: 0..1 for integer coordinates and a seed.
double Noise(int X, int Y, int Seed);
