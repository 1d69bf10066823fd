/*
 * Paints two animation sheets from pixel operations. AnimPartsSheet renders 160 cells of 36×48 and
 * lays them out ten to a row. The cells come from PlayerSprite poses, PushedObject, exit-pad
 * frames, and break-apart and settling sequences made from BoardPart tiles. Shatter and Settle
 * build each effect frame from a base tile. They place shards, smoke and sparks with Noise under a
 * fixed Seed per sequence. BurstSheet draws ten 64×64 explosion frames side by side on black.
 */
#include "tools/content/anim_parts.h"

#include <algorithm>
#include <cmath>

#include "tools/content/board_parts.h"
#include "tools/content/player.h"

namespace {

// The sheet is 10 cells wide and 16 high, which holds exactly these 160 frames.
constexpr int Frames = 160;

// The pixels of Part that differ from Under: the object alone.
TImage ObjectOf(const TImage& Part, const TImage& Under)
{
    // Keeps an opaque Part pixel where its colour differs from Under or Under is transparent
    // there; every other pixel keeps TImage's initial value.
    TImage O(Part.W, Part.H);
    for (int Y = 0; Y < Part.H; ++Y)
        for (int X = 0; X < Part.W; ++X) {
            TRgba A = Part.At(X, Y), B = Under.At(X, Y);
            if (A.A && (A.R != B.R || A.G != B.G || A.B != B.B || !B.A))
                O.At(X, Y) = A;
        }
    return O;
}

void BlendDisc(TImage& I, double CX, double CY, double R, TRgba Col, double Alpha)
{
    // Scans the disc's bounding box plus one pixel and skips pixels outside the image or with zero
    // alpha, so transparent areas stay untouched.
    for (int Y = int(CY - R); Y <= int(CY + R) + 1; ++Y)
        for (int X = int(CX - R); X <= int(CX + R) + 1; ++X) {
            if (!I.Inside(X, Y) || !I.At(X, Y).A)
                continue;
            double D = std::hypot(X + 0.5 - CX, Y + 0.5 - CY) / R;
            if (D <= 1.0)
                I.At(X, Y) = Mix(I.At(X, Y), Col, Alpha * (1.0 - D * D * 0.6));
        }
}

// Smoke over a cell, Strength 0..1.
void Smoke(TImage& I, double Strength, int Seed)
{
    // Shatter's frame 0 passes 0.25·0 = 0, so that frame gets no smoke.
    if (Strength <= 0)
        return;
    for (int K = 0; K < 6; ++K) {
        double X = 8 + Noise(K, 1, Seed) * 20, Y = 18 + Noise(K, 2, Seed) * 22;
        // Each of the six puffs grows with Strength: the radius is 4 + 5·Strength plus a noise
        // term.
        double R = 4 + 5 * Strength + Noise(K, 3, Seed) * 3;
        BlendDisc(I, X, Y, R, Mix(Rgb(90, 84, 80), Rgb(200, 195, 185), Noise(K, 4, Seed)), 0.7 * Strength);
    }
}

// Frame F (0..4) of Object breaking apart over Base.
TImage Shatter(const TImage& Object, const TImage& Base, int F, TRgba Heat, int Seed)
{
    TImage Out = Base;
    // Frame 0 shows the object in place with a 55% blend toward a pale colour, as a flash before
    // it breaks up.
    if (F == 0) {
        for (int Y = 0; Y < Object.H; ++Y)
            for (int X = 0; X < Object.W; ++X)
                if (Object.At(X, Y).A)
                    Out.At(X, Y) = Mix(Object.At(X, Y), Rgb(255, 250, 230), 0.55);
        return Out;
    }
    constexpr int G = 6;
    for (int GY = 0; GY < Object.H; GY += G)
        for (int GX = 0; GX < Object.W; GX += G) {
            int Seen = 0;
            for (int Y = GY; Y < GY + G; ++Y)
                for (int X = GX; X < GX + G; ++X)
                    Seen += Object.Inside(X, Y) && Object.At(X, Y).A;
            // The object is cut into 6×6 blocks, and empty blocks are skipped. From frame 2 on,
            // blocks drop out where Noise < 0.16·(F−1), a threshold of 0.16 at F = 2 and 0.48 at F
            // = 4.
            if (!Seen || Noise(GX, GY, Seed + F) < 0.16 * (F - 1))
                continue;
            double CX = GX + G / 2.0 - 18, CY = GY + G / 2.0 - 28;
            // The minimum of 1 avoids dividing by zero for a block centred on (18,28).
            double L = std::max(1.0, std::hypot(CX, CY));
            double V = 3.0 + 2.5 * Noise(GX, GY, Seed);
            int DX = int(std::lround(CX / L * V * F + (Noise(GY, GX, Seed) - 0.5) * 2 * F));
            // The −2F + 0.9F² term makes shards rise and then fall: −1.1, −0.4, 2.1 and 6.4 pixels
            // for F = 1 to 4, added to the outward push.
            int DY = int(std::lround(CY / L * V * F - 2.0 * F + 0.9 * F * F));
            // Shards shrink as they fly: 6×6 at F = 1, 4×4 at F = 2 and 3, 2×2 at F = 4.
            int Cut = F / 2;
            for (int Y = GY + Cut; Y < GY + G - Cut; ++Y)
                for (int X = GX + Cut; X < GX + G - Cut; ++X) {
                    if (!Object.Inside(X, Y) || !Object.At(X, Y).A || !Out.Inside(X + DX, Y + DY))
                        continue;
                    TRgba C = Mix(Object.At(X, Y), Heat, 0.18 * F);
                    // Each frame tints the shards 18% further toward Heat and darkens them by
                    // another 10%.
                    Out.At(X + DX, Y + DY) = Shade(C, 1.0 - 0.1 * F);
                }
        }
    Smoke(Out, 0.25 * F, Seed);
    return Out;
}

// Four frames of the cell After with the dust settling.
TImage Settle(const TImage& After, int T, bool Scorch, int Seed)
{
    TImage Out = After;
    // Scorch and smoke fade linearly over T = 0..3 (scorch alpha 0.5 to 0.125, smoke 0.8 to 0.2),
    // and the sparks drop from six to three.
    if (Scorch)
        BlendDisc(Out, 18, 30, 13, Rgb(40, 30, 25), 0.5 * (1.0 - T / 4.0));
    Smoke(Out, 0.8 * (1.0 - T / 4.0), Seed + 11);
    for (int K = 0; K < 6 - T; ++K) {
        int X = 4 + int(Noise(K, T, Seed) * 28), Y = 14 + int(Noise(T, K, Seed) * 30);
        if (Out.Inside(X, Y))
            Out.At(X, Y) = Rgb(255, 240, 180);
    }
    return Out;
}

// The player sinking into the open exit, K = 0..4.
TImage Sinking(int K)
{
    TPose P;
    P.Arms = TArms::Up;
    TImage Body = PlayerSprite(P), Out(36, 48);
    // Drop runs 5, 10, 15, 20, 25. Rows landing at 41 or below are dropped, and below row 19 only
    // columns 8 to 27 are kept.
    int Drop = 5 * (K + 1);
    for (int Y = 0; Y + Drop < 41; ++Y)
        for (int X = 0; X < 36; ++X)
            if (Body.At(X, Y).A && (Y + Drop < 19 || (X >= 8 && X < 28)))
                Out.At(X, Y + Drop) = Body.At(X, Y);
    return Out;
}

TImage Waiting(bool Snore)
{
    TPose P;
    P.Sleepy = true;
    P.Lift = Snore ? 1 : 0;
    TImage I = PlayerSprite(P);
    if (Snore) {
        TPainter C(36, 48);
        C.Polyline({{27, 1}, {32, 1}, {27, 6}, {32, 6}}, 1.3, Solid(Rgb(40, 40, 80)));
        C.Polyline({{31, 8}, {34, 8}, {31, 11}, {34, 11}}, 1.1, Solid(Rgb(40, 40, 80)));
        I.Over(C.Resolve(), 0, 0);
    }
    return I;
}

} // namespace

