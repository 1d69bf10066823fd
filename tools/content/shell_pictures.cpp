/*
 * Draws the 640 x 480 screens shown outside play, plus the small panels the menus lay over them,
 * and gathers them under their resource names with one thumbnail per stage. Shapes go through a
 * TPainter, which is resolved to a TImage before any lettering, because Text draws only on an
 * image. Every picture follows the same order: shapes, then Resolve, then text. Panel returns an
 * unresolved painter so StageSelect and GameMenu can add shapes before resolving. StaffText builds
 * the staff roll's text source apart from the pictures.
 */
#include "tools/content/shell_pictures.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "tools/content/dot_font.h"
#include "tools/content/palette.h"

namespace {

constexpr TRgba Black = Rgb(0, 0, 0);
constexpr TRgba White = Rgb(255, 255, 255);
constexpr TRgba Gold = Rgb(255, 214, 90);

// Text in the dot font, each dot S x S, with an outline of R pixels; X is the left
// edge, or the centre when Centre.
void Text(TImage& I, const std::string& S, int X, int Y, int Scale, const TPaint& Fill, TRgba Edge, int R,
          bool Centre = false) {
    const TMask M = TextMask(S, Scale, Scale, Scale);
    // Centring shifts left by half the mask width: a mask 100 wide centred at 320 starts at 270.
    if (Centre) X -= M.W / 2;
    // The outline is the mask grown by R and moved up-left by R so it stays concentric; drawn
    // first, it is covered in the middle by the fill, leaving an R-pixel edge. R of 0 draws no
    // outline.
    if (R > 0) PaintMask(I, Grow(M, R), X - R, Y - R, Solid(Edge));
    PaintMask(I, M, X, Y, Fill);
}

// Both ends share x 0, so the colour changes with y only, from Top at Y0 to Bottom at Y1.
TPaint Vertical(int Y0, TRgba Top, int Y1, TRgba Bottom) { return Linear(0, Y0, Top, 0, Y1, Bottom); }

// A lit button face with a dark rim.
void Button(TPainter& P, double X0, double Y0, double X1, double Y1, TRgba Face) {
    // The rim fills the whole box at radius 7; the face is inset 2 pixels at radius 5 so the rim
    // shows evenly, shaded from 1.35 times Face at the top to 0.75 at the bottom.
    P.RoundRect(X0, Y0, X1, Y1, 7, Solid(Pal::Outline));
    P.RoundRect(X0 + 2, Y0 + 2, X1 - 2, Y1 - 2, 5, Vertical(int(Y0), Shade(Face, 1.35), int(Y1), Shade(Face, 0.75)));
}

// A floor of scattered board pieces behind the title.
void Scatter(TPainter& P, int Seed) {
    // Places 26 pieces by Noise of their index and Seed, so one seed always gives the same floor;
    // colours cycle through the first five piece colours.
    for (int N = 0; N < 26; ++N) {
        const double X = 220 + Noise(N, 1, Seed) * 420, Y = 200 + Noise(N, 2, Seed) * 270;
        const double R = 9 + Noise(N, 3, Seed) * 14;
        const TRgba C = Pal::Piece[N % 5];
        // A translucent shadow, a quarter of the radius lower and flattened to 0.7, drawn before
        // the piece so the piece covers it.
        P.Ellipse(X, Y + R * 0.25, R, R * 0.7, Solid(Rgb(0, 0, 0, 90)));
        // Lit from the upper left: the gradient's centre sits a third of the radius up and left of
        // the piece's centre.
        P.Ellipse(X, Y, R, R, Radial(X - R / 3, Y - R / 3, R * 1.4, Shade(C, 1.5), Shade(C, 0.6)));
    }
}

TImage Logo() {
    TPainter P(640, 480);
    P.Rect(0, 0, 640, 480, Radial(320, 240, 420, Rgb(40, 60, 120), Rgb(6, 8, 24)));
    // Five pieces 60 apart, from x 200 to 440, each with its highlight 6 pixels up and left.
    for (int N = 0; N < 5; ++N)
        P.Ellipse(200 + N * 60, 170, 18, 18, Radial(194 + N * 60, 164, 26, Shade(Pal::Piece[N], 1.5), Pal::Piece[N]));
    TImage I = P.Resolve();
    Text(I, "MIRVO TEAM", 320, 230, 6, Vertical(230, White, 272, Gold), Black, 2, true);
    Text(I, "presents", 320, 300, 3, Solid(Rgb(200, 210, 240)), Black, 1, true);
    return I;
}

TImage Maker() {
    TPainter P(640, 480);
    P.Rect(0, 0, 640, 480, Solid(White));
    P.Ring(320, 170, 70, 70, 12, Solid(Rgb(226, 52, 52)));
    P.Ring(320, 170, 48, 48, 10, Solid(Rgb(58, 112, 226)));
    P.Ellipse(320, 170, 26, 26, Solid(Rgb(250, 200, 50)));
    TImage I = P.Resolve();
    // An outline radius of 0 means the Edge colour is never drawn here.
    Text(I, "MARLEK WORKS", 320, 280, 5, Solid(Rgb(40, 40, 60)), White, 0, true);
    Text(I, "since 2004", 320, 330, 2, Solid(Rgb(110, 110, 130)), White, 0, true);
    return I;
}

// The title: the five buttons of the title menu at (60, 30 + 50 i), 140 x 40.
TImage Title() {
    TPainter P(640, 480);
    P.Rect(0, 0, 640, 480, Vertical(0, Rgb(70, 40, 120), 480, Rgb(10, 14, 40)));
    Scatter(P, 7);
    const char* const Labels[5] = {"START", "CONTINUE", "SELECT", "SCREEN", "QUIT"};
    const TRgba Faces[5] = {Rgb(60, 150, 80), Rgb(60, 110, 190), Rgb(170, 110, 50), Rgb(110, 110, 130),
                            Rgb(170, 60, 70)};
    // Button N spans x 60..200 and y 30 + 50N..70 + 50N; for N = 2 that is y 130..170.
    for (int N = 0; N < 5; ++N) Button(P, 60, 30 + 50 * N, 200, 70 + 50 * N, Faces[N]);
    TImage I = P.Resolve();
    // Labels are centred on the buttons' middle x 130 (60 + 140 / 2), 13 pixels below each
    // button's top.
    for (int N = 0; N < 5; ++N) Text(I, Labels[N], 130, 43 + 50 * N, 2, Solid(White), Pal::Outline, 1, true);
    Text(I, "MIRVO!", 430, 70, 11, Vertical(70, Rgb(255, 250, 200), 147, Rgb(250, 150, 40)), Pal::Outline, 4, true);
    Text(I, "A PUZZLE OF PUSHES AND BLASTS", 430, 175, 2, Solid(Rgb(220, 220, 255)), Pal::Outline, 1, true);
    return I;
}

TImage HiScoreTitle() {
    TImage I(420, 90, Black);
    Text(I, "HIGH SCORES", 210, 24, 6, Vertical(24, Rgb(255, 230, 120), 66, Rgb(230, 90, 30)), Rgb(90, 20, 10), 3,
         true);
    return I;
}

// Added over a dark red screen: faint beams behind the table.
TImage HiScoreDeco() {
    TImage I(640, 300, Black);
    for (int Y = 0; Y < I.H; ++Y)
        for (int X = 0; X < I.W; ++X) {
            // Diagonal bands: the sine runs along X + 0.6 Y on a 24-pixel scale and is mapped into
            // 0..1.
            const double Beam = 0.5 + 0.5 * std::sin((X + Y * 0.6) / 24.0);
            const double Fade = 1.0 - double(Y) / I.H;
            // Fade falls from 1 on the top row to nearly 0 on the bottom one, so V is at most 40;
            // a V of 40 gives (40, 13, 20), a dim red.
            const int V = int(40 * Beam * Fade);
            I.At(X, Y) = Rgb(V, V / 3, V / 2);
        }
    return I;
}

TImage StaffBack() {
    TPainter P(640, 480);
    P.Rect(0, 0, 640, 480, Vertical(0, Rgb(8, 10, 30), 480, Rgb(30, 12, 40)));
    P.RoundRect(100, 70, 540, 460, 16, Solid(Rgb(255, 255, 255, 0)));
    P.Ring(320, 40, 40, 12, 3, Solid(Rgb(250, 200, 50)));
    TImage I = P.Resolve();
    // Any pixel whose alpha is still zero after resolving gets the gradient's top colour (8, 10,
    // 30).
    for (int Y = 0; Y < I.H; ++Y)
        for (int X = 0; X < I.W; ++X)
            if (!I.At(X, Y).A) I.At(X, Y) = Rgb(8, 10, 30);
    Text(I, "STAFF", 320, 32, 3, Solid(Rgb(250, 220, 130)), Black, 1, true);
    return I;
}

// A panel of the menus: keyed outside its rounded shape.
TPainter Panel(int W, int H, TRgba Face) {
    TPainter P(W, H);
    // A 3-pixel rim at radius 12 around a face at radius 9, shaded from 1.3 to 0.7 of Face top to
    // bottom.
    P.RoundRect(0, 0, W, H, 12, Solid(Pal::Outline));
    P.RoundRect(3, 3, W - 3, H - 3, 9, Vertical(0, Shade(Face, 1.3), H, Shade(Face, 0.7)));
    return P;
}

TImage StageSelect() {
    TPainter P = Panel(192, 204, Rgb(70, 90, 150));
    // A black well of 180 x 120, the size of a stage thumbnail.
    P.Rect(6, 32, 186, 152, Solid(Black));
    P.Rect(6, 156, 66, 186, Solid(Black));
    Button(P, 71, 155, 97, 183, Rgb(80, 140, 220));
    Button(P, 100, 155, 126, 183, Rgb(60, 170, 80));
    Button(P, 129, 155, 155, 183, Rgb(80, 140, 220));
    Button(P, 71, 184, 103, 200, Rgb(110, 110, 160));
    Button(P, 122, 184, 154, 200, Rgb(110, 110, 160));
    Button(P, 162, 170, 188, 198, Rgb(190, 60, 70));
    // White triangles pointing left and right on the first and third buttons.
    P.Polygon({{90, 161}, {90, 177}, {78, 169}}, Solid(White));
    P.Polygon({{136, 161}, {136, 177}, {148, 169}}, Solid(White));
    TImage I = P.Resolve();
    Text(I, "STAGE SELECT", 96, 10, 2, Solid(White), Pal::Outline, 1, true);
    Text(I, "OK", 113, 166, 1, Solid(White), Pal::Outline, 1, true);
    Text(I, "-5", 87, 189, 1, Solid(White), Pal::Outline, 1, true);
    Text(I, "+5", 138, 189, 1, Solid(White), Pal::Outline, 1, true);
    Text(I, "X", 175, 178, 2, Solid(White), Pal::Outline, 1, true);
    return I;
}

// The in-game menu: six rows at (8, 50 + 18 i), 120 x 16; the music state goes at (87, 104).
TImage GameMenu() {
    TPainter P = Panel(136, 158, Rgb(60, 70, 110));
    // Six dark rows, 120 x 16 from x 8, one every 18 pixels; row 3 (MUSIC) starts at y 104.
    for (int N = 0; N < 6; ++N) P.RoundRect(8, 50 + 18 * N, 128, 66 + 18 * N, 4, Solid(Rgb(30, 34, 60)));
    TImage I = P.Resolve();
    Text(I, "MENU", 68, 16, 3, Vertical(16, White, 37, Gold), Pal::Outline, 1, true);
    const char* const Labels[6] = {"RETRY", "BACK ONE", "UNDO", "MUSIC", "TITLE", "RETURN"};
    // Labels are left-aligned 6 pixels into their rows, with no outline.
    for (int N = 0; N < 6; ++N) Text(I, Labels[N], 14, 55 + 18 * N, 1, Solid(White), Pal::Outline, 0);
    return I;
}

TImage MusicState() {
    TImage I(40, 30, Rgb(20, 20, 30));
    // A green band labelled ON above a red band labelled OFF, both labels centred at x 20.
    I.FillRect(1, 1, 38, 13, Rgb(40, 150, 70));
    I.FillRect(1, 16, 38, 13, Rgb(170, 50, 60));
    Text(I, "ON", 20, 4, 1, Solid(White), Black, 0, true);
    Text(I, "OFF", 20, 19, 1, Solid(White), Black, 0, true);
    return I;
}

// A stage as the player first sees it, shrunk to 180 x 120 by averaging.
TImage Thumbnail(const TStageMap& Map, const std::vector<TNamedPicture>& PlayPictures) {
    // Only the top 432 rows of the play screen are sampled, scaled down to 120 rows.
    const TImage Screen = PlayScreen(Map, PlayPictures);
    TImage I(180, 120, Black);
    constexpr double SX = 640.0 / 180, SY = 432.0 / 120;
    for (int Y = 0; Y < I.H; ++Y)
        for (int X = 0; X < I.W; ++X) {
            int R = 0, G = 0, B = 0, N = 0;
            // Each thumbnail pixel averages the screen block between its scaled edges: column 0
            // takes screen columns 0..2, column 1 takes 3..6. Rows likewise get 3 or 4, so N is
            // never 0.
            for (int J = int(Y * SY); J < int((Y + 1) * SY); ++J)
                for (int K = int(X * SX); K < int((X + 1) * SX); ++K) {
                    const TRgba C = Screen.At(K, J);
                    R += C.R, G += C.G, B += C.B, ++N;
                }
            I.At(X, Y) = Rgb(R / N, G / N, B / N);
            // An average of exactly (255, 0, 255) is nudged to green 1, so that exact colour never
            // appears in a thumbnail.
            if (I.At(X, Y).R == 255 && I.At(X, Y).G == 0 && I.At(X, Y).B == 255) I.At(X, Y).G = 1;
        }
    return I;
}

} // namespace

