#include "graphics/kernels/kernel_choice.h"

#include <algorithm>

#include "graphics/kernels/alpha_kernels_loops.h"
#include "graphics/kernels/column_kernels_loops.h"
#include "graphics/kernels/cross_keep_kernels_loops.h"
#include "graphics/kernels/effect_kernels_loops.h"
#include "graphics/kernels/pixel_kernels_loops.h"

namespace {

TIsa Chosen = ProcessorIsa();

// Loop() where the loops of Isa run: built, on the processor, and not held back by a
// limit; else 0. A build without Isa does not refer to its loops at all.
template <TIsa Isa, class Fn>
int32_t Where(Fn&& Loop) {
    if constexpr (Isa <= BuiltIsa) {
        if (Isa <= Chosen) return Loop();
    }
    return 0;
}

}  // namespace

TIsa LoopIsa() { return Chosen; }

TLoopLimit::TLoopLimit(TIsa Widest) : Before(Chosen) { Chosen = std::min(Chosen, Widest); }

TLoopLimit::~TLoopLimit() { Chosen = Before; }

// The fades and the cross: AVX2, then SSE2, on the whole groups at the start of a run, and
// the plain loop on the rest.

void FadeBytes(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction) {
    int32_t i = Where<TIsa::Avx2>([&] { return FadeBytesAvx2(Dst, Src, Count, Fraction); });
    i += Where<TIsa::Sse2>([&] { return FadeBytesSse2(Dst + i, Src + i, Count - i, Fraction); });
    FadeBytesPlain(Dst + i, Src + i, Count - i, Fraction);
}

void FadeBytesToWhite(uint8_t* Dst, const uint8_t* Src, int32_t Count, int32_t Fraction) {
    int32_t i = Where<TIsa::Avx2>([&] { return FadeBytesToWhiteAvx2(Dst, Src, Count, Fraction); });
    i += Where<TIsa::Sse2>([&] { return FadeBytesToWhiteSse2(Dst + i, Src + i, Count - i, Fraction); });
    FadeBytesToWhitePlain(Dst + i, Src + i, Count - i, Fraction);
}

void CrossBytes(uint8_t* Dst, const uint8_t* Old, const uint8_t* New, int32_t Count, int32_t Fraction) {
    int32_t i = Where<TIsa::Avx2>([&] { return CrossBytesAvx2(Dst, Old, New, Count, Fraction); });
    i += Where<TIsa::Sse2>([&] { return CrossBytesSse2(Dst + i, Old + i, New + i, Count - i, Fraction); });
    CrossBytesPlain(Dst + i, Old + i, New + i, Count - i, Fraction);
}

// The first frame of a cross-fade, as the cross.
void CrossKeepBytes(uint8_t* Dst, uint8_t* Keep, const uint8_t* New, int32_t Count, int32_t Fraction) {
    int32_t i = Where<TIsa::Avx2>([&] { return CrossKeepBytesAvx2(Dst, Keep, New, Count, Fraction); });
    i += Where<TIsa::Sse2>([&] { return CrossKeepBytesSse2(Dst + i, Keep + i, New + i, Count - i, Fraction); });
    CrossKeepBytesPlain(Dst + i, Keep + i, New + i, Count - i, Fraction);
}

// The column copies: the chunks on SSSE3, the span blend on AVX2.

bool ChunksOnVectors() { return Where<TIsa::Ssse3>([] { return 1; }) != 0; }

bool SpansOnVectors() { return Where<TIsa::Avx2>([] { return 1; }) != 0; }

void ShuffleChunks(uint8_t* To, const uint8_t* From, const TShuffleChunk* Chunks, size_t N) {
    if (!Where<TIsa::Ssse3>([&] { return ShuffleChunksSsse3(To, From, Chunks, N), 1; }))
        ShuffleChunksPlain(To, From, Chunks, N);
}

void HalfSpan(uint8_t* D, const uint8_t* S, const uint8_t* Once, const uint8_t* Twice, int32_t Count) {
    const int32_t i = Where<TIsa::Avx2>([&] { return HalfSpanAvx2(D, S, Once, Twice, Count); });
    HalfSpanPlain(D + i, S + i, Once + i, Twice ? Twice + i : nullptr, Count - i);
}

// The blits and the colour fills: SSE2 (the doubling SSSE3) on the whole groups of pixels
// at the start of each row, the plain loop on the rest.

void RuleRow(TPixelRule Rule, uint8_t* D, const uint8_t* S, int32_t Pixels, bool Keyed) {
    const int32_t i = Where<TIsa::Sse2>([&] { return RuleRowSse2(Rule, D, S, Pixels, Keyed); });
    RuleRowPlain(Rule, D + 3 * i, S + 3 * i, Pixels - i, Keyed);
}

void ScaleRows(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, uint8_t Mul, const uint8_t Add[3],
               bool KeepKey) {
    const int32_t i = Where<TIsa::Sse2>([&] { return ScaleRowsSse2(Rows, Count, Offset, Pixels, Mul, Add, KeepKey); });
    ScaleRowsPlain(Rows, Count, Offset + 3 * i, Pixels - i, Mul, Add, KeepKey);
}

void FillRows(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, const uint8_t Colour[3], bool KeepKey) {
    const int32_t i = Where<TIsa::Sse2>([&] { return FillRowsSse2(Rows, Count, Offset, Pixels, Colour, KeepKey); });
    FillRowsPlain(Rows, Count, Offset + 3 * i, Pixels - i, Colour, KeepKey);
}

void LightenRows(uint8_t* const* Rows, int32_t Count, int32_t Offset, int32_t Pixels, uint8_t Amount, bool KeepKey) {
    const int32_t i = Where<TIsa::Sse2>([&] { return LightenRowsSse2(Rows, Count, Offset, Pixels, Amount, KeepKey); });
    LightenRowsPlain(Rows, Count, Offset + 3 * i, Pixels - i, Amount, KeepKey);
}

void DoubleRows(uint8_t* D0, uint8_t* D1, const uint8_t* S, int32_t Pixels) {
    const int32_t i = Where<TIsa::Ssse3>([&] { return DoubleRowsSsse3(D0, D1, S, Pixels); });
    DoubleRowsPlain(D0 + 6 * i, D1 ? D1 + 6 * i : nullptr, S + 3 * i, Pixels - i);
}

// The alpha blends: the rules' and the blocks' loops of the widest set.

namespace alpha_kernels {

void AlphaRow(TBand Band, uint8_t* D, const uint8_t* S, const uint8_t* A, int32_t Pixels) {
    TAlphaLoops Loops{BlendRunsPlain.data(), nullptr, nullptr};
    Where<TIsa::Sse2>([&] { return Loops = {BlendRunsSse2.data(), MixedRunsSse2.data(), nullptr}, 1; });
    Where<TIsa::Avx2>([&] { return Loops = {BlendRunsAvx2.data(), MixedRunsSse2.data(), MixedRunsAvx2.data()}, 1; });
    AlphaRowOn(Loops, Band, D, S, A, Pixels);
}

}  // namespace alpha_kernels
