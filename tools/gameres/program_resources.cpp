#include "tools/gameres/program_resources.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "stage/core/le_bytes.h"
#include "tools/content/dot_font.h"
#include "tools/content/raster.h"
#include "tools/content/sounds.h"

namespace {

void PutTag(std::vector<uint8_t>& B, const char* T) {
    for (int N = 0; N < 4; ++N) B.push_back(uint8_t(T[N]));
}

// ---- cursors ----

constexpr int CursorSide = 32;
constexpr TRgba Ink = Rgb(20, 16, 28);

std::vector<TPt> ArrowShape() {
    return {{1, 1}, {1, 22}, {6, 17.5}, {10, 26}, {13.5, 24.5}, {9.5, 16}, {16, 16}};
}

void Outlined(TPainter& P, std::vector<TPt> Shape, TRgba Fill) {
    P.Polygon(Shape, Solid(Fill));
    Shape.push_back(Shape.front());
    P.Polyline(Shape, 1.4, Solid(Ink));
}

TImage Pointer(TRgba Fill, bool GoOnMark) {
    TPainter P(CursorSide, CursorSide);
    Outlined(P, ArrowShape(), Fill);
    if (GoOnMark) Outlined(P, {{17, 21}, {29, 21}, {23, 29}}, Rgb(250, 200, 50));
    return P.Resolve();
}

TImage Hourglass() {
    TPainter P(CursorSide, CursorSide);
    P.Rect(7, 3, 25, 6, Solid(Ink));
    P.Rect(7, 26, 25, 29, Solid(Ink));
    Outlined(P, {{9, 6}, {23, 6}, {16, 16}}, Rgb(240, 236, 220));
    Outlined(P, {{16, 16}, {23, 26}, {9, 26}}, Rgb(240, 236, 220));
    P.Polygon({{12, 10}, {20, 10}, {16, 15}}, Solid(Rgb(230, 170, 60)));
    P.Polygon({{16, 19}, {21, 25}, {11, 25}}, Solid(Rgb(230, 170, 60)));
    return P.Resolve();
}

// A thick arrow through the centre, pointing right, then turned by Quarter quarter turns.
TImage Direction(int Quarter) {
    std::vector<TPt> Shape = {{4, 12}, {17, 12}, {17, 5}, {28, 16}, {17, 27}, {17, 20}, {4, 20}};
    for (TPt& Q : Shape)
        for (int N = 0; N < Quarter; ++N) Q = {32 - Q.Y, Q.X};
    TPainter P(CursorSide, CursorSide);
    Outlined(P, Shape, Rgb(255, 236, 120));
    return P.Resolve();
}

std::vector<uint8_t> CursorFile(const TImage& I, int HotX, int HotY) {
    const uint32_t XorBytes = uint32_t(I.W * I.H * 4), AndRow = uint32_t((I.W + 31) / 32 * 4);
    const uint32_t ImageBytes = 40 + XorBytes + AndRow * uint32_t(I.H);
    std::vector<uint8_t> B;
    PutInt16LE(B, 0);
    PutInt16LE(B, 2);
    PutInt16LE(B, 1);
    B.push_back(uint8_t(I.W));
    B.push_back(uint8_t(I.H));
    B.push_back(0);
    B.push_back(0);
    PutInt16LE(B, int16_t(HotX));
    PutInt16LE(B, int16_t(HotY));
    PutInt32LE(B, ImageBytes);
    PutInt32LE(B, 22);
    PutInt32LE(B, 40);
    PutInt32LE(B, I.W);
    PutInt32LE(B, I.H * 2);
    PutInt16LE(B, 1);
    PutInt16LE(B, 32);
    for (int N = 0; N < 6; ++N) PutInt32LE(B, 0);
    for (int Y = I.H - 1; Y >= 0; --Y)
        for (int X = 0; X < I.W; ++X) {
            const TRgba C = I.At(X, Y);
            B.push_back(C.A ? C.B : 0);
            B.push_back(C.A ? C.G : 0);
            B.push_back(C.A ? C.R : 0);
            B.push_back(C.A ? 255 : 0);
        }
    for (int Y = I.H - 1; Y >= 0; --Y) {
        std::vector<uint8_t> Row(AndRow, 0);
        for (int X = 0; X < I.W; ++X)
            if (!I.At(X, Y).A) Row[size_t(X / 8)] |= uint8_t(0x80 >> (X % 8));
        B.insert(B.end(), Row.begin(), Row.end());
    }
    return B;
}

// ---- sounds ----

constexpr int Rate = 22050;

// Mono PCM at SampleRate, 16-bit signed or 8-bit unsigned; 1 is full scale.
std::vector<uint8_t> WaveFile(const std::vector<double>& S, uint32_t SampleRate = Rate, uint16_t Bits = 16) {
    const uint16_t Bytes = Bits / 8;
    const uint32_t Data = uint32_t(S.size() * Bytes);
    std::vector<uint8_t> B;
    PutTag(B, "RIFF");
    PutInt32LE(B, 36 + Data);
    PutTag(B, "WAVE");
    PutTag(B, "fmt ");
    PutInt32LE(B, 16);
    PutInt16LE(B, 1);
    PutInt16LE(B, 1);
    PutInt32LE(B, SampleRate);
    PutInt32LE(B, SampleRate * Bytes);
    PutInt16LE(B, Bytes);
    PutInt16LE(B, Bits);
    PutTag(B, "data");
    PutInt32LE(B, Data);
    for (double V : S) {
        const long Level = std::lround(std::clamp(V, -1.0, 1.0) * 32767);
        if (Bits == 8)
            B.push_back(uint8_t(128 + Level / 256));
        else
            PutInt16LE(B, int16_t(Level));
    }
    return B;
}

// Tones one after another: frequency, seconds; each with a quick attack and decay. The
// whole peaks at the effects' limit, so a click over the music does not clip.
std::vector<double> Tones(std::initializer_list<std::pair<double, double>> Parts) {
    std::vector<double> S;
    for (auto [F, Seconds] : Parts) {
        const size_t N = size_t(Seconds * Rate);
        for (size_t I = 0; I < N; ++I) {
            const double T = double(I) / Rate;
            const double Env = std::min(1.0, T / 0.002) * std::exp(-T / (Seconds * 0.35));
            S.push_back(Env * (std::sin(2 * M_PI * F * T) + 0.3 * std::sin(4 * M_PI * F * T)));
        }
    }
    double Peak = 1e-9;
    for (double V : S) Peak = std::max(Peak, std::fabs(V));
    for (double& V : S) V *= EffectPeak / Peak;
    return S;
}

// ---- bitmap fonts ----

constexpr int GlyphW = 9, GlyphH = 15;

// Each glyph of the 5 x 7 dot font drawn 5 x 14 with a shadow one pixel right and down,
// on the colour key; the gradient runs down the 14 rows, so the strip has 16 colours.
TImage GlyphStrip(TRgba Top, TRgba Bottom) {
    TImage I(GlyphW * 95, GlyphH, Rgb(255, 0, 255));
    for (int C = 32; C <= 126; ++C) {
        const TMask M = TextMask(std::string(1, char(C)), 1, 2, 0);
        const int X = (C - 32) * GlyphW + 2;
        PaintMask(I, M, X + 1, 1, Solid(Ink));
        PaintMask(I, M, X, 0, Linear(0, 0, Top, 0, M.H - 1, Bottom));
    }
    return I;
}

// A BMP file of 4 bits a pixel: the picture's colours make the palette.
std::vector<uint8_t> BmpFile4(const TImage& I) {
    std::vector<TRgba> Palette;
    std::vector<uint8_t> Index(I.Px.size());
    for (size_t N = 0; N < I.Px.size(); ++N) {
        const TRgba C = I.Px[N];
        auto Same = [&](const TRgba& P) { return P.R == C.R && P.G == C.G && P.B == C.B; };
        auto At = std::find_if(Palette.begin(), Palette.end(), Same);
        if (At == Palette.end()) {
            if (Palette.size() == 16) throw std::runtime_error("a 4-bit picture takes at most 16 colours");
            At = Palette.insert(Palette.end(), C);
        }
        Index[N] = uint8_t(At - Palette.begin());
    }
    const uint32_t Row = uint32_t((I.W * 4 + 31) / 32 * 4), Pixels = Row * uint32_t(I.H);
    const uint32_t Offset = 14 + 40 + 16 * 4;
    std::vector<uint8_t> B;
    B.push_back('B');
    B.push_back('M');
    PutInt32LE(B, Offset + Pixels);
    PutInt32LE(B, 0);
    PutInt32LE(B, Offset);
    PutInt32LE(B, 40);
    PutInt32LE(B, I.W);
    PutInt32LE(B, I.H);
    PutInt16LE(B, 1);
    PutInt16LE(B, 4);
    PutInt32LE(B, 0);
    PutInt32LE(B, Pixels);
    PutInt32LE(B, 2835);
    PutInt32LE(B, 2835);
    PutInt32LE(B, 16);
    PutInt32LE(B, 0);
    Palette.resize(16, Rgb(0, 0, 0));
    for (const TRgba& C : Palette) {
        B.push_back(C.B);
        B.push_back(C.G);
        B.push_back(C.R);
        B.push_back(0);
    }
    for (int Y = I.H - 1; Y >= 0; --Y) {
        std::vector<uint8_t> Line(Row, 0);
        for (int X = 0; X < I.W; ++X) Line[size_t(X / 2)] |= uint8_t(Index[size_t(Y) * I.W + X] << (X % 2 ? 0 : 4));
        B.insert(B.end(), Line.begin(), Line.end());
    }
    return B;
}

} // namespace

