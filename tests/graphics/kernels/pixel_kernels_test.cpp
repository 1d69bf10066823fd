// The vectorised blits and colour fills against their rules written one byte at a time,
// over every pair of bytes, with and without key pixels, at widths that leave a tail.
#include <gtest/gtest.h>
#include "graphics/graphics_fixture.h"
#include <algorithm>
#include <functional>
#include "graphics/core/bitmap.h"
#include "graphics/kernels/kernel_choice.h"
#include "graphics/pixels.h"

using PixelKernels = GraphicsTest;

namespace {

// 263 is sixteen steps of 16 and 7 more, and x from 0 to 262 with y from 0 to 255 lets every byte
// meet every other in each channel pair.
constexpr int32_t W = 263, H = 256;  // 16 pixels a step leave 7 at the end of each row
const TPix Key{255, 0, 255};

// Channel pairs (source, destination) over the picture: blue (x, y), green (y, x), red (x + y, x).
std::unique_ptr<TBitmapX> Picture(bool Destination, int32_t Height = H) {
    auto B = TBitmapX::CreateBlank(W, Height, 0, false);
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < W; ++x) {
            // Pixel (255, 0) of the source has channels 255, 0, 255, the key itself, so even an
            // unsprinkled source holds one key.
            const uint8_t u = uint8_t(x), v = uint8_t(y), w = uint8_t(x + y);
            SetPixel(*B, x, y, Destination ? TPix{v, u, u} : TPix{u, v, w});
        }
    return B;
}

// Key pixels alone and in whole runs, and pixels one byte away from the key.
void SprinkleKeys(TBitmapX& B) {
    for (int32_t y = 0; y < B.PixHeight; ++y)
        for (int32_t x = 0; x < W; ++x) {
            // Rows that are multiples of 8 get a key run over x 16 to 63, three whole blocks of
            // sixteen; near-keys put green 1 in rows with y % 3 of 0 and red 254 in rows with y %
            // 3 of 1.
            if ((x + 3 * y) % 5 == 0 || (y % 8 == 0 && x >= 16 && x < 64)) SetPixel(B, x, y, Key);
            else if ((x + y) % 11 == 0) SetPixel(B, x, y, TPix{255, uint8_t(y % 3 == 0), uint8_t(255 - (y % 3 == 1))});
        }
}

using TByteRule = std::function<uint8_t(uint8_t S, uint8_t D, int Channel)>;

// Every pixel of Got against Rule(source, before); key sources leave the pixel where Keyed.
void ExpectRule(TBitmapX& Got, TBitmapX& Source, TBitmapX& Before, bool Keyed, const TByteRule& Rule,
                const std::string& Name) {
    // Reports at most three wrong pixels per call and stops both loops then, so one broken loop
    // does not flood the output.
    int Wrong = 0;
    for (int32_t y = 0; y < Got.PixHeight && Wrong < 3; ++y)
        for (int32_t x = 0; x < Got.PixWidth && Wrong < 3; ++x) {
            const TPix s = PixelOf(Source, x, y), d = PixelOf(Before, x, y);
            TPix e = d;
            // A key source, when Keyed, leaves the expected pixel as it was before.
            if (!Keyed || s != Key)
                for (int c = 0; c < 3; ++c) e[c] = Rule(s[c], d[c], c);
            const TPix g = PixelOf(Got, x, y);
            if (g != e) {
                ++Wrong;
                ADD_FAILURE() << Name << " at " << x << "," << y << ": s " << int(s[0]) << " " << int(s[1]) << " "
                              << int(s[2]) << ", d " << int(d[0]) << " " << int(d[1]) << " " << int(d[2]) << ", got "
                              << int(g[0]) << " " << int(g[1]) << " " << int(g[2]) << ", expected " << int(e[0])
                              << " " << int(e[1]) << " " << int(e[2]);
            }
        }
}