std::vector<TNamedPicture> ShellPictures(const std::vector<TStageMap>& Stages,
                                         const std::vector<TNamedPicture>& PlayPictures) {
    // The nine fixed pictures come first, under their resource names.
    std::vector<TNamedPicture> P = {
        {"logo", Logo()},          {"MARLEK", Maker()},         {"MVTEST", Title()},
        {"hiscore", HiScoreTitle()}, {"hsdeco", HiScoreDeco()}, {"STAFF", StaffBack()},
        {"STAGER", StageSelect()}, {"GameMENU", GameMenu()},    {"ONOFF", MusicState()},
    };
    for (size_t N = 0; N < Stages.size(); ++N) {
        char Name[16];
        // Stage numbers are padded to three digits, so stage 7 becomes MMAP007; numbers past 999
        // get more digits and still fit the 16-byte buffer.
        std::snprintf(Name, sizeof Name, "MMAP%3.3d", int(N));
        P.push_back({Name, Thumbnail(Stages[N], PlayPictures)});
    }
    return P;
}

TSafSource StaffText() {
    const char* const Lines[] = {
        "@MIRVO! 8",      "a puzzle of pushes and blasts", "@GAME DESIGN",  "The Mirvo team",
        "@STAGES",        "The Mirvo team",                "@PROGRAM",      "The Mirvo team",
        "@PICTURES AND SOUND", "drawn and played by code", "@THANK YOU FOR PLAYING", ":END",
    };
    std::string Text;
    // Every line ends in CR LF, the last one included.
    for (const char* L : Lines) Text += std::string(L) + "\r\n";
    // The bytes of the text are copied without a terminating zero.
    return {"STAFFTXT", "TXT", std::vector<uint8_t>(Text.begin(), Text.end())};
}
