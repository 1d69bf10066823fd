#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

// The alpha blends quantise the source's alpha byte into bands. Each band's rule is a
// sum of terms (x * Mul) shr Shift, x being the source byte s, the destination byte d,
// or the inverted source 255 - s, in integer arithmetic exactly as the rule is written.
// Here are the rules, the row loop of the blends and the plain loop over a run of one
// rule; the vector loops are in alpha_kernels_loops.h.
namespace alpha_kernels {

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

inline constexpr TStep FullSteps[] = {
    {32, 2, {{opD, 7, 3}, {opS, 1, 3}}},
    {64, 2, {{opD, 3, 2}, {opS, 1, 2}}},
    {96, 4, {{opD, 1, 1}, {opD, 1, 3}, {opS, 1, 2}, {opS, 1, 3}}},
    {128, 2, {{opS, 1, 1}, {opD, 1, 1}}},
    {160, 4, {{opS, 1, 1}, {opS, 1, 3}, {opD, 1, 2}, {opD, 1, 3}}},
    {192, 2, {{opS, 3, 2}, {opD, 1, 2}}},
    {254, 2, {{opS, 7, 3}, {opD, 1, 3}}},
    {255, 1, {{opS, 1, 0}}},
};
inline constexpr TStep HighSteps[] = {
    {95, 2, {{opD, 13, 4}, {opS, 3, 4}}},
    {159, 2, {{opD, 5, 3}, {opS, 3, 3}}},
    {254, 2, {{opD, 3, 3}, {opS, 5, 3}}},
    {255, 2, {{opS, 6, 3}, {opD, 1, 2}}},
};
inline constexpr TStep MiddleSteps[] = {
    {95, 2, {{opD, 7, 3}, {opS, 1, 3}}},
    {159, 2, {{opD, 3, 2}, {opS, 1, 2}}},
    {254, 2, {{opD, 5, 3}, {opS, 3, 3}}},
    {255, 2, {{opS, 1, 1}, {opD, 1, 1}}},
};
inline constexpr TStep LowSteps[] = {
    {159, 2, {{opD, 15, 4}, {opS, 1, 4}}},
    {254, 2, {{opD, 13, 4}, {opS, 3, 4}}},
    {255, 2, {{opD, 3, 2}, {opS, 1, 2}}},
};
// Two steps of the inverted blend are written with other terms than the full band's.
inline constexpr TStep InvertSteps[] = {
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

// Pixels pixels of the row D take those of S, each by the rule of Band for its alpha byte
// in A; a pixel whose alpha lies in no step of the band (alpha 0) keeps its bytes.
void AlphaRow(TBand Band, uint8_t* D, const uint8_t* S, const uint8_t* A, int32_t Pixels);

// The steps of each band, in the order of TBand; their rules are numbered band after band.
struct TBandSteps {
    const TStep* Steps;
    size_t Count;
};
inline constexpr TBandSteps BandSteps[bnCount] = {{FullSteps, std::size(FullSteps)},
                                                  {HighSteps, std::size(HighSteps)},
                                                  {MiddleSteps, std::size(MiddleSteps)},
                                                  {LowSteps, std::size(LowSteps)},
                                                  {InvertSteps, std::size(InvertSteps)}};
inline constexpr size_t RuleCount = std::size(FullSteps) + std::size(HighSteps) + std::size(MiddleSteps) +
                                    std::size(LowSteps) + std::size(InvertSteps);

// A loop over Count bytes of the destination (a multiple of 8) under one rule.
using TBlendRun = void (*)(uint8_t* D, const uint8_t* S, size_t Count);

using TBytes8 = uint8_t __attribute__((vector_size(8)));
using TWords8 = uint16_t __attribute__((vector_size(16)));

// Count bytes under rule K of Steps, eight at a time in 16-bit lanes; the rule's terms are
// constants here, so each rule gets its own loop.
template <const TStep* Steps, size_t K>
void BlendBytes(uint8_t* D, const uint8_t* S, size_t Count) {
    constexpr TStep R = Steps[K];
    for (size_t b = 0; b < Count; b += 8) {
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

template <const auto& Steps, class TOf, size_t... K>
constexpr void RulesOf(TOf Of, TBlendRun* Out, std::index_sequence<K...>) {
    ((Out[K] = Of.template operator()<Steps, K>()), ...);
}

// One loop for each rule, numbered band after band: Of.template operator()<Steps, K>()
// gives the loop of rule K of Steps.
template <class TOf>
constexpr std::array<TBlendRun, RuleCount> EachRule(TOf Of) {
    std::array<TBlendRun, RuleCount> Runs{};
    TBlendRun* Out = Runs.data();
    auto Band = [&]<const auto& Steps>() {
        RulesOf<Steps>(Of, Out, std::make_index_sequence<std::size(Steps)>());
        Out += std::size(Steps);
    };
    Band.template operator()<FullSteps>();
    Band.template operator()<HighSteps>();
    Band.template operator()<MiddleSteps>();
    Band.template operator()<LowSteps>();
    Band.template operator()<InvertSteps>();
    return Runs;
}

// Each rule's plain loop, numbered band after band.
inline constexpr std::array<TBlendRun, RuleCount> BlendRunsPlain =
    EachRule([]<const TStep* Steps, size_t K>() { return &BlendBytes<Steps, K>; });

}  // namespace alpha_kernels