TImage AnimPartsSheet()
{
    std::vector<TImage> F(Frames, TImage(36, 48));
    const TFace Faces[4] = {TFace::Down, TFace::Up, TFace::Right, TFace::Left};
    for (int D = 0; D < 4; ++D)
        for (int S = 0; S < 2; ++S) {
            TPose Walk;
            Walk.Face = Faces[D];
            Walk.Step = S ? 1 : -1;
            // Walk frames sit at 2·D+S (0..7), and the push frames ten cells later (10..17); D =
            // 3, S = 1 gives 7 and 17.
            F[2 * D + S] = PlayerSprite(Walk);
            TPose Push = Walk;
            Push.Arms = TArms::Push;
            F[10 + 2 * D + S] = PlayerSprite(Push);
        }
    for (int D = 0; D < 4; ++D) {
        TPose Stand;
        Stand.Face = Faces[D];
        F[115 + D] = PlayerSprite(Stand);
    }
    const TFace Spin[4] = {TFace::Down, TFace::Right, TFace::Up, TFace::Left};
    for (int I = 0; I < 8; ++I) {
        TPose P;
        P.Face = Spin[I % 4];
        P.Arms = I % 2 ? TArms::Cheer : TArms::Up;
        P.Lift = I % 2;
        F[20 + I] = PlayerSprite(P);
    }
    TPose Land;
    Land.Squash = 1;
    F[28] = PlayerSprite(Land);
    TPose Cheer;
    Cheer.Arms = TArms::Cheer;
    Cheer.Lift = 3;
    F[29] = PlayerSprite(Cheer);
    for (int K = 0; K < 5; ++K)
        F[100 + K] = Sinking(K);
    F[140] = Waiting(false);
    F[141] = Waiting(true);

    for (int C = 28; C <= 32; ++C)
        F[105 + C - 28] = PushedObject(uint8_t(C));
    F[18] = PushedObject(36);

    const TImage Floor = BoardPart(4);
    for (int K = 0; K < 5; ++K) {
        TPainter C(36, 48);
        DrawFloor(C);
        // The exit pad is drawn at openness 0, 0.25, 0.5, 0.75 and 1 in frames 95..99.
        DrawExitPad(C, K / 4.0);
        F[95 + K] = C.Resolve();
    }
    const TRgba Fire = Rgb(255, 140, 40);
    auto Break = [&](int First, uint8_t Code, const TImage& Base, int Seed) {
        TImage Obj = ObjectOf(BoardPart(Code), Floor);
        for (int K = 0; K < 5; ++K)
            F[First + K] = Shatter(Obj, Base, K, Fire, Seed);
    };
    Break(50, 24, Floor, 24);
    Break(55, 25, BoardPart(6), 25);
    Break(60, 26, BoardPart(7), 26);
    for (int P = 0; P < 5; ++P)
        Break(65 + 5 * P, uint8_t(28 + P), Floor, 28 + P);
    Break(90, 36, Floor, 36);
    for (int T = 0; T < 4; ++T) {
        F[30 + T] = Settle(Floor, T, false, 30);
        F[35 + T] = Settle(BoardPart(6), T, false, 35);
        F[40 + T] = Settle(BoardPart(3), T, false, 40);
        F[45 + T] = Settle(BoardPart(7), T, false, 45);
        F[110 + T] = Settle(Floor, T, true, 110);
    }
    const TImage Hole = BoardPart(2), Crate = BoardPart(35);
    Break(120, 27, Hole, 27);
    for (int T = 0; T < 4; ++T)
        F[125 + T] = Settle(Hole, T, false, 125);
    TImage Bands = ObjectOf(BoardPart(34), Crate);
    for (int K = 0; K < 5; ++K)
        F[150 + K] = Shatter(Bands, Crate, K, Rgb(255, 255, 255), 34);
    // Frame 155 is the crate tile at settle step 2. Frames 156..159 are the crate breaking at F =
    // 1..4, so the F = 0 flash is left out.
    F[155] = Settle(Crate, 2, false, 155);
    TImage CrateObj = ObjectOf(Crate, Floor);
    for (int K = 1; K < 5; ++K)
        F[155 + K] = Shatter(CrateObj, Floor, K, Fire, 35);

    TImage Sheet(360, 16 * 48);
    for (int P = 0; P < Frames; ++P)
        Sheet.Put(F[P], (P % 10) * 36, (P / 10) * 48);
    return Sheet;
}

