/*
 * Measures the loudness of a mono signal by ITU-R BS.1770. KWeighted filters the signal,
 * BlockPowers takes mean squares of overlapping blocks of the filtered signal, and Lufs turns a
 * power into LUFS. IntegratedLoudness passes the block powers through MeanAbove twice: first with
 * an absolute gate, then with a relative gate set from the first mean. MaxMomentaryLoudness takes
 * the largest block, and SamplePeak reads the unfiltered samples.
 */
#include "tools/mastering/loudness.h"

#include <algorithm>
#include <cmath>

namespace {

// Lufs gives this for zero power, which is well under the -70 gate, so a silent block is never
// counted.
constexpr double Silence = -200;

struct TBiquad {
    double B0, B1, B2, A1, A2;
    double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    double Step(double X)
    {
        const double Y = B0 * X + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
        X2 = X1, X1 = X, Y2 = Y1, Y1 = Y;
        return Y;
    }
};

// The two filters of the K-weighting, designed for Rate: a high shelf of about +4 dB
// above 1.7 kHz and a high pass at 38 Hz.
std::vector<double> KWeighted(const std::vector<float>& Samples, int32_t Rate)
{
    double K = std::tan(M_PI * 1681.974450955533 / Rate);
    const double Q1 = 0.7071752369554196;
    const double Vh = std::pow(10.0, 3.999843853973347 / 20), Vb = std::pow(Vh, 0.4996667741545416);
    double A0 = 1 + K / Q1 + K * K;
    TBiquad Shelf{(Vh + Vb * K / Q1 + K * K) / A0, 2 * (K * K - Vh) / A0, (Vh - Vb * K / Q1 + K * K) / A0,
                  2 * (K * K - 1) / A0, (1 - K / Q1 + K * K) / A0};
    K = std::tan(M_PI * 38.13547087602444 / Rate);
    const double Q2 = 0.5003270373238773;
    A0 = 1 + K / Q2 + K * K;
    TBiquad HighPass{1, -2, 1, 2 * (K * K - 1) / A0, (1 - K / Q2 + K * K) / A0};
    std::vector<double> Out(Samples.size());
    for (size_t I = 0; I < Samples.size(); ++I)
        Out[I] = HighPass.Step(Shelf.Step(Samples[I]));
    return Out;
}

// Mean squares of the 400 ms blocks, one every 100 ms; one block at least.
std::vector<double> BlockPowers(const std::vector<float>& Samples, int32_t Rate)
{
    const std::vector<double> W = KWeighted(Samples, Rate);
    const size_t Block = size_t(Rate) * 4 / 10, Hop = size_t(Rate) / 10;
    std::vector<double> Powers;
    // Start == 0 forces one block for a signal shorter than 400 ms, and that block is still
    // divided by the full Block. At 48000 Hz, Block is 19200 and Hop is 4800, so one second gives
    // seven blocks, starting at 0 through 28800.
    for (size_t Start = 0; Start == 0 || Start + Block <= W.size(); Start += Hop) {
        double Sum = 0;
        for (size_t I = Start; I < Start + Block && I < W.size(); ++I)
            Sum += W[I] * W[I];
        Powers.push_back(Sum / double(Block));
    }
    return Powers;
}

// Two speakers alike: twice the power of one.
double Lufs(double Power) { return Power > 0 ? -0.691 + 10 * std::log10(2 * Power) : Silence; }

double MeanAbove(const std::vector<double>& Powers, double Gate, bool& Any)
{
    double Sum = 0;
    size_t Count = 0;
    for (double P : Powers)
        if (Lufs(P) > Gate)
            Sum += P, ++Count;
    // Any separates an empty gate from a gated mean that happens to be zero.
    Any = Count > 0;
    return Count ? Sum / double(Count) : 0;
}

} // namespace

double IntegratedLoudness(const std::vector<float>& Samples, int32_t Rate)
{
    const std::vector<double> Powers = BlockPowers(Samples, Rate);
    bool Any = false;
    const double Ungated = MeanAbove(Powers, -70, Any);
    if (!Any)
        return Silence;
    // An ungated mean of -20 LUFS sets the relative gate at -30, and the gate never drops below
    // -70.
    return Lufs(MeanAbove(Powers, std::max(-70.0, Lufs(Ungated) - 10), Any));
}

double MaxMomentaryLoudness(const std::vector<float>& Samples, int32_t Rate)
{
    const std::vector<double> Powers = BlockPowers(Samples, Rate);
    // BlockPowers always returns at least one block, so max_element never sees an empty range.
    return Lufs(*std::max_element(Powers.begin(), Powers.end()));
}

double SamplePeak(const std::vector<float>& Samples)
{
    double Peak = 0;
    for (float S : Samples)
        Peak = std::max(Peak, double(std::fabs(S)));
    return Peak;
}
