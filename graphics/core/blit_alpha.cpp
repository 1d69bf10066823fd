#include <array>
#include <cstring>
#include "graphics/core/bitmap.h"
#include "graphics/kernels/alpha_kernels_x86.h"
#include "graphics/kernels/effect_kernels.h"
#include "graphics/kernels/sse_bytes.h"

using namespace alpha_kernels;

// The alpha blends (the rules are in alpha_kernels.h) run sixteen pixels at a time on
// vectors where the build has them, thirty-two where the processor has AVX2, whether they
// share one alpha byte or not; the last pixels of a row, and every pixel without vector
// loops, run through two byte tables (new = OnS[s] + OnD[d]) or, under one rule, in eights.
namespace {

struct TBlendRule {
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
static_assert(RuleCount <= Keep);

struct TBlendTables {
    std::array<TBlendRule, Keep + 1> Rules{};
    uint8_t RuleOf[bnCount][256];

    TBlendTables() {
        for (int v = 0; v < 256; ++v) Rules[Keep].OnD[v] = uint8_t(v);
        int Next = 0;
        for (int Band = 0; Band < bnCount; ++Band) {
            const auto [Steps, Count] = BandSteps[Band];
            std::memset(RuleOf[Band], Keep, 256);
            int a = 1;
            for (size_t k = 0; k < Count; ++k, ++Next) {
                TBlendRule& R = Rules[Next];
                R.Copy = Steps[k].Count == 1 && Steps[k].Terms[0].Of == opS && Steps[k].Terms[0].Mul == 1 &&
                         Steps[k].Terms[0].Shift == 0;
                // Every term depends on s alone or d alone, so the parts at 0 add up to the rule.
                for (int v = 0; v < 256; ++v) {
                    R.OnS[v] = uint8_t(Evaluate(Steps[k], v, 0) - Evaluate(Steps[k], 0, 0));
                    R.OnD[v] = uint8_t(Evaluate(Steps[k], 0, v));
                }
                for (; a <= Steps[k].Last; ++a) RuleOf[Band][a] = uint8_t(Next);
            }
        }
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
    // The rules' loops on the widest vectors this build and processor have.
    const bool Wide = Avx2BlendsOn();
    const TBlendRun* Runs = BlendRunsPlain.data();
    if constexpr (Sse2Loops) Runs = BlendRunsSse2.data();
    if constexpr (X86Loops) {
        if (Wide) Runs = BlendRunsAvx2.data();
    }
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
        // Whole sixteens of one alpha byte run as one: copied, left, or on vectors. Any other
        // sixteen (thirty-two with AVX2) pixels run on vectors, each by its own alpha; the
        // last few of a row go through the tables. Without vectors, runs of one alpha byte
        // run as one, their last pixels through the tables.
        for (int32_t i = 0; i < w;) {
            int32_t e = i;
#if MIRVO_SSE2
            e += EqualSixteens(A + i, w - i, A[i]);
            if (e == i) {
                if constexpr (X86Loops) {
                    if (Wide && i + 32 <= w) {
                        MixedRunsAvx2[size_t(Band)](D + 3 * i, S + 3 * i, A + i);
                        i += 32;
                        continue;
                    }
                }
                if (i + 16 <= w) {
                    MixedRunsSse2[size_t(Band)](D + 3 * i, S + 3 * i, A + i);
                    i += 16;
                } else {
                    Pixels(i, w);
                    i = w;
                }
                continue;
            }
#else
            while (e < w && A[e] == A[i]) ++e;
#endif
            const uint8_t k = RuleOf[A[i]];
            const TBlendRule& R = T.Rules[k];
            if (R.Copy) {
                std::memmove(D + 3 * i, S + 3 * i, size_t(e - i) * 3);
            } else if (k != Keep) {
                const int32_t Whole = (e - i) & ~7;
                Runs[k](D + 3 * i, S + 3 * i, size_t(Whole) * 3);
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