std::vector<TProgramResource> ProgramResources() {
    const TRgba White = Rgb(250, 250, 250);
    return {
        {"CURSOR", "CURSOR1", CursorFile(Pointer(White, true), 1, 1)},
        {"CURSOR", "CURSOR2", CursorFile(Hourglass(), 16, 16)},
        {"CURSOR", "CURSOR3", CursorFile(Pointer(Rgb(150, 210, 255), false), 1, 1)},
        {"CURSOR", "RC", CursorFile(Direction(0), 16, 16)},
        {"CURSOR", "DC", CursorFile(Direction(1), 16, 16)},
        {"CURSOR", "LC", CursorFile(Direction(2), 16, 16)},
        {"CURSOR", "UC", CursorFile(Direction(3), 16, 16)},
        {"WAVE", "CLICK", WaveFile(Tones({{1760, 0.06}}))},
        {"WAVE", "CANCEL", WaveFile(Tones({{880, 0.06}, {587, 0.09}}))},
        {"WAVE", "NONOWAV", WaveFile(std::vector<double>(1082, 0.0), 11025, 8)},
        {"RKBMP", "MANW9E", BmpFile4(GlyphStrip(Rgb(255, 255, 255), Rgb(180, 200, 230)))},
        {"RKBMP", "MANG9E", BmpFile4(GlyphStrip(Rgb(255, 236, 120), Rgb(240, 150, 40)))},
    };
}

std::string ResourceTableSource(const std::vector<TProgramResource>& Resources) {
    std::ostringstream S;
    S << "// Made by tools/gameres; do not edit.\n"
         "#include \"game/game_resources.h\"\n"
         "#include <cstdint>\n"
         "#include \"platform/core/resources.h\"\n\n"
         "namespace {\n";
    for (size_t N = 0; N < Resources.size(); ++N) {
        S << "const uint8_t R" << N << "[" << Resources[N].Bytes.size() << "] = {";
        for (size_t I = 0; I < Resources[N].Bytes.size(); ++I) {
            if (I % 24 == 0) S << "\n";
            S << unsigned(Resources[N].Bytes[I]) << ",";
        }
        S << "\n};\n";
    }
    S << "} // namespace\n\nvoid RegisterGameResources() {\n";
    for (size_t N = 0; N < Resources.size(); ++N)
        S << "    RegisterResource(\"" << Resources[N].Type << "\", \"" << Resources[N].Name << "\", R" << N << ");\n";
    S << "}\n";
    return S.str();
}
