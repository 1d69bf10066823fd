#include <algorithm>
#include <array>
#include <utility>
#include <cstring>
#include "graphics/core/bitmap.h"
#include "graphics/kernels/sse_bytes.h"

// The alpha blends quantise the source's alpha byte into bands. Each band's rule is a
// sum of terms (x * Mul) shr Shift, x being the source byte s, the destination byte d,
// or the inverted source 255 - s, in integer arithmetic exactly as the rule is written.
// A rule runs per pixel through two byte tables (new = OnS[s] + OnD[d]), or on eight
// pixels at once in 16-bit lanes where they all fall under the same rule.
namespace {

enum TOperand : uint8_t { opS, opD, opN };

struct TTerm {
    TOperand Of;
    uint8_t Mul, Shift;
};

struct TStep {
    int Last;  // the highest alpha of the step
    uint8_t Count;
    TTerm Terms[4];
};

constexpr TStep FullSteps[] = {
    {32, 2, {{opD, 7, 3}, {opS, 1, 3}}},
    {64, 2, {{opD, 3, 2}, {opS, 1, 2}}},
    {96, 4, {{opD, 1, 1}, {opD, 1, 3}, {opS, 1, 2}, {opS, 1, 3}}},
    {128, 2, {{opS, 1, 1}, {opD, 1, 1}}},
    {160, 4, {{opS, 1, 1}, {opS, 1, 3}, {opD, 1, 2}, {opD, 1, 3}}},
    {192, 2, {{opS, 3, 2}, {opD, 1, 2}}},
    {254, 2, {{opS, 7, 3}, {opD, 1, 3}}},
    {255, 1, {{opS, 1, 0}}},
};
constexpr TStep HighSteps[] = {
    {95, 2, {{opD, 13, 4}, {opS, 3, 4}}},
    {159, 2, {{opD, 5, 3}, {opS, 3, 3}}},
    {254, 2, {{opD, 3, 3}, {opS, 5, 3}}},
    {255, 2, {{opS, 6, 3}, {opD, 1, 2}}},
};
constexpr TStep MiddleSteps[] = {
    {95, 2, {{opD, 7, 3}, {opS, 1, 3}}},
    {159, 2, {{opD, 3, 2}, {opS, 1, 2}}},
    {254, 2, {{opD, 5, 3}, {opS, 3, 3}}},
    {255, 2, {{opS, 1, 1}, {opD, 1, 1}}},
};
constexpr TStep LowSteps[] = {
    {159, 2, {{opD, 15, 4}, {opS, 1, 4}}},
    {254, 2, {{opD, 13, 4}, {opS, 3, 4}}},
    {255, 2, {{opD, 3, 2}, {opS, 1, 2}}},
};
// Two steps of the inverted blend are written with other terms than the full band's.
constexpr TStep InvertSteps[] = {
    {32, 2, {{opD, 7, 3}, {opN, 1, 3}}},
    {64, 2, {{opD, 3, 2}, {opN, 1, 2}}},
    {96, 2, {{opD, 5, 3}, {opN, 3, 3}}},
    {128, 2, {{opN, 1, 1}, {opD, 1, 1}}},
    {160, 2, {{opN, 5, 3}, {opD, 3, 3}}},
    {192, 2, {{opN, 3, 2}, {opD, 1, 2}}},
    {254, 2, {{opN, 7, 3}, {opD, 1, 3}}},
    {255, 1, {{opN, 1, 0}}},
};

enum TBand { bnFull, bnHigh, bnMiddle, bnLow, bnInvert, bnCount };


using TBytes8 = uint8_t __attribute__((vector_size(8)));
using TWords8 = uint16_t __attribute__((vector_size(16)));

// Count bytes of the destination (a multiple of 8) under rule K of Steps, in 16-bit
// lanes, sixteen bytes at a time with SSE2 and eight at the end; the rule's terms are
// constants here, so each rule gets its own loop.
template <const TStep* Steps, size_t K>
void BlendRun(uint8_t* D, const uint8_t* S, size_t Count) {
    constexpr TStep R = Steps[K];
    size_t b = 0;
#if MIRVO_SSE2
    auto Lanes = [=](__m128i s, __m128i d) {
        __m128i Sum = _mm_setzero_si128();
        for (int t = 0; t < R.Count; ++t) {
            const TTerm T = R.Terms[t];
            const __m128i x = T.Of == opS ? s : T.Of == opD ? d : _mm_sub_epi16(_mm_set1_epi16(255), s);
            Sum = _mm_add_epi16(Sum, _mm_srl_epi16(_mm_mullo_epi16(x, _mm_set1_epi16(T.Mul)), _mm_cvtsi32_si128(T.Shift)));
        }
        return _mm_and_si128(Sum, _mm_set1_epi16(0xFF));
    };
    const __m128i z = _mm_setzero_si128();
    for (; b + 16 <= Count; b += 16) {
        const __m128i s = LoadBytes16(S + b), d = LoadBytes16(D + b);
        StoreBytes16(D + b, _mm_packus_epi16(Lanes(_mm_unpacklo_epi8(s, z), _mm_unpacklo_epi8(d, z)),
                                             Lanes(_mm_unpackhi_epi8(s, z), _mm_unpackhi_epi8(d, z))));
    }
#endif
    for (; b < Count; b += 8) {
        TBytes8 s8, d8;
        std::memcpy(&s8, S + b, 8);
        std::memcpy(&d8, D + b, 8);
        const TWords8 s = __builtin_convertvector(s8, TWords8), d = __builtin_convertvector(d8, TWords8);
        TWords8 Sum = {};
        for (int t = 0; t < R.Count; ++t) {
            const TWords8 x = R.Terms[t].Of == opS ? s : R.Terms[t].Of == opD ? d : 255 - s;
            Sum += (x * R.Terms[t].Mul) >> R.Terms[t].Shift;
        }
        const TBytes8 Out = __builtin_convertvector(Sum, TBytes8);
        std::memcpy(D + b, &Out, 8);
    }
}

using TBlendRun = void (*)(uint8_t* D, const uint8_t* S, size_t Count);

template <const TStep* Steps, size_t... K>
constexpr std::array<TBlendRun, sizeof...(K)> RunsOf(std::index_sequence<K...>) {
    return {&BlendRun<Steps, K>...};
}

template <const auto& Steps>
constexpr auto RunsOf() {
    return RunsOf<Steps>(std::make_index_sequence<std::size(Steps)>());
}

struct TBlendRule {
    TBlendRun Run;
    bool Copy;  // the rule is s alone
    uint8_t OnS[256];
    uint8_t OnD[256];
};

int Evaluate(const TStep& R, int s, int d) {
    int Sum = 0;
    for (int t = 0; t < R.Count; ++t) {
        const int x = R.Terms[t].Of == opS ? s : R.Terms[t].Of == opD ? d : 255 - s;
        Sum += (x * R.Terms[t].Mul) >> R.Terms[t].Shift;
    }
    return Sum;
}

// The last rule leaves the destination as it is: alpha outside every step of a band.
constexpr uint8_t Keep = 31;
static_assert(std::size(FullSteps) + std::size(HighSteps) + std::size(MiddleSteps) + std::size(LowSteps) +
                  std::size(InvertSteps) <= Keep);

struct TBlendTables {
    std::array<TBlendRule, Keep + 1> Rules{};
    uint8_t RuleOf[bnCount][256];

