/*
 * Builds preview images from the named pictures. The play screen is laid out from the board parts,
 * an animation frame and the status pictures; start and result screens show sample numbers. A
 * contact sheet stacks those screens, filmstrips of chosen animation frames, and every picture
 * with its name and size. Pictures are found by name with Find and cropped on the same grids the
 * sheets use. ContactSheet places items left to right in wrapping rows, then paints every caption
 * and image onto one canvas sized from the last row.
 */
#include "tools/content/contact_sheet.h"

#include <algorithm>

#include "stage/core/map_loader.h"
#include "tools/content/dot_font.h"
#include "tools/content/palette.h"

namespace {

// Returns the first picture with this name. When none matches, it returns one shared
// default-constructed image.
const TImage& Find(const std::vector<TNamedPicture>& Pictures, const std::string& Name)
{
    for (const TNamedPicture& P : Pictures)
        if (P.Name == Name)
            return P.Img;
    static const TImage None;
    return None;
}

// Keyed pictures show their magenta; pictures with an alpha plane are laid over grey.
TImage Opaque(const TImage& I)
{
    // A picture counts as an alpha picture when any pixel has an alpha strictly between 0 and 255.
    // Alpha pictures are blended over grey by their alpha. Other pictures keep their opaque pixels
    // and turn alpha-0 pixels into the key colour.
    const bool Alpha = std::any_of(I.Px.begin(), I.Px.end(), [](TRgba P) { return P.A && P.A < 255; });
    TImage O = I;
    for (TRgba& P : O.Px)
        P = Alpha ? Mix(Rgb(96, 96, 108), TRgba{P.R, P.G, P.B, 255}, P.A / 255.0) : P.A ? P : Pal::Key;
    return O;
}

// A number as the digit strips print it: glyph 12 is the blank of unpadded numbers.
void Number(TImage& Screen, const TImage& Strip, int X, int Y, int Digits, int Value, bool ZeroPad = true)
{
    // A strip is 14 glyphs wide, and digits 0..9 are glyphs 0..9. Value 7 with 3 digits and no
    // padding becomes "  7", drawn as glyph 12, glyph 12, glyph 7. A value with more digits than
    // Digits is drawn in full.
    int W = Strip.W / 14;
    std::string Text = std::to_string(Value);
    Text = std::string(std::max(0, Digits - int(Text.size())), ZeroPad ? '0' : ' ') + Text;
    for (size_t I = 0; I < Text.size(); ++I) {
        int Glyph = Text[I] == ' ' ? 12 : Text[I] - '0';
        Screen.Over(Strip.Crop(Glyph * W, 0, W, Strip.H), X + int(I) * W, Y);
    }
}

void Banner(TImage& Screen, const TImage& Font, const std::string& Text, int Y)
{
    // Centres the text across 640 pixels using 9 x 15 glyphs. The font starts at character code
    // 32.
    int X = (640 - 9 * int(Text.size() - 1)) / 2;
    for (size_t I = 0; I < Text.size(); ++I)
        Screen.Over(Font.Crop((Text[I] - 32) * 9, 0, 9, 15), X + int(I) * 9, Y);
}

TImage Frame(const TImage& Sheet, int P)
{
    // Frame P of the animation sheet, 10 frames to a row. Frame 115 is at (180, 528).
    return Sheet.Crop((P % 10) * 36, (P / 10) * 48, 36, 48);
}

TImage Part(const TImage& Sheet, int Code)
{
    // The same grid as BoardPartsSheet, 16 parts to a row.
    return Sheet.Crop((Code & 15) * 36, (Code / 16) * 48, 36, 48);
}

// Adds Src onto I at (X, Y), saturating, as the explosion bursts are drawn.
void AddOnto(TImage& I, const TImage& Src, int X, int Y)
{
    // Only source pixels with nonzero alpha are added, and only where they land inside I. Each
    // channel is clamped at 255.
    for (int J = 0; J < Src.H; ++J)
        for (int K = 0; K < Src.W; ++K)
            if (I.Inside(X + K, Y + J) && Src.At(K, J).A) {
                TRgba& D = I.At(X + K, Y + J);
                D = Rgb(std::min(255, D.R + Src.At(K, J).R), std::min(255, D.G + Src.At(K, J).G),
                        std::min(255, D.B + Src.At(K, J).B));
            }
}

// One animation as the board shows it: each frame over the cell's own part, in a
// 64 x 64 box, with the explosion bursts added when Bursts.
TImage Filmstrip(const std::vector<TNamedPicture>& Pictures, const std::vector<int>& Frames, int Under, bool Bursts)
{
    const TImage &Parts = Find(Pictures, "BPARTS"), &Anim = Find(Pictures, "AParts"), &Bomb = Find(Pictures, "Bomb6464");
    // Each frame takes a 66-pixel slot in a 64-pixel-high strip. The cell sits at (14, 14) in its
    // slot, and the burst is drawn 14 pixels up and left of the cell, from the slot's corner.
    TImage Strip(int(Frames.size()) * 66, 64, Rgb(0, 0, 0));
    for (size_t I = 0; I < Frames.size(); ++I) {
        int X = int(I) * 66 + 14, Y = 14;
        // Part 8 is drawn 36 pixels higher first, in the place of the cell above, as on the board.
        // Only its rows 22..47 fall inside the strip.
        Strip.Over(Part(Parts, 8), X, Y - 36);
        Strip.Over(Part(Parts, Under), X, Y);
        Strip.Over(Frame(Anim, Frames[I]), X, Y);
        if (Bursts && I < 10)
            AddOnto(Strip, Bomb.Crop(int(I) * 64, 0, 64, 64), X - 14, Y - 14);
    }
    return Strip;
}

} // namespace

