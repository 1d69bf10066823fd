// The choice of loops: a limit holds them back only while it lives, and the AVX2 loops
// leave no wide state behind.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <cstdint>
#include <optional>
#include <vector>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

#include "graphics/kernels/alpha_kernels.h"
#include "graphics/kernels/column_kernels.h"
#include "graphics/kernels/cross_keep_kernels.h"
#include "graphics/kernels/effect_kernels.h"
#include "graphics/kernels/kernel_choice.h"

namespace {

// A test of the plain loops that fails while its limit holds them.
void FailOnThePlainLoops() {
    const TLoopLimit Limit(TIsa::Plain);
    ASSERT_EQ(LoopIsa(), TIsa::Plain);
    FAIL() << "failing on purpose";
}

}  // namespace

TEST(KernelChoice, AFailingTestLeavesTheWidestLoopsChosen) {
    EXPECT_FATAL_FAILURE(FailOnThePlainLoops(), "failing on purpose");
    EXPECT_EQ(LoopIsa(), ProcessorIsa());
    try {
        const TLoopLimit Limit(TIsa::Sse2);
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(LoopIsa(), ProcessorIsa());
}

TEST(KernelChoice, LimitsNestAndNeverWiden) {
    {
        const TLoopLimit Outer(TIsa::Sse2);
        const TIsa Held = LoopIsa();
        EXPECT_LE(Held, TIsa::Sse2);
        {
            const TLoopLimit Inner(TIsa::Avx2);
            EXPECT_EQ(LoopIsa(), Held);
            const TLoopLimit Plain(TIsa::Plain);
            EXPECT_EQ(LoopIsa(), TIsa::Plain);
        }
        EXPECT_EQ(LoopIsa(), Held);
    }
    EXPECT_EQ(LoopIsa(), ProcessorIsa());
}

namespace {

#if defined(__x86_64__) && defined(__OPTIMIZE__)
// Whether the upper halves of the wide registers hold state (bit 2 of XGETBV 1), where
// the processor tells it.
std::optional<bool> WideStateInUse() {
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE)) return std::nullopt;
    if (!__get_cpuid_count(0xD, 1, &a, &b, &c, &d) || !(a & 4)) return std::nullopt;
    unsigned low, high;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (low & 4) != 0;
}

__attribute__((target("avx"))) void ClearWideState() { _mm256_zeroupper(); }
#endif

}  // namespace

// Wide registers left dirty slow every later SSE instruction down many times over, so the
// AVX2 loops must clear them on every way out: the column copies, the fades, the cross, the
// first frame's cross and the alpha blends, in runs of one alpha and in blocks of mixed alpha.
// The compiler clears them on the way out of each AVX2 function, where it optimises.
TEST(KernelChoice, WideLoopsLeaveNoWideStateBehind) {
#if defined(__x86_64__) && defined(__OPTIMIZE__)
    if (LoopIsa() < TIsa::Avx2 || !WideStateInUse()) GTEST_SKIP() << "no AVX2, or the processor does not tell";
    std::vector<uint8_t> d(300, 7), s(300, 200), once(300, 255), twice(300, 255), alpha(100);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = uint8_t(i < 48 ? 130 : i * 37);
    auto Check = [&](const char* Loop, auto&& Run) {
        ClearWideState();
        Run();
        EXPECT_FALSE(*WideStateInUse()) << Loop;
    };
    Check("half span once", [&] { HalfSpan(d.data(), s.data(), once.data(), nullptr, 100); });
    Check("half span twice", [&] { HalfSpan(d.data(), s.data(), once.data(), twice.data(), 100); });
    TShuffleChunk chunk{};
    for (uint8_t b = 0; b < 16; ++b) chunk.Lo[b] = b, chunk.Hi[b] = 0x80;
    Check("shuffled", [&] { ShuffleChunks(d.data(), s.data(), &chunk, 1); });
    Check("fade", [&] { FadeBytes(d.data(), s.data(), 100, 9); });
    Check("fade to white", [&] { FadeBytesToWhite(d.data(), s.data(), 100, 9); });
    Check("cross", [&] { CrossBytes(d.data(), d.data(), s.data(), 100, 9); });
    Check("cross and keep", [&] { CrossKeepBytes(d.data(), twice.data(), s.data(), 100, 9); });
    for (int Band = 0; Band < alpha_kernels::bnCount; ++Band)
        Check("alpha", [&] { alpha_kernels::AlphaRow(alpha_kernels::TBand(Band), d.data(), s.data(), alpha.data(), 100); });
#else
    GTEST_SKIP() << "optimised x86-64 builds only";
#endif
}
