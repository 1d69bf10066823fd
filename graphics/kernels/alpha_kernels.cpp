#include "graphics/kernels/alpha_kernels.h"

#include <array>
#include <cstring>

#include "graphics/kernels/alpha_kernels_loops.h"

// The row of a blend: whole sixteens of one alpha byte run as one (copied, left, or on the
// rule's loop); any other sixteen (thirty-two where there is a loop for them) run on the
// block loops, each pixel by its own alpha; the last few of a row go one pixel at a time
// through two byte tables (new = OnS[s] + OnD[d]). Without block loops, runs of one alpha
// byte of any length run as one, their last pixels through the tables.
namespace alpha_kernels {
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

// How many bytes from P, in whole sixteens and at most Count, all equal V.
int32_t EqualSixteens(const uint8_t* P, int32_t Count, uint8_t V) {
    const uint64_t v = V * 0x0101010101010101ull;
    int32_t n = 0;
    for (; n + 16 <= Count; n += 16) {
        uint64_t a, b;
        std::memcpy(&a, P + n, 8);
        std::memcpy(&b, P + n + 8, 8);
        if ((a ^ v) | (b ^ v)) break;
    }
    return n;
}

}  // namespace

void AlphaRowOn(const TAlphaLoops& Loops, TBand Band, uint8_t* D, const uint8_t* S, const uint8_t* A, int32_t Pixels) {
    const TBlendTables& T = Tables();
    const uint8_t* RuleOf = T.RuleOf[Band];
    // Pixels one at a time through the byte tables; a pixel outside every step keeps its
    // bytes through the rule that leaves them.
    auto Each = [&](int32_t From, int32_t To) {
        for (int32_t i = From; i < To; ++i) {
            const TBlendRule& R = T.Rules[RuleOf[A[i]]];
            uint8_t* d = D + 3 * i;
            const uint8_t* s = S + 3 * i;
            d[0] = uint8_t(R.OnS[s[0]] + R.OnD[d[0]]);
            d[1] = uint8_t(R.OnS[s[1]] + R.OnD[d[1]]);
            d[2] = uint8_t(R.OnS[s[2]] + R.OnD[d[2]]);
        }
    };
    for (int32_t i = 0; i < Pixels;) {
        int32_t e = i;
        if (Loops.Mixed16) {
            e += EqualSixteens(A + i, Pixels - i, A[i]);
            if (e == i) {
                if (Loops.Mixed32 && i + 32 <= Pixels) {
                    Loops.Mixed32[Band](D + 3 * i, S + 3 * i, A + i);
                    i += 32;
                } else if (i + 16 <= Pixels) {
                    Loops.Mixed16[Band](D + 3 * i, S + 3 * i, A + i);
                    i += 16;
                } else {
                    Each(i, Pixels);
                    i = Pixels;
                }
                continue;
            }
        } else {
            while (e < Pixels && A[e] == A[i]) ++e;
        }
        const uint8_t k = RuleOf[A[i]];
        const TBlendRule& R = T.Rules[k];
        if (R.Copy) {
            std::memmove(D + 3 * i, S + 3 * i, size_t(e - i) * 3);
        } else if (k != Keep) {
            const int32_t Whole = (e - i) & ~7;
            Loops.Runs[k](D + 3 * i, S + 3 * i, size_t(Whole) * 3);
            Each(i + Whole, e);
        }
        i = e;
    }
}

}  // namespace alpha_kernels