// The screen stays black if LoadStageMap fails. Rows are drawn top to bottom, so each cell's top
// 12 rows cover the ground of the row above. Cell (X, Y) goes to (X*36 + offset - 40, Y*36 - 36),
// so cell (1, 1) at offset 0 goes to (-4, 0). Code 0 draws nothing. The player is animation frame
// 115 (column 5, row 11), drawn over its start cell.
TImage PlayScreen(const TStageMap& Map, const std::vector<TNamedPicture>& Pictures)
{
    TImage Screen(640, 480, Rgb(0, 0, 0));
    TLoadedMap Loaded;
    std::string Message;
    if (!LoadStageMap(Map, "preview", Loaded, Message))
        return Screen;
    const TImage &Parts = Find(Pictures, "BPARTS"), &Anim = Find(Pictures, "AParts");
    for (int Y = 1; Y <= 12; ++Y)
        for (int X = 1; X <= 18; ++X) {
            uint8_t Code = Loaded.Board[CellIndex(X, Y)];
            int PX = X * 36 + Loaded.BoardOffsetX - 40, PY = Y * 36 - 36;
            if (Code)
                Screen.Over(Parts.Crop((Code & 15) * 36, (Code / 16) * 48, 36, 48), PX, PY);
            if (X == Loaded.PlayerX && Y == Loaded.PlayerY)
                Screen.Over(Anim.Crop(5 * 36, 11 * 48, 36, 48), PX, PY);
        }
    // The status bar sits at row 444, below the board. All the numbers here are fixed sample
    // values.
    Screen.Put(Find(Pictures, "PlayStage"), 0, 444);
    const TImage &N2 = Find(Pictures, "Numeric2"), &N3 = Find(Pictures, "Numeric3");
    Number(Screen, N3, 2, 448, 8, 12340);
    Number(Screen, N2, 184, 448, 7, 1200);
    Number(Screen, N2, 184, 464, 7, 2455);
    Number(Screen, N3, 290, 448, 4, 17);
    Number(Screen, N2, 372, 464, 4, 42);
    Number(Screen, N3, 424, 448, 3, 12);
    Screen.Put(Find(Pictures, "Key"), 487, 446);
    return Screen;
}

namespace {

// Start and result screens built from fixed sample numbers, for the contact sheet only.
TImage StartScreen(const std::vector<TNamedPicture>& Pictures)
{
    TImage Screen(640, 480, Rgb(0, 0, 0));
    Screen.Over(Find(Pictures, "START"), 230, 170);
    Number(Screen, Find(Pictures, "Numeric"), 286, 220, 3, 7, false);
    Banner(Screen, Find(Pictures, "AN915"), "Stage constructor is Mirvo team.", 360);
    return Screen;
}

TImage ResultScreen(const std::vector<TNamedPicture>& Pictures)
{
    TImage Screen(640, 480, Rgb(0, 0, 0));
    const TImage& N = Find(Pictures, "Numeric");
    Screen.Put(Find(Pictures, "RESULT"), 160, 35);
    Number(Screen, N, 330, 80, 3, 7, false);
    Number(Screen, N, 224, 225, 8, 36);
    Number(Screen, N, 224, 315, 8, 2453);
    Screen.Put(Find(Pictures, "FLAG"), 180, 315);
    Number(Screen, N, 224, 410, 8, 18250);
    return Screen;
}

} // namespace