    TBlendTables() {
        for (int v = 0; v < 256; ++v) Rules[Keep].OnD[v] = uint8_t(v);
        int Next = 0;
        auto AddBand = [&](TBand Band, const TStep* Steps, size_t Count, const TBlendRun* Runs) {
            std::memset(RuleOf[Band], Keep, 256);
            int a = 1;
            for (size_t k = 0; k < Count; ++k, ++Next) {
                TBlendRule& R = Rules[Next];
                R.Run = Runs[k];
                R.Copy = Steps[k].Count == 1 && Steps[k].Terms[0].Of == opS && Steps[k].Terms[0].Mul == 1 &&
                         Steps[k].Terms[0].Shift == 0;
                // Every term depends on s alone or d alone, so the parts at 0 add up to the rule.
                for (int v = 0; v < 256; ++v) {
                    R.OnS[v] = uint8_t(Evaluate(Steps[k], v, 0) - Evaluate(Steps[k], 0, 0));
                    R.OnD[v] = uint8_t(Evaluate(Steps[k], 0, v));
                }
                for (; a <= Steps[k].Last; ++a) RuleOf[Band][a] = uint8_t(Next);
            }
        };
        AddBand(bnFull, FullSteps, std::size(FullSteps), RunsOf<FullSteps>().data());
        AddBand(bnHigh, HighSteps, std::size(HighSteps), RunsOf<HighSteps>().data());
        AddBand(bnMiddle, MiddleSteps, std::size(MiddleSteps), RunsOf<MiddleSteps>().data());
        AddBand(bnLow, LowSteps, std::size(LowSteps), RunsOf<LowSteps>().data());
        AddBand(bnInvert, InvertSteps, std::size(InvertSteps), RunsOf<InvertSteps>().data());
    }
};

const TBlendTables& Tables() {
    static const TBlendTables T;
    return T;
}

}  // namespace