// Each set of loops this build and processor have, widest first.
std::vector<TIsa> LoopSets() {
    std::vector<TIsa> Sets;
    // Keeps each set not beyond the processor, which relies on TIsa ordering plain, SSE2, SSSE3,
    // AVX2 upward.
    for (TIsa Isa : {TIsa::Avx2, TIsa::Ssse3, TIsa::Sse2, TIsa::Plain})
        if (Isa <= ProcessorIsa()) Sets.push_back(Isa);
    return Sets;
}

std::string NameOf(TIsa Isa) {
    // Indexes by the enum's value, so the names match only while TIsa counts from plain at 0 to
    // AVX2 at 3.
    return std::array{"plain", "SSE2", "SSSE3", "AVX2"}[size_t(Isa)];
}

}  // namespace

TEST_F(PixelKernels, KeyedBlitRulesOverEveryBytePair) {
    using TMethod = void (TBitmapX::*)(int32_t, int32_t, TRect, const TBitmapX&);
    struct TCase {
        const char* Name;
        TMethod Blit;
        TByteRule Rule;
    };
    // Average halves each byte before adding, and multiply keeps the top byte of the product, so
    // 255 times 255 gives 254.
    const TCase Cases[] = {
        {"keyed", &TBitmapX::BlitKeyed, [](uint8_t s, uint8_t, int) { return s; }},
        {"average", &TBitmapX::BlitAverage, [](uint8_t s, uint8_t d, int) { return uint8_t((s >> 1) + (d >> 1)); }},
        {"add", &TBitmapX::BlitAdd, [](uint8_t s, uint8_t d, int) { return uint8_t(std::min(s + d, 255)); }},
        {"multiply", &TBitmapX::BlitMultiply, [](uint8_t s, uint8_t d, int) { return uint8_t((s * d) >> 8); }},
        {"xor", &TBitmapX::BlitXor, [](uint8_t s, uint8_t d, int) { return uint8_t(d ^ s); }},
        {"invert", &TBitmapX::BlitInvert, [](uint8_t s, uint8_t, int) { return uint8_t(255 - s); }},
    };
    for (const TIsa Isa : LoopSets()) {
        // The limit holds for every case on this set and ends with the iteration.
        const TLoopLimit Limit(Isa);
        for (const bool Keys : {false, true}) {
            auto S = Picture(false);
            if (Keys) SprinkleKeys(*S);
            const auto Before = Picture(true);
            for (const TCase& C : Cases) {
                // A fresh destination per case keeps blits from stacking; Before stays untouched
                // as the reference.
                auto D = Picture(true);
                (D.get()->*C.Blit)(0, 0, S->BoundsRect, *S);
                // Keyed is passed true every time, since each of these blits skips key pixels and
                // the source has one even without sprinkled keys.
                ExpectRule(*D, *S, *Before, true, C.Rule,
                           std::string(C.Name) + (Keys ? " with keys" : "") + " on " + NameOf(Isa));
            }
        }
    }
}

