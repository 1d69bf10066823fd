/*
 * Story pictures, driven by one table. Each TScene is tied to a stage, to before or after it, and
 * to an index. ScenePictures draws each scene's picture and lays the hero sprite over it. It then
 * adds a black text page for each page of text, naming all of them from stage and index.
 * SceneHeroes lists the hero placements under the same names. VisualMapBytes packs which scenes
 * exist into one byte per stage and rejects a table whose indices skip or go out of range.
 */
#include "tools/content/scene_pictures.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "stage/core/cell_codes.h"
#include "tools/content/board_parts.h"
#include "tools/content/palette.h"
#include "tools/content/scene_art.h"

namespace {

// VisualMapBytes returns one byte per stage for stages 0..20.
constexpr int VisualStages = 21;
constexpr TRgba Black = Rgb(0, 0, 0);

// Orvel at night: the dark tower over a sleeping town, its lamp out.
TImage DarkTower()
{
    TPainter P(640, 480);
    NightSky(P, Rgb(4, 6, 22), Rgb(30, 30, 70), 300, 11);
    // A dark disc drawn just off the bright one leaves a crescent moon.
    P.Ellipse(520, 80, 30, 30, Solid(Rgb(230, 230, 210)));
    P.Ellipse(532, 72, 27, 27, Solid(Rgb(8, 10, 30)));
    // Drawn back to front: far hills, the unlit tower (Lit 0, so no glow), two towns, then nearer
    // hills over their feet.
    Hills(P, 330, Rgb(18, 22, 40), 3);
    Tower(P, 320, 340, 60, 0);
    Town(P, 20, 250, 350, false, 5);
    Town(P, 400, 630, 355, false, 6);
    Hills(P, 380, Rgb(10, 12, 24), 4);
    // Shards of the orbs scattered down the tower's foot.
    for (int N = 0; N < 9; ++N) {
        // fmod varies the height by 0..12; for N = 2, 14 mod 13 gives y 353. Colours cycle through
        // the first five piece colours.
        const double X = 250 + N * 17, Y = 352 + std::fmod(N * 7.0, 13);
        P.Polygon({{X, Y}, {X + 6, Y - 5}, {X + 9, Y + 3}}, Solid(Shade(Pal::Piece[N % 5], 0.7)));
    }
    return P.Resolve();
}

// The tower's door, and the old lamp key that Mirvo holds up.
TImage AtTheDoor()
{
    TPainter P(640, 480);
    P.Rect(0, 0, 640, 296, Solid(Rgb(24, 26, 40)));
    // The clip keeps the bricks within the wall area, y 0..296.
    P.Clip(0, 0, 640, 296);
    for (int Row = 0; Row < 12; ++Row)
        for (int Col = -1; Col < 12; ++Col) {
            // Odd rows are moved by half a brick. Starting at column -1 covers the left edge: row
            // 1 starts at x -32.
            const double X = Col * 64 + (Row % 2) * 32, Y = Row * 26;
            const double V = 0.75 + Noise(Col + 20, Row, 9) * 0.35;
            P.RoundRect(X + 2, Y + 2, X + 62, Y + 24, 4, Solid(Shade(Pal::WallFront, V)));
        }
    P.Unclip();
    Band(P, 0, 296, 640, 480, Rgb(70, 62, 50), Rgb(20, 18, 16));
    // The outline is 12 pixels wider than the wood on each side. Radius 90 on a 180-wide door
    // rounds its whole top.
    P.RoundRect(380, 40, 560, 296, 90, Solid(Pal::Outline));
    P.RoundRect(392, 52, 548, 296, 78, Linear(392, 0, Shade(Pal::Wood, 0.9), 548, 0, Shade(Pal::Wood, 0.5)));
    for (int N = 1; N < 4; ++N)
        P.Line(392 + N * 39, 60, 392 + N * 39, 294, 3, Solid(Shade(Pal::Wood, 0.4)));
    P.Ellipse(520, 180, 8, 8, Solid(Pal::Gold));
    P.Ellipse(290, 50, 70, 70, Radial(290, 50, 70, Rgb(255, 220, 140, 120), Rgb(255, 200, 100, 0)));
    P.Ellipse(290, 50, 10, 14, Solid(Rgb(255, 230, 150)));
    // A translucent shadow on the floor line at y 296.
    P.Ellipse(182, 296, 56, 10, Solid(Rgb(0, 0, 0, 110)));
    TImage I = P.Resolve();
    // The key is drawn on its own painter and resolved, then laid onto the picture.
    TPainter K(120, 80);
    DrawKeyIcon(K, 30, 10, 1.6);
    I.Over(K.Resolve(), 214, 108);
    return I;
}

// A floor further up: pieces and bombs left by the storm; Mirvo stands in the board,
// drawn with it.
TImage PowderFloor()
{
    TPainter P(640, 480);
    Band(P, 0, 0, 640, 286, Rgb(30, 24, 40), Rgb(18, 14, 26));
    Band(P, 0, 286, 640, 480, Rgb(60, 52, 44), Rgb(12, 10, 10));
    TImage I = P.Resolve();
    const std::vector<uint8_t> Back = {ccWall, ccWall, ccWall, ccWall, ccWall, ccWall, ccWall, ccWall, ccWall};
    const std::vector<uint8_t> Mid = {ccWall, ccFloor, ccPiece1, ccBomb, ccPiece1, ccFloor, ccBomb, ccFloor, ccWall};
    const std::vector<uint8_t> Front = {ccWall, ccFloor, ccFloor, ccFloor, ccBomb, ccPiece3, ccFloor, ccFloor, ccWall};
    const std::vector<uint8_t> Edge = {ccWall, ccWall, ccWall, ccWall, ccWall, ccWall, ccWall, ccWall, ccWall};
    // Each CellRow is PartH tall, but rows are stacked only 36 apart, so each later row covers the
    // lower part of the one behind it. Drawing back to front gives the depth.
    TImage Board(PartW * 9, PartH + 3 * 36);
    Board.Over(CellRow(Back, -1), 0, 0);
    Board.Over(CellRow(Mid, -1), 0, 36);
    Board.Over(CellRow(Front, 1, TFace::Right, TArms::Push), 0, 72);
    Board.Over(CellRow(Edge, -1), 0, 108);
    // The board is enlarged twice to 2 * PartW * 9 wide. Placing it at 320 - PartW * 9 centres it
    // horizontally.
    I.Over(Board.Enlarged(2), 320 - PartW * 9, 150 - PartH - 3 * 36 + 24);
    // Powder in the air over the bombs.
    TPainter Sparks(640, 480);
    for (int N = 0; N < 40; ++N) {
        const double X = 200 + Noise(N, 1, 21) * 300, Y = 60 + Noise(N, 2, 21) * 200;
        // Green is 190 + N % 60; with N below 40 this gives 190..229.
        Sparks.Ellipse(X, Y, 1.6, 1.6, Solid(Rgb(255, 190 + N % 60, 90)));
    }
    I.Over(Sparks.Resolve(), 0, 0);
    return I;
}

// A high window: the town far below, the lamp humming above; Mirvo stands on the sill.
TImage HighWindow()
{
    TPainter P(640, 480);
    P.Rect(0, 0, 640, 480, Solid(Shade(Pal::WallFront, 0.6)));
    // The view through the window is clipped to x 160..480, y 30..296.
    P.Clip(160, 30, 480, 296);
    Band(P, 160, 30, 480, 296, Rgb(10, 12, 40), Rgb(50, 40, 90));
    for (int N = 0; N < 50; ++N)
        P.Ellipse(160 + Noise(N, 1, 31) * 320, 30 + Noise(N, 2, 31) * 170, 1.2, 1.2, Solid(Rgb(220, 220, 255)));
    Hills(P, 250, Rgb(24, 24, 50), 8);
    Town(P, 170, 470, 270, false, 12);
    P.Unclip();
    // The arch: wall outside it, a dark frame along it.
    auto InArch = [](double X, double Y, double Inset) {
        // Inside means within x 150+Inset..490-Inset and either below y 190 or within the circle
        // of radius 170-Inset around (320, 190). At Inset 0 the arch's top is at y 20.
        const double CX = 320, CY = 190, R = 170 - Inset;
        return X >= 150 + Inset && X <= 490 - Inset && (Y >= CY || (X - CX) * (X - CX) + (Y - CY) * (Y - CY) <= R * R);
    };
    // Wall colour fills everything in the box outside the arch.
    P.Shape(140, 0, 500, 296, [&](double X, double Y) { return !InArch(X, Y, 0); },
            Solid(Shade(Pal::WallFront, 0.6)));
    // The frame is the 10-pixel band inside the arch's edge. It covers x 150..160 and 480..490 and
    // the top near y 20..30, the gap between the arch and the clipped view.
    P.Shape(140, 0, 500, 296, [&](double X, double Y) { return InArch(X, Y, 0) && !InArch(X, Y, 10); },
            Solid(Pal::Outline));
    P.Rect(0, 0, 640, 30, Radial(320, -40, 260, Rgb(255, 210, 120), Shade(Pal::WallFront, 0.6)));
    P.Rect(140, 294, 500, 310, Solid(Shade(Pal::WallTop, 0.8)));
    Band(P, 0, 340, 640, 480, Rgb(40, 36, 46), Rgb(14, 12, 18));
    return P.Resolve();
}

// The lamp room: the five orbs together again.
TImage LampRoom()
{
    TPainter P(640, 480);
    P.Rect(0, 0, 640, 480, Radial(320, 150, 420, Rgb(90, 60, 40), Rgb(12, 8, 16)));
    // Sixteen rays, π/8 apart. Each is a thin triangle 0.12 radians wide reaching 600 pixels, so
    // it runs past the screen.
    for (int N = 0; N < 16; ++N) {
        const double A = N * 3.14159265 / 8;
        P.Polygon({{320, 150}, {320 + 600 * std::cos(A - 0.06), 150 + 600 * std::sin(A - 0.06)},
                   {320 + 600 * std::cos(A + 0.06), 150 + 600 * std::sin(A + 0.06)}},
                  Solid(Rgb(255, 220, 140, 40)));
    }
    P.Ellipse(320, 150, 140, 140, Radial(320, 150, 140, Rgb(255, 240, 190, 230), Rgb(255, 200, 100, 0)));
    for (int N = 0; N < 5; ++N) {
        // Starting at -π/2 puts the first orb at the top. The five then follow at 72-degree steps
        // on an ellipse 95 wide and 80 tall.
        const double A = -3.14159265 / 2 + N * 2 * 3.14159265 / 5;
        Orb(P, 320 + 95 * std::cos(A), 150 + 80 * std::sin(A), 26, Pal::Piece[N]);
    }
    Band(P, 0, 300, 640, 480, Rgb(50, 36, 30), Rgb(16, 10, 10));
    return P.Resolve();
}

// Dawn over Orvel, seen from a knoll in front of the town.
TImage Dawn()
{
    TPainter P(640, 480);
    Band(P, 0, 0, 640, 330, Rgb(70, 110, 190), Rgb(255, 180, 110));
    // Below the sky band the screen is filled with the band's bottom colour, so the horizon shows
    // no seam.
    P.Rect(0, 330, 640, 480, Solid(Rgb(255, 180, 110)));
    P.Ellipse(470, 320, 120, 120, Radial(470, 320, 120, Rgb(255, 250, 210), Rgb(255, 200, 120, 0)));
    P.Ellipse(470, 320, 44, 44, Solid(Rgb(255, 240, 190)));
    Hills(P, 320, Rgb(90, 120, 80), 3);
    // The same tower and towns as DarkTower, now lit. The same seeds 3..6 give the same hills and
    // houses.
    Tower(P, 320, 340, 60, 1);
    Town(P, 20, 250, 350, true, 5);
    Town(P, 400, 630, 355, true, 6);
    Hills(P, 380, Rgb(50, 80, 50), 4);
    // The knoll in the lower left is where the hero of this scene stands.
    P.Ellipse(60, 440, 180, 144, Linear(0, 296, Rgb(66, 104, 58), 0, 480, Rgb(34, 56, 34)));
    return P.Resolve();
}

// The text of a page: up to five lines added into the band, centred.
TImage TextPage(const std::vector<std::string>& Lines)
{
    // Lines are checked by character count, not by drawn width.
    if (Lines.size() > 5)
        throw std::runtime_error("a text page holds five lines at most");
    TImage I(640, 480, Black);
    // Five lines at 24-pixel steps take y 320..416.
    int Y = 320;
    for (const std::string& L : Lines) {
        if (L.size() > 50)
            throw std::runtime_error("a text line is wider than the screen: " + L);
        SceneText(I, L, 320, Y, 2, Solid(Rgb(235, 230, 205)), Black, 0, true);
        Y += 24;
    }
    return I;
}

// One scene of the story. Index orders scenes within one stage and side. Draw paints the picture,
// Hero is drawn over it when present, and each entry of Pages becomes one text page.
struct TScene {
    int Stage;
    bool After;
    int Index;
    TImage (*Draw)();
    std::optional<TFigure> Hero;
    std::vector<std::vector<std::string>> Pages;
};

TPose Posed(TFace Face, TArms Arms)
{
    TPose P;
    P.Face = Face;
    P.Arms = Arms;
    return P;
}

// Built once on first call and returned by reference. The order matters to VisualMapBytes: index N
// of a stage and side must come after index N - 1.
const std::vector<TScene>& Story()
{
    static const std::vector<TScene> S = {
        {0, false, 0, DarkTower, std::nullopt,
         {{"Long ago the lamp of Orvel's tower", "lit the valley every dawn.",
           "Five orbs turned in its light:", "red, blue, green, gold and violet."},
          {"One night of storm the orbs fell.", "They broke into a thousand pieces,",
           "strewn over the tower's floors,", "and the sun has not risen since."}}},
        {0, false, 1, AtTheDoor, TFigure{Posed(TFace::Down, TArms::Cheer), 4, 110, 104},
         {{"Mirvo, the lamp keeper's helper,", "takes down the old key.",
           "\"Floor by floor I'll clear the way", "and bring the colours home!\""}}},
        {5, false, 0, PowderFloor, std::nullopt,
         {{"The lower floors are clear.", "Up here the air smells of powder:",
           "the storm left bombs among the pieces.", "One spark, and a whole row goes up..."},
          {"Mirvo grins.", "\"Then a spark is what I need.\""}}},
        {14, false, 0, HighWindow, TFigure{Posed(TFace::Up, TArms::Side), 3, 266, 150},
         {{"From a high window Mirvo sees the town,", "small and dark, far below.",
           "Above, the lamp has begun to hum.", "Only a few floors are left."}}},
        {20, true, 0, LampRoom, TFigure{Posed(TFace::Down, TArms::Cheer), 3, 266, 150},
         {{"At the top the five colours meet again.", "The lamp turns, slowly at first,",
           "then faster and brighter..."}}},
        {20, true, 1, Dawn, TFigure{Posed(TFace::Down, TArms::Cheer), 2, 34, 200},
         {{"...and for the first time in a hundred", "nights, the sun rises over Orvel.",
           "The town wakes to its colours."},
          {"Thank you for playing MIRVO!"}}},
    };
    return S;
}

// %3.3d pads the stage to three digits. Stage 5, index 0 gives "Vis_0050"; stage 20 after, index 1
// gives "VisP0201". Longer results would be cut to fit the 32-byte buffer.
std::string Name(const char* Format, int Stage, int Index)
{
    char N[32];
    std::snprintf(N, sizeof N, Format, Stage, Index);
    return N;
}

std::string PageName(const TScene& S, int Page)
{
    char N[32];
    // Appends _page to the scene's code: page 1 of stage 5, index 0 is "Txt_0050_1".
    std::snprintf(N, sizeof N, S.After ? "TxtP%3.3d%d_%d" : "Txt_%3.3d%d_%d", S.Stage, S.Index, Page);
    return N;
}

std::string SceneName(const TScene& S)
{
    return Name(S.After ? "VisP%3.3d%d" : "Vis_%3.3d%d", S.Stage, S.Index);
}

} // namespace