void TBitmapX::BlitAlphaBands(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, int Band,
                              bool CopyAlpha) {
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
        // Pixels one at a time through the byte tables; a pixel outside every step keeps
        // its bytes through the rule that leaves them.
        auto Pixels = [&](int32_t From, int32_t To) {
            for (int32_t i = From; i < To; ++i) {
                const TBlendRule& R = T.Rules[RuleOf[A[i]]];
                uint8_t* d = D + 3 * i;
                const uint8_t* s = S + 3 * i;
                d[0] = uint8_t(R.OnS[s[0]] + R.OnD[d[0]]);
                d[1] = uint8_t(R.OnS[s[1]] + R.OnD[d[1]]);
                d[2] = uint8_t(R.OnS[s[2]] + R.OnD[d[2]]);
            }
        };
        // Runs of one alpha byte, found sixteen at a time, run as a whole: copied, left, or
        // on vectors with the last pixels through the tables. Where the alpha changes
        // within sixteen pixels they all go through the tables, without a branch each.
        for (int32_t i = 0; i < w;) {
            int32_t e = i;
#if MIRVO_SSE2
            const __m128i a = _mm_set1_epi8(char(A[i]));
            while (e + 16 <= w && _mm_movemask_epi8(_mm_cmpeq_epi8(LoadBytes16(A + e), a)) == 0xFFFF) e += 16;
#endif
            if (e == i) {
                e = std::min(w, i + 16);
                Pixels(i, e);
                i = e;
                continue;
            }
            while (e < w && A[e] == A[i]) ++e;
            const uint8_t k = RuleOf[A[i]];
            const TBlendRule& R = T.Rules[k];
            if (R.Copy) {
                std::memmove(D + 3 * i, S + 3 * i, size_t(e - i) * 3);
            } else if (k != Keep) {
                const int32_t Whole = (e - i) & ~7;
                R.Run(D + 3 * i, S + 3 * i, size_t(Whole) * 3);
                Pixels(i + Whole, e);
            }
            i = e;
        }
    }
}

void TBitmapX::BlitAlphaOpacity(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, int32_t Opacity,
                                bool CopyAlpha) {
    if (Opacity < 12) return;
    const TBand Band = Opacity >= 89 ? bnFull : Opacity >= 65 ? bnHigh : Opacity >= 38 ? bnMiddle : bnLow;
    BlitAlphaBands(X, Y, SrcRect, Source, Band, CopyAlpha);
}

void TBitmapX::BlitAlphaInvert(int32_t X, int32_t Y, TRect SrcRect, const TBitmapX& Source, bool CopyAlpha) {
    BlitAlphaBands(X, Y, SrcRect, Source, bnInvert, CopyAlpha);
}
