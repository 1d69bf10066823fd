#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "graphics/kernels/alpha_kernels.h"
#include "graphics/kernels/cpu_probe.h"

// The loops of alpha_kernels.h on each instruction set, for kernel_choice.cpp: the plain
// ones are in alpha_kernels.h, the SSE2 and AVX2 ones are built where the build has their
// set. A rule runs on vectors in 16-bit lanes; blocks of pixels whose alpha bytes differ
// run on vectors too, each pixel by the rule of its own alpha byte.
namespace alpha_kernels {

// Each rule's loop over a whole run, numbered band after band.
extern const std::array<TBlendRun, RuleCount> BlendRunsSse2, BlendRunsAvx2;

// By band, in the order of TBand: a block of pixels (sixteen on SSE2, thirty-two on AVX2),
// each under the band's rule for its own alpha byte at A.
using TMixedRun = void (*)(uint8_t* D, const uint8_t* S, const uint8_t* A);
extern const std::array<TMixedRun, bnCount> MixedRunsSse2, MixedRunsAvx2;

// The loops a row of a blend runs on: each rule's loop over a run, and the loops over
// blocks of sixteen and of thirty-two pixels of mixed alpha, null where the set has none.
struct TAlphaLoops {
    const TBlendRun* Runs;
    const TMixedRun* Mixed16;
    const TMixedRun* Mixed32;
};

// AlphaRow on these loops: runs of one alpha byte under their rule, blocks of mixed alpha
// on the block loops, the rest one pixel at a time.
void AlphaRowOn(const TAlphaLoops& Loops, TBand Band, uint8_t* D, const uint8_t* S, const uint8_t* A, int32_t Pixels);

// A term (x * Mul) shr Shift is the high half of (x shl 8) * Factor, Factor being
// Mul shl (8 - Shift): exact for bytes, and one multiplication on 16-bit lanes.
constexpr int Factor(const TTerm& T) { return T.Mul << (8 - T.Shift); }

// (s shr 1) + (d shr 1), in either order: one byte average less the bit it rounds up by.
constexpr bool IsHalf(const TStep& R) {
    auto Half = [](const TTerm& T, TOperand Of) { return T.Of == Of && T.Mul == 1 && T.Shift == 1; };
    return R.Count == 2 && ((Half(R.Terms[0], opS) && Half(R.Terms[1], opD)) || (Half(R.Terms[0], opD) && Half(R.Terms[1], opS)));
}

// A step's terms weigh to a whole: its source factor (the sum of its s or 255 - s terms'
// factors), the factor of a second source term (its split, or 0), and destination terms
// of 256 less both and of the split. So each pixel's rule is its source factor and split,
// worked out from its alpha byte and spread over the lanes of its three bytes.
struct TFactors {
    int Source = 0, Split = 0, Dest = 0, DestSplit = 0;
};

constexpr TFactors FactorsOf(const TStep& R) {
    TFactors F;
    bool Second = false, SecondDest = false;
    for (int t = 0; t < R.Count; ++t) {
        const int f = Factor(R.Terms[t]);
        if (R.Terms[t].Of == opD) {
            (SecondDest ? F.DestSplit : F.Dest) = f;
            SecondDest = true;
        } else {
            F.Source += f;
            if (Second) F.Split = f;
            Second = true;
        }
    }
    return F;
}

template <const auto& Steps>
constexpr bool WeighToAWhole() {
    for (const TStep& R : Steps) {
        const TFactors F = FactorsOf(R);
        if (F.Dest != 256 - F.Source - F.Split || F.DestSplit != F.Split) return false;
    }
    return true;
}

template <const auto& Steps>
constexpr bool Splits() {
    for (const TStep& R : Steps)
        if (FactorsOf(R).Split) return true;
    return false;
}

// Steps of 32 alphas each (1..32, 33..64, ...), the seventh to 254 and 255 alone, the
// source factor k * 32 at step k and a split of 32 or none.
template <const auto& Steps>
constexpr bool InEighths() {
    if (std::size(Steps) != 8) return false;
    for (int k = 1; k <= 8; ++k) {
        const TFactors F = FactorsOf(Steps[k - 1]);
        if (Steps[k - 1].Last != (k < 7 ? 32 * k : k == 7 ? 254 : 255) || F.Source != 32 * k ||
            (F.Split != 0 && F.Split != 32))
            return false;
    }
    return true;
}

// Step J's source factor and split, and the alpha above which it starts.
template <const auto& Steps, size_t J>
constexpr TFactors StepFactors = FactorsOf(Steps[J]);
template <const auto& Steps, size_t J>
constexpr int StepFrom = J == 0 ? 0 : Steps[J - 1].Last;

static_assert(WeighToAWhole<FullSteps>() && WeighToAWhole<HighSteps>() && WeighToAWhole<MiddleSteps>() &&
              WeighToAWhole<LowSteps>() && WeighToAWhole<InvertSteps>());

}  // namespace alpha_kernels