// Place keeps a cursor (X, Y) and the current row's height. An item that would pass the right edge
// starts a new row unless it is already first in its row, so an item wider than the sheet is still
// placed. Each item advances the cursor by the wider of its image and its caption at 6 pixels per
// character. Each row is as tall as its tallest image plus the 18-pixel label band.
TImage ContactSheet(const std::vector<TNamedPicture>& Pictures, const TImage& Screen)
{
    constexpr int Width = 1320, Pad = 12, Label = 18;
    const TRgba Back = Rgb(48, 50, 60), Text = Rgb(230, 232, 240);
    struct TPlaced {
        std::string Caption;
        TImage Img;
        int X, Y;
    };
    std::vector<TPlaced> Placed;
    int X = Pad, Y = Pad, RowH = 0;
    auto Place = [&](const std::string& Caption, TImage Img) {
        if (X + Img.W + Pad > Width && X > Pad) {
            X = Pad;
            Y += RowH + Pad;
            RowH = 0;
        }
        Placed.push_back({Caption, Img, X, Y});
        X += std::max(Img.W, int(Caption.size()) * 6) + Pad;
        RowH = std::max(RowH, Img.H + Label);
    };
    Place("play screen (preview of DEMOMAP)", Screen);
    Place("stage start", StartScreen(Pictures));
    Place("result of a perfect clear", ResultScreen(Pictures));
    const struct {
        const char* Caption;
        std::vector<int> Frames;
        int Under;
        bool Bursts;
    } Films[] = {
        {"walk down, up, right, left", {0, 1, 115, 2, 3, 116, 4, 5, 117, 6, 7, 118}, 4, false},
        {"push down, up, right, left; pushed pieces and bomb", {10, 11, 12, 13, 14, 15, 16, 17, 105, 106, 107, 108, 109, 18}, 4, false},
        {"a piece blown up (with the bursts)", {65, 65, 66, 67, 68, 69, 30, 31, 32, 33}, 4, true},
        {"a bomb blown up", {90, 90, 91, 92, 93, 94, 110, 111, 112, 113}, 4, true},
        {"breakable wall, key block, hidden exit", {50, 52, 54, 111, 60, 62, 64, 46, 55, 57, 59, 36, 41}, 4, false},
        {"hard block, block, hole block", {150, 152, 154, 155, 156, 158, 31, 120, 122, 124, 126, 128}, 4, false},
        {"exit opening; stage clear; into the exit", {95, 96, 97, 98, 99, 20, 21, 22, 23, 28, 29, 100, 102, 104}, 3, false},
        {"falling in, landing; waiting", {20, 21, 22, 23, 24, 25, 26, 27, 28, 140, 141}, 4, false},
    };
    for (const auto& F : Films)
        Place(F.Caption, Filmstrip(Pictures, F.Frames, F.Under, F.Bursts));
    for (const TNamedPicture& P : Pictures) {
        // Pictures up to 600 x 400 are shown doubled. BPARTS, at 576 x 144, becomes 1152 x 288 and
        // still fits the 1320-pixel width.
        int S = P.Img.W <= 600 && P.Img.H <= 400 ? 2 : 1;
        Place(P.Name + " " + std::to_string(P.Img.W) + "x" + std::to_string(P.Img.H) + (S > 1 ? " (x2)" : ""),
              Opaque(P.Img).Enlarged(S));
    }
    // The canvas height is known only after the last item is placed, so the canvas is made last.
    TImage Sheet(Width, Y + RowH + Pad, Back);
    for (const TPlaced& P : Placed) {
        PaintMask(Sheet, TextMask(P.Caption, 1, 1, 1), P.X, P.Y, Solid(Text));
        // The image starts 12 pixels below the caption (Label - 6), overlapping the last six rows
        // of the label band.
        Sheet.Put(P.Img, P.X, P.Y + Label - 6);
    }
    return Sheet;
}