TImage BurstSheet()
{
    const double Strength[10] = {0.95, 1.0, 1.0, 0.9, 0.75, 0.6, 0.45, 0.3, 0.18, 0.08};
    TImage Sheet(640, 64, Rgb(0, 0, 0));
    for (int K = 0; K < 10; ++K) {
        // The radius grows from 9 at K = 0 to 28.8 at K = 9, with Strength setting each frame's
        // brightness.
        const double R = 9 + 2.2 * K;
        for (int Y = 0; Y < 64; ++Y)
            for (int X = 0; X < 64; ++X) {
                double DX = X + 0.5 - 32, DY = Y + 0.5 - 32;
                double A = std::atan2(DY, DX);
                // Two sine terms make the edge wobble with angle and shift from frame to frame;
                // pixels at or past it stay black.
                double Edge = R * (0.88 + 0.08 * std::sin(A * 5 + K * 1.3) + 0.05 * std::sin(A * 11 - K));
                double T = std::hypot(DX, DY) / Edge;
                if (T >= 1.0)
                    continue;
                // hot core, then a ring that moves out and cools as the burst ages
                double Ring = std::exp(-std::pow((T - std::min(0.75, 0.1 * K)) / 0.35, 2));
                // The ring's peak moves out to T = min(0.75, 0.1K) with width 0.35, and (1 − T²)
                // dims it toward the edge.
                double Heat = Strength[K] * Ring * (1.0 - T * T) * (0.85 + 0.3 * Noise(X, Y, K));
                Heat = std::clamp(Heat, 0.0, 1.0);
                // Three colour bands split at heat 0.33 and 0.66, each stretched ×3 to a 0..1 mix;
                // heat 0.8 gives (0.8 − 0.66)·3 = 0.42 toward the palest colour.
                TRgba C = Heat > 0.66 ? Mix(Rgb(255, 170, 60), Rgb(255, 245, 200), (Heat - 0.66) * 3)
                          : Heat > 0.33 ? Mix(Rgb(160, 40, 10), Rgb(255, 170, 60), (Heat - 0.33) * 3)
                                        : Mix(Rgb(0, 0, 0), Rgb(160, 40, 10), Heat * 3);
                Sheet.At(K * 64 + X, Y) = C;
            }
    }
    return Sheet;
}
