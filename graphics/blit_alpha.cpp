/*
 * Alpha-blended blits driven by tables built once on first use. The source pixel's alpha byte
 * picks a step through RuleOf for the chosen band. All three channels then blend with that step's
 * two lookup tables. BlitAlphaOpacity maps an opacity to one of four bands, and BlitAlphaInvert
 * uses the inverted band.
 */
#include <array>
#include <cstring>
#include "graphics/bitmap.h"

// The alpha blends quantise the source's alpha byte into bands; each band's rule is a
// sum of shifted terms of s alone and of d alone, so a rule is two byte tables:
// new byte = OnS[s] + OnD[d], with integer arithmetic exactly as the rule is written.
namespace {

struct TBlendRule {
    uint8_t OnS[256];
    uint8_t OnD[256];
};

// Rule indexes run from 0 to 26 (8 + 4 + 4 + 3 + 8 steps), so this value never names a rule. A
// pixel whose alpha maps to it is left untouched.
constexpr uint8_t NoRule = 0xFF;

enum TBand { bnFull, bnHigh, bnMiddle, bnLow, bnInvert, bnCount };

// One band: the highest alpha of each step and its rule, alpha 1 upwards.
struct TStep {
    // A step covers the alphas from one above the previous step's Last up to its own Last. In
    // FullSteps, alphas 33 to 64 use the quarter rule.
    int Last;
    int (*Rule)(int s, int d);
};

constexpr TStep FullSteps[] = {
    {32, [](int s, int d) { return ((7 * d) >> 3) + (s >> 3); }},
    {64, [](int s, int d) { return ((3 * d) >> 2) + (s >> 2); }},
    {96, [](int s, int d) { return (d >> 1) + (d >> 3) + (s >> 2) + (s >> 3); }},
    {128, [](int s, int d) { return (s >> 1) + (d >> 1); }},
    {160, [](int s, int d) { return (s >> 1) + (s >> 3) + (d >> 2) + (d >> 3); }},
    {192, [](int s, int d) { return ((3 * s) >> 2) + (d >> 2); }},
    {254, [](int s, int d) { return ((7 * s) >> 3) + (d >> 3); }},
    {255, [](int s, int) { return s; }},
};
constexpr TStep HighSteps[] = {
    {95, [](int s, int d) { return ((13 * d) >> 4) + ((3 * s) >> 4); }},
    {159, [](int s, int d) { return ((5 * d) >> 3) + ((3 * s) >> 3); }},
    {254, [](int s, int d) { return ((3 * d) >> 3) + ((5 * s) >> 3); }},
    {255, [](int s, int d) { return ((6 * s) >> 3) + (d >> 2); }},
};
constexpr TStep MiddleSteps[] = {
    {95, [](int s, int d) { return ((7 * d) >> 3) + (s >> 3); }},
    {159, [](int s, int d) { return ((3 * d) >> 2) + (s >> 2); }},
    {254, [](int s, int d) { return ((5 * d) >> 3) + ((3 * s) >> 3); }},
    {255, [](int s, int d) { return (s >> 1) + (d >> 1); }},
};
constexpr TStep LowSteps[] = {
    {159, [](int s, int d) { return ((15 * d) >> 4) + (s >> 4); }},
    {254, [](int s, int d) { return ((13 * d) >> 4) + ((3 * s) >> 4); }},
    {255, [](int s, int d) { return ((3 * d) >> 2) + (s >> 2); }},
};
// The inverted source n = 255 - s; two steps are written with other terms than the full band's.
constexpr TStep InvertSteps[] = {
    {32, [](int s, int d) { return ((7 * d) >> 3) + ((255 - s) >> 3); }},
    {64, [](int s, int d) { return ((3 * d) >> 2) + ((255 - s) >> 2); }},
    {96, [](int s, int d) { return ((5 * d) >> 3) + ((3 * (255 - s)) >> 3); }},
    {128, [](int s, int d) { return ((255 - s) >> 1) + (d >> 1); }},
    {160, [](int s, int d) { return ((5 * (255 - s)) >> 3) + ((3 * d) >> 3); }},
    {192, [](int s, int d) { return ((3 * (255 - s)) >> 2) + (d >> 2); }},
    {254, [](int s, int d) { return ((7 * (255 - s)) >> 3) + (d >> 3); }},
    {255, [](int s, int) { return 255 - s; }},
};

struct TBlendTables {
    std::array<TBlendRule, 32> Rules{};
    // The step index for each band and alpha byte.
    uint8_t RuleOf[bnCount][256];