// Each scene's picture comes first, then its text pages in order.
std::vector<TNamedPicture> ScenePictures()
{
    std::vector<TNamedPicture> P;
    for (const TScene& S : Story()) {
        TImage I = S.Draw();
        if (S.Hero)
            I.Over(Mirvo(S.Hero->Pose, S.Hero->Scale), S.Hero->X, S.Hero->Y);
        P.push_back({SceneName(S), std::move(I)});
        for (size_t N = 0; N < S.Pages.size(); ++N)
            P.push_back({PageName(S, int(N)), TextPage(S.Pages[N])});
    }
    return P;
}

// Only scenes with a hero appear, under the same name as their picture.
std::vector<std::pair<std::string, TFigure>> SceneHeroes()
{
    std::vector<std::pair<std::string, TFigure>> H;
    for (const TScene& S : Story())
        if (S.Hero)
            H.emplace_back(SceneName(S), *S.Hero);
    return H;
}

std::vector<uint8_t> VisualMapBytes(int LastStage)
{
    std::vector<uint8_t> Map(VisualStages, 0);
    for (const TScene& S : Story()) {
        const std::string What = "scene " + std::to_string(S.Index) + (S.After ? " after" : " before") + " stage " +
                                 std::to_string(S.Stage);
        // Index is limited to 0..3 because each side has four bits. LastStage must be at least 20
        // for this table.
        if (S.Stage < 0 || S.Stage > LastStage || S.Stage >= VisualStages || S.Index < 0 || S.Index > 3)
            throw std::runtime_error(What + " is out of range");
        if (S.After && S.Stage == 0)
            throw std::runtime_error(What + ": the scenes after stage 0 would show as the ones before it");
        // Bits 0..3 mark scenes before the stage, bits 4..7 scenes after it.
        const int Shift = S.After ? 4 : 0;
        // The shift binds before & 1, so this tests the bit of the previous index. For stage 20
        // after, index 1: Shift 4 needs bit 4, which the LampRoom entry set. That leaves Map[20]
        // at 0x30.
        if (S.Index > 0 && !(Map[S.Stage] >> (Shift + S.Index - 1) & 1))
            throw std::runtime_error(What + " follows no scene " + std::to_string(S.Index - 1));
        // A repeated entry sets the same bit again without error.
        Map[S.Stage] |= uint8_t(1 << (Shift + S.Index));
    }
    return Map;
}
