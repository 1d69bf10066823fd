// The alpha blends' loops against their rules evaluated one byte at a time, on every
// width of loop this build and processor have.
#include <gtest/gtest.h>
#include <cstdint>
#include <random>
#include <vector>
#include "graphics/kernels/alpha_kernels_loops.h"
#include "graphics/kernels/kernel_choice.h"

using namespace alpha_kernels;

namespace {

// Sums the step's terms, each taking s, d or, for any other operand, 255 - s, multiplying it by
// Mul and shifting right by Shift; a term on s with Mul 128 and Shift 8 turns s = 200 into 100.
// Callers cut the sum to a byte.
int RuleOn(const TStep& R, int s, int d) {
    int Sum = 0;
    for (int t = 0; t < R.Count; ++t) {
        const int x = R.Terms[t].Of == opS ? s : R.Terms[t].Of == opD ? d : 255 - s;
        Sum += (x * R.Terms[t].Mul) >> R.Terms[t].Shift;
    }
    return Sum;
}

// Keeps the low byte of each draw; with the fixed seeds below, every run draws the same bytes.
std::vector<uint8_t> Bytes(size_t N, std::mt19937& Random) {
    std::vector<uint8_t> v(N);
    for (auto& b : v) b = uint8_t(Random());
    return v;
}

struct TRuleLoops {
    const char* Name;
    const std::array<TBlendRun, RuleCount>* Runs;
};

// Pixels is how many pixels one call blends, 16 for SSE2 and 32 for AVX2, and each call below
// passes exactly that many.
struct TBlockLoops {
    const char* Name;
    const std::array<TMixedRun, bnCount>* Runs;
    size_t Pixels;
};

std::vector<TBlockLoops> BlockLoops() {
    std::vector<TBlockLoops> Loops;
    if constexpr (BuiltIsa >= TIsa::Sse2) Loops.push_back({"SSE2", &MixedRunsSse2, 16});
    if constexpr (BuiltIsa >= TIsa::Avx2) {
        // AVX2 needs both the build and the loops chosen at run time, which a limit can hold back.
        if (LoopIsa() >= TIsa::Avx2) Loops.push_back({"AVX2", &MixedRunsAvx2, 32});
    }
    return Loops;
}

}  // namespace

// Runs whose lengths leave each width's loop a different tail: 8 and 16 bytes past whole
// sixteens and thirty-twos.
TEST(AlphaKernels, RuleLoopsGiveTheRuleOnEveryWidth) {
    std::vector<TRuleLoops> Loops{{"plain", &BlendRunsPlain}};
    if constexpr (BuiltIsa >= TIsa::Sse2) Loops.push_back({"SSE2", &BlendRunsSse2});
    if constexpr (BuiltIsa >= TIsa::Avx2) {
        if (LoopIsa() >= TIsa::Avx2) Loops.push_back({"AVX2", &BlendRunsAvx2});
    }
    std::mt19937 Random(7);
    for (const TRuleLoops& L : Loops) {
        // r counts rules across all bands in order, so it indexes the flat run table only while
        // that table lists them as BandSteps does.
        size_t r = 0;
        for (const TBandSteps& B : BandSteps)
            for (size_t k = 0; k < B.Count; ++k, ++r)
                for (size_t Count : {8, 16, 24, 32, 40, 56, 168}) {
                    const std::vector<uint8_t> s = Bytes(Count, Random), d = Bytes(Count, Random);
                    // Got starts as the destination because the run blends into it in place.
                    std::vector<uint8_t> Want(Count), Got = d;
                    for (size_t i = 0; i < Count; ++i) Want[i] = uint8_t(RuleOn(B.Steps[k], s[i], d[i]));
                    (*L.Runs)[r](Got.data(), s.data(), Count);
                    EXPECT_EQ(Got, Want) << L.Name << " rule " << r << " count " << Count;
                }
    }
}

// Every alpha byte in each band, sixteen or thirty-two pixels of differing alpha at a
// time; alpha 0 leaves the destination.
TEST(AlphaKernels, BlocksTakeEachPixelsRuleByItsAlpha) {
    const std::vector<TBlockLoops> Loops = BlockLoops();
    if (Loops.empty()) GTEST_SKIP() << "no vector loops in this build";
    std::mt19937 Random(9);
    for (const TBlockLoops& L : Loops)
        for (int Band = 0; Band < bnCount; ++Band)
            for (size_t From = 0; From < 256; From += L.Pixels) {
                std::vector<uint8_t> A(L.Pixels);
                // Since 37 is odd, 37p meets each residue mod 16 (or mod 32) once, so over all
                // From each alpha byte appears exactly once per band; From 0 gives 0, 37, 74 and
                // so on.
                for (size_t p = 0; p < L.Pixels; ++p) A[p] = uint8_t((From + p * 37) % 256);
                const std::vector<uint8_t> s = Bytes(3 * L.Pixels, Random), d = Bytes(3 * L.Pixels, Random);
                std::vector<uint8_t> Want = d, Got = d;
                for (size_t i = 0; i < 3 * L.Pixels; ++i) {
                    // Three bytes a pixel, so byte i takes the alpha of pixel i / 3.
                    const int a = A[i / 3];
                    // Walks the band's steps to the first whose Last reaches a; alpha 0 takes no
                    // step and leaves the destination byte.
                    const TStep* R = BandSteps[Band].Steps;
                    while (a > 0 && R->Last < a) ++R;
                    if (a > 0) Want[i] = uint8_t(RuleOn(*R, s[i], d[i]));
                }
                (*L.Runs)[size_t(Band)](Got.data(), s.data(), A.data());
                EXPECT_EQ(Got, Want) << L.Name << " band " << Band << " from " << From;
            }
}