    TBlendTables() {
        int Next = 0;
        auto AddBand = [&](TBand Band, const TStep* Steps, size_t Count) {
            std::memset(RuleOf[Band], NoRule, 256);
            // a starts at 1, so alpha 0 keeps NoRule in every band. Each band's last step ends at
            // 255, so every other alpha gets a rule.
            int a = 1;
            for (size_t k = 0; k < Count; ++k, ++Next) {
                TBlendRule& R = Rules[Next];
                for (int v = 0; v < 256; ++v) {
                    // Every term depends on s alone or d alone, so the parts at 0 add up to the rule.
                    R.OnS[v] = uint8_t(Steps[k].Rule(v, 0) - Steps[k].Rule(0, 0));
                    R.OnD[v] = uint8_t(Steps[k].Rule(0, v));
                }
                for (; a <= Steps[k].Last; ++a) RuleOf[Band][a] = uint8_t(Next);
            }
        };
        AddBand(bnFull, FullSteps, std::size(FullSteps));
        AddBand(bnHigh, HighSteps, std::size(HighSteps));
        AddBand(bnMiddle, MiddleSteps, std::size(MiddleSteps));
        AddBand(bnLow, LowSteps, std::size(LowSteps));
        AddBand(bnInvert, InvertSteps, std::size(InvertSteps));
    }
};

const TBlendTables& Tables() {
    // A function-local static, built on the first call; C++11 makes its initialisation run once
    // even across threads.
    static const TBlendTables T;
    return T;
}

}  // namespace

void TBitmapX::BlitAlphaBands(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, int Band,
                              bool CopyAlpha) {
    // A source without an alpha plane draws nothing.
    if (!Source.HasAlpha || !ClipBlit(X, Y, SrcRect, Source)) return;
    if (CopyAlpha) CopyAlphaFrom(X, Y, SrcRect, Source);
    const TBlendTables& T = Tables();
    const uint8_t* RuleOf = T.RuleOf[Band];
    const int32_t w = SrcRect.Right - SrcRect.Left;
    for (int32_t j = 0; j < SrcRect.Bottom - SrcRect.Top; ++j) {
        uint8_t* D = Rows[Y + j] + 3 * X;
        const uint8_t* S = Source.Rows[SrcRect.Top + j] + 3 * SrcRect.Left;
        const uint8_t* A = Source.AlphaPlane.data() + static_cast<size_t>(SrcRect.Top + j) * Source.PixWidth +
                           SrcRect.Left;
        for (int32_t i = 0; i < w; ++i, D += 3, S += 3) {
            // Example: alpha 100 in bnFull falls in the step ending at 128, giving (s >> 1) + (d
            // >> 1).
            const uint8_t k = RuleOf[A[i]];
            if (k == NoRule) continue;
            const TBlendRule& R = T.Rules[k];
            D[0] = uint8_t(R.OnS[S[0]] + R.OnD[D[0]]);
            D[1] = uint8_t(R.OnS[S[1]] + R.OnD[D[1]]);
            D[2] = uint8_t(R.OnS[S[2]] + R.OnD[D[2]]);
        }
    }
}

void TBitmapX::BlitAlphaOpacity(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, int32_t Opacity,
                                bool CopyAlpha) {
    if (Opacity < 12) return;
    // Opacity below 12 draws nothing. 12 to 37 uses the low band, 38 to 64 the middle band, 65 to
    // 88 the high band, and 89 and above the full band, so 70 uses bnHigh.
    const TBand Band = Opacity >= 89 ? bnFull : Opacity >= 65 ? bnHigh : Opacity >= 38 ? bnMiddle : bnLow;
    BlitAlphaBands(X, Y, SrcRect, Source, Band, CopyAlpha);
}

void TBitmapX::BlitAlphaInvert(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, bool CopyAlpha) {
    BlitAlphaBands(X, Y, SrcRect, Source, bnInvert, CopyAlpha);
}