TEST_F(PixelKernels, ColourFillsOverEveryByteAndAmount) {
    struct TCase {
        std::string Name;
        std::function<void(TBitmapX&, bool KeepKey)> Fill;
        TByteRule Rule;
    };
    std::vector<TCase> Cases;
    for (int32_t a = 0; a < 256; ++a) {
        const uint8_t A = uint8_t(a);
        Cases.push_back({"lighten " + std::to_string(a),
                         [A](TBitmapX& B, bool K) { B.Lighten(B.BoundsRect, A, K, nullptr); },
                         [A](uint8_t, uint8_t d, int) { return uint8_t(std::min(d + A, 255)); }});
        // Each a gives a different colour; Part holds its parts in the pixel's channel order, so
        // each rule picks Part[c].
        const TColor Colour = 0x10000 * uint8_t(a * 7) + 0x100 * uint8_t(255 - a) + uint8_t(a ^ 0x5A);
        const uint8_t Part[3] = {ColorBlue(Colour), ColorGreen(Colour), ColorRed(Colour)};
        Cases.push_back({"tint " + std::to_string(a),
                         [=](TBitmapX& B, bool K) { B.TintRect(B.BoundsRect, Colour, A, K, nullptr); },
                         [=](uint8_t, uint8_t d, int c) {
                             // Both products are cut separately, so the full amount does not reach
                             // the colour: A 255, d 200, part 100 gives 0 + 99 = 99.
                             return uint8_t(((d * (255 - A)) >> 8) + ((A * Part[c]) >> 8));
                         }});
        Cases.push_back({"fill " + std::to_string(a),
                         [=](TBitmapX& B, bool K) { B.FillRectEx(B.BoundsRect, Colour, K, nullptr); },
                         [=](uint8_t, uint8_t, int c) { return Part[c]; }});
    }
    // Amounts from -5 to 205 cover below zero, the halving window 46 to 54, 100 that changes
    // nothing, and above 200.
    for (int32_t p = -5; p <= 205; ++p) {
        // f is the scale out of 64: p 25 gives 16, a quarter, and p at or below 0 gives 0.
        const int32_t f = std::max(p, 0) * 64 / 100;
        // Up is the amount added above 100: p 150 adds 127; past 200 it is 255, which turns every
        // byte to 255.
        const int32_t Up = p > 200 ? 255 : (p - 100) * 255 / 100;
        Cases.push_back({"brightness " + std::to_string(p),
                         [p](TBitmapX& B, bool K) { B.Brightness(B.BoundsRect, p, K, nullptr); },
                         [=](uint8_t, uint8_t d, int) {
                             return uint8_t(p == 100   ? d
                                            : p > 100  ? std::min(d + Up, 255)
                                            : p >= 46 && p <= 54 ? d >> 1
                                                                 : (d * f) >> 6);
                         }});
    }
    // The fills take one byte each: a few rows hold every byte in every channel.
    for (const bool Keys : {false, true}) {
        auto Before = Picture(true, 9);
        if (Keys) SprinkleKeys(*Before);
        for (const bool KeepKey : {false, true}) {
            // Without sprinkled keys the destination picture holds no key pixel, since the key
            // needs green 0 and red 255 but both come from x, so keeping keys would only repeat
            // the plain case.
            if (KeepKey && !Keys) continue;
            for (const TCase& C : Cases) {
                auto B = TBitmapX::CreateBlank(W, Before->PixHeight, 0, false);
                // Each case starts from a copy of Before, so fills do not stack.
                B->BlitCopy(0, 0, Before->BoundsRect, *Before, false);
                C.Fill(*B, KeepKey);
                // Before stands as both source and prior picture, since a fill that keeps keys
                // keeps the pixel that is itself the key.
                ExpectRule(*B, *Before, *Before, KeepKey, C.Rule,
                           C.Name + (Keys ? " with keys" : "") + (KeepKey ? " kept" : ""));
            }
        }
    }
}

TEST_F(PixelKernels, DoubleBlitAtEveryEdge) {
    auto S = Picture(false);
    SprinkleKeys(*S);
    // Places at the origin, past the left and top edges, at odd offsets, and near the far corner,
    // where 2W - 9 leaves 14 columns, seven source pixels doubled, and 2H - 5 leaves 8 rows, four
    // source rows.
    const TPoint At[] = {{0, 0}, {-1, -1}, {3, 2}, {-6, -3}, {-41, 7}, {200, 100}, {2 * W - 9, 2 * H - 5}};
    for (const TIsa Isa : LoopSets())
        for (const TPoint P : At) {
            const TLoopLimit Limit(Isa);
            // The destination is 5 columns and 3 rows wider than the doubled picture, filled with
            // the same colour as Before.
            auto D = TBitmapX::CreateBlank(2 * W + 5, 2 * H + 3, 0x336699, false);
            const auto Before = TBitmapX::CreateBlank(D->PixWidth, D->PixHeight, 0x336699, false);
            D->BlitDouble(P.X, P.Y, S->BoundsRect, *S);
            int Wrong = 0;
            for (int32_t y = 0; y < D->PixHeight; ++y)
                for (int32_t x = 0; x < D->PixWidth; ++x) {
                    // The arithmetic shift maps each pair of destination pixels to one source
                    // pixel; at P.X = -41, column 0 shows source column 20.
                    const int32_t i = (x - P.X) >> 1, j = (y - P.Y) >> 1;
                    const bool Inside = x >= P.X && y >= P.Y && i < W && j < H;
                    TPix e = PixelOf(*Before, x, y);
                    // Key source pixels leave the fill colour showing.
                    if (Inside && PixelOf(*S, i, j) != Key) e = PixelOf(*S, i, j);
                    // Counts every wrong pixel but reports only the first three.
                    if (PixelOf(*D, x, y) != e && ++Wrong <= 3)
                        ADD_FAILURE() << NameOf(Isa) << " at " << P.X << "," << P.Y << " pixel " << x << "," << y;
                }
        }
}

