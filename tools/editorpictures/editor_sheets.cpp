/*
 * Builds pictures for the editor: a small square chip per cell code, a sheet of forty chips, a
 * sheet of difficulty words, and a serialiser to uncompressed 24-bit DIB bytes. A chip takes the
 * bottom square of the board part for its code over a dark ground and shrinks it with an
 * area-weighted box filter; code 0 instead draws two edge lines on the bare ground. DibBytes
 * writes a 40-byte info header followed by bottom-up BGR rows padded to four bytes.
 */
#include "tools/editorpictures/editor_sheets.h"

#include <algorithm>
#include <cmath>

#include "tools/content/board_parts.h"
#include "tools/content/dot_font.h"

namespace {

constexpr TRgba VoidGround = Rgb(36, 36, 44);
constexpr TRgba VoidLine = Rgb(54, 54, 64);

// The cell's own square of a part, transparent pixels on the void ground.
TImage CellSquare(uint8_t Code)
{
    TImage Square(PartW, PartW, VoidGround);
    if (Code == 0) {
        for (int I = 0; I < PartW; ++I) {
            Square.At(I, PartW - 1) = VoidLine;
            Square.At(PartW - 1, I) = VoidLine;
        }
        return Square;
    }
    // Keeps only the bottom PartW by PartW square of the part, the area of the cell itself.
    Square.Over(BoardPart(Code).Crop(0, PartH - PartW, PartW, PartW), 0, 0);
    return Square;
}

// Box filter: every target pixel averages the source area it covers.
TImage Reduce(const TImage& Src, int Size)
{
    TImage Out(Size, Size);
    // Source pixels per target pixel; e.g. 32 down to 12 gives about 2.67, so source pixels at a
    // target pixel's edges count by the share of their area it covers.
    const double Scale = double(Src.W) / Size;
    for (int Y = 0; Y < Size; ++Y)
        for (int X = 0; X < Size; ++X) {
            double R = 0, G = 0, B = 0, Total = 0;
            const double X0 = X * Scale, X1 = X0 + Scale, Y0 = Y * Scale, Y1 = Y0 + Scale;
            // ceil includes the partly covered last source row and column.
            for (int SY = int(Y0); SY < int(std::ceil(Y1)); ++SY)
                for (int SX = int(X0); SX < int(std::ceil(X1)); ++SX) {
                    const double W = (std::min(X1, SX + 1.0) - std::max(X0, double(SX))) *
                                     (std::min(Y1, SY + 1.0) - std::max(Y0, double(SY)));
                    const TRgba P = Src.At(SX, SY);
                    R += P.R * W;
                    G += P.G * W;
                    B += P.B * W;
                    Total += W;
                }
            Out.At(X, Y) = Rgb(int(std::lround(R / Total)), int(std::lround(G / Total)), int(std::lround(B / Total)));
        }
    return Out;
}

} // namespace

TImage EditorChip(uint8_t Code, int Size) { return Reduce(CellSquare(Code), Size); }

TImage EditorChipSheet(int Size)
{
    // Ten chips per row in four rows: code C sits at column C % 10, row C / 10.
    TImage Sheet(10 * Size, 4 * Size);
    for (int Code = 0; Code < 40; ++Code)
        Sheet.Put(EditorChip(uint8_t(Code), Size), (Code % 10) * Size, (Code / 10) * Size);
    return Sheet;
}

TImage LevelWordSheet()
{
    static const char* const Words[6] = {"TINY", "EASY", "NORMAL", "HARD", "SUPER", "HYPER"};
    // Words stack one per LevelWordHeight band, white dots on black.
    TImage Sheet(6 * 6 + 1, 6 * LevelWordHeight, Rgb(0, 0, 0));
    for (int I = 0; I < 6; ++I) {
        const TMask M = TextMask(Words[I], 1, 1, 1);
        // Bold: each dot also one pixel to its right.
        for (int Y = 0; Y < M.H; ++Y)
            for (int X = 0; X <= M.W; ++X)
                if (M.At(X, Y) || M.At(X - 1, Y))
                    Sheet.At(X, I * LevelWordHeight + Y) = Rgb(255, 255, 255);
    }
    return Sheet;
}

std::vector<uint8_t> DibBytes(const TImage& Image)
{
    // Each row is three bytes per pixel rounded up to a multiple of four; e.g. width 5 gives 15,
    // padded to 16.
    const int Stride = (Image.W * 3 + 3) & ~3;
    std::vector<uint8_t> Out;
    auto Put32 = [&Out](uint32_t V) {
        for (int S = 0; S < 32; S += 8)
            Out.push_back(uint8_t(V >> S));
    };
    // Header size, width, a positive height for bottom-up rows, one plane, 24 bits, no
    // compression, the pixel data size, then zeroed resolution and palette fields.
    Put32(40);
    Put32(uint32_t(Image.W));
    Put32(uint32_t(Image.H));
    Out.push_back(1);
    Out.push_back(0);
    Out.push_back(24);
    Out.push_back(0);
    Put32(0);
    Put32(uint32_t(Stride * Image.H));
    Put32(0);
    Put32(0);
    Put32(0);
    Put32(0);
    // Rows go from bottom to top with bytes in B, G, R order, as a positive-height 24-bit DIB
    // requires.
    for (int Y = Image.H - 1; Y >= 0; --Y) {
        for (int X = 0; X < Image.W; ++X) {
            const TRgba P = Image.At(X, Y);
            Out.push_back(P.B);
            Out.push_back(P.G);
            Out.push_back(P.R);
        }
        Out.resize(Out.size() + size_t(Stride - Image.W * 3), 0);
    }
    return Out;
}
