#include "tools/content/contact_sheet.h"

#include <algorithm>

#include "stage/core/map_loader.h"
#include "tools/content/dot_font.h"
#include "tools/content/palette.h"

namespace {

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
    const bool Alpha = std::any_of(I.Px.begin(), I.Px.end(), [](TRgba P) { return P.A && P.A < 255; });
    TImage O = I;
    for (TRgba& P : O.Px)
        P = Alpha ? Mix(Rgb(96, 96, 108), TRgba{P.R, P.G, P.B, 255}, P.A / 255.0) : P.A ? P : Pal::Key;
    return O;
}

TImage Scaled(const TImage& I, int S)
{
    TImage O(I.W * S, I.H * S);
    for (int Y = 0; Y < O.H; ++Y)
        for (int X = 0; X < O.W; ++X)
            O.At(X, Y) = I.At(X / S, Y / S);
    return O;
}

void Number(TImage& Screen, const TImage& Strip, int X, int Y, int Digits, int Value)
{
    int W = Strip.W / 14;
    std::string Text = std::to_string(Value);
    Text = std::string(std::max(0, Digits - int(Text.size())), '0') + Text;
    for (size_t I = 0; I < Text.size(); ++I)
        Screen.Over(Strip.Crop((Text[I] - '0') * W, 0, W, Strip.H), X + int(I) * W, Y);
}

} // namespace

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

TImage ContactSheet(const std::vector<TNamedPicture>& Pictures, const TImage& Screen)
{
    constexpr int Width = 1240, Pad = 12, Label = 18;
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
    for (const TNamedPicture& P : Pictures) {
        int S = P.Img.W <= 600 && P.Img.H <= 400 ? 2 : 1;
        Place(P.Name + " " + std::to_string(P.Img.W) + "x" + std::to_string(P.Img.H) + (S > 1 ? " (x2)" : ""),
              Scaled(Opaque(P.Img), S));
    }
    TImage Sheet(Width, Y + RowH + Pad, Back);
    for (const TPlaced& P : Placed) {
        PaintMask(Sheet, TextMask(P.Caption, 1, 1, 1), P.X, P.Y, Solid(Text));
        Sheet.Put(P.Img, P.X, P.Y + Label - 6);
    }
    return Sheet;
}