// The alpha blends sixteen pixels at a time against the same blends one pixel at a time,
// which run through the rules' byte tables: every byte pair, every alpha byte, in rows of
// one alpha, in rows where it changes from pixel to pixel or every five pixels, and in
// runs of 21 that end inside a block of sixteen.
TEST_F(PixelKernels, AlphaBandsAgainstOnePixelAtATime) {
    auto S = Picture(false);
    S->AllocAlpha();
    // Runs of 21 start at x 0, 21, 42 and so on, so most of them end inside a block of sixteen.
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            S->SetAlpha(x, y, uint8_t(y % 4 == 0   ? y
                                     : y % 4 == 1 ? (x * 7 + y * 13)
                                     : y % 4 == 2 ? (x / 5) * 37 + y
                                                  : (x / 21) * 97 + y));
    using TBlend = std::function<void(TBitmapX& D, const TRect& R, int32_t X, int32_t Y)>;
    // Opacities 100, 70, 50 and 20 and the inverted blend, each drawn into a destination the size
    // of the source picture.
    const std::pair<const char*, TBlend> Blends[] = {
        {"full", [&](TBitmapX& D, const TRect& R, int32_t X, int32_t Y) { D.BlitAlphaOpacity(X, Y, R, *S, 100, false); }},
        {"high", [&](TBitmapX& D, const TRect& R, int32_t X, int32_t Y) { D.BlitAlphaOpacity(X, Y, R, *S, 70, false); }},
        {"middle", [&](TBitmapX& D, const TRect& R, int32_t X, int32_t Y) { D.BlitAlphaOpacity(X, Y, R, *S, 50, false); }},
        {"low", [&](TBitmapX& D, const TRect& R, int32_t X, int32_t Y) { D.BlitAlphaOpacity(X, Y, R, *S, 20, false); }},
        {"invert", [&](TBitmapX& D, const TRect& R, int32_t X, int32_t Y) { D.BlitAlphaInvert(X, Y, R, *S, false); }},
    };
    for (const TIsa Isa : LoopSets())
        for (const auto& [Name, Blend] : Blends) {
            // Got and Want are both blended under this same limit.
            const TLoopLimit Limit(Isa);
            auto Got = Picture(true), Want = Picture(true);
            Blend(*Got, S->BoundsRect, 0, 0);
            for (int32_t y = 0; y < H; ++y)
                for (int32_t x = 0; x < W; ++x) Blend(*Want, {x, y, x + 1, y + 1}, x, y);
            int Wrong = 0;
            for (int32_t y = 0; y < H; ++y)
                for (int32_t x = 0; x < W; ++x)
                    if (PixelOf(*Got, x, y) != PixelOf(*Want, x, y) && ++Wrong <= 3)
                        ADD_FAILURE() << Name << " on " << NameOf(Isa) << " at " << x << "," << y << " alpha "
                                      << int(S->GetAlpha(x, y));
        }
}
