#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/mastering/limiter.h"
#include "tools/mastering/loudness.h"

namespace {

constexpr int32_t Rate = 44100;

std::vector<float> Sine(double Hz, double Dbfs, double Seconds, int32_t R = Rate)
{
    std::vector<float> S(size_t(Seconds * R));
    const double A = std::pow(10.0, Dbfs / 20);
    for (size_t I = 0; I < S.size(); ++I)
        S[I] = float(A * std::sin(2 * M_PI * Hz * double(I) / R));
    return S;
}

std::vector<float> Joined(std::vector<float> A, const std::vector<float>& B)
{
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// A 1 kHz sine at -20 dBFS on two speakers measures -20 LUFS (at -23 on one), at any
// rate. Silence around it is gated out of the integrated loudness, all but the blocks
// across its edges (-20.3 LUFS by ffmpeg's meter too); the loudest 400 ms of a short
// sound count the silence after it.
TEST(Loudness, MeasuresAsTheStandardDoes)
{
    const struct {
        const char* What;
        std::vector<float> Samples;
        int32_t Rate;
        double Integrated, Momentary;
    } Cases[] = {
        {"sine", Sine(1000, -20, 5), Rate, -20.0, -20.0},
        {"sine at 22050 Hz", Sine(1000, -20, 5, 22050), 22050, -20.0, -20.0},
        {"sine 10 dB down", Sine(1000, -30, 5), Rate, -30.0, -30.0},
        {"between silences", Joined(Joined(std::vector<float>(Rate * 3), Sine(1000, -20, 5)), std::vector<float>(Rate * 3)),
         Rate, -20.25, -20.0},
        {"100 ms alone", Sine(1000, -20, 0.1), Rate, -26.0, -26.0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        EXPECT_NEAR(IntegratedLoudness(C.Samples, C.Rate), C.Integrated, 0.1);
        EXPECT_NEAR(MaxMomentaryLoudness(C.Samples, C.Rate), C.Momentary, 0.1);
    }
    EXPECT_EQ(IntegratedLoudness(std::vector<float>(Rate), Rate), -200);
    EXPECT_NEAR(SamplePeak(Sine(1000, -6.0206, 1)), 0.5, 1e-3);
}

// Peaks over the ceiling are held to it without a jump in the gain; what stays under it
// keeps its level.
TEST(Limiter, HoldsPeaksAndLeavesTheRestAtItsLevel)
{
    std::vector<float> S = Joined(Sine(200, -7, 1), Sine(200, -20, 1));
    for (size_t I = 4000; I < 4100; ++I)
        S[I] *= 2.1f;  // a burst to about -0.6 dBFS
    const std::vector<float> Out = Limit(S, Rate, 1.0, 0.5);
    EXPECT_LE(SamplePeak(Out), 0.5);
    EXPECT_GT(SamplePeak(Out), 0.49);
    // The quiet second half, past the release, is the input scaled by nothing.
    for (size_t I = size_t(Rate) + 10000; I < S.size(); I += 97)
        ASSERT_NEAR(Out[I], S[I], 1e-6);
    // The gain eases down before the burst and back after it: no step between samples.
    double Last = 1;
    for (size_t I = 3000; I < 9000; ++I) {
        if (std::fabs(S[I]) < 1e-3f) continue;
        const double Gain = Out[I] / S[I];
        ASSERT_LT(std::fabs(Gain - Last), 0.005) << I;
        Last = Gain;
    }
    EXPECT_LT(Last, 1.0);

    // A quiet tone with a loud click every second, brought 10 LU up under a ceiling that
    // the clicks alone reach.
    std::vector<float> Clicks = Sine(1000, -30, 5);
    for (size_t At = 0; At < Clicks.size(); At += Rate)
        for (size_t I = At; I < At + 800; ++I) Clicks[I] *= 8;
    std::vector<float> Mastered;
    const double Gain = GainForLoudness(Clicks, Rate, IntegratedLoudness(Clicks, Rate) + 10, 0.2, Mastered);
    EXPECT_NEAR(IntegratedLoudness(Mastered, Rate), IntegratedLoudness(Clicks, Rate) + 10, 0.05);
    EXPECT_LE(SamplePeak(Mastered), double(0.2f));
    EXPECT_GT(Gain, std::pow(10.0, 10.0 / 20));
}

} // namespace
