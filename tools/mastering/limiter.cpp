#include "tools/mastering/limiter.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "tools/mastering/loudness.h"


std::vector<float> Limit(const std::vector<float>& Samples, int32_t Rate, double Gain, double Ceiling,
                         double ReleaseMs)
{
    const size_t N = Samples.size();
    const size_t Ahead = std::max<size_t>(1, size_t(Rate) * 5 / 1000);
    const double Release = std::exp(-1000.0 / (ReleaseMs * Rate));

    // The gain each sample needs.
    std::vector<double> Need(N);
    for (size_t I = 0; I < N; ++I) {
        const double V = std::fabs(Samples[I] * Gain);
        Need[I] = V > Ceiling ? Ceiling / V : 1.0;
    }
    // The least of it over the next Ahead samples, recovering towards 1 no faster than
    // the release: never above what any of those samples needs.
    std::vector<double> Held(N);
    std::deque<size_t> Window;  // indices of increasing Need
    size_t Next = 0;
    double Last = 1.0;
    for (size_t I = 0; I < N; ++I) {
        for (; Next < N && Next < I + Ahead; ++Next) {
            while (!Window.empty() && Need[Window.back()] >= Need[Next])
                Window.pop_back();
            Window.push_back(Next);
        }
        while (Window.front() < I)
            Window.pop_front();
        Last = std::min(Need[Window.front()], 1.0 - (1.0 - Last) * Release);
        Held[I] = Last;
    }
    // Averaged over the last Ahead samples: a smooth dip that is at its deepest by the
    // peak, and still no more gain than any sample needs (each average spans only
    // values held for that sample).
    std::vector<float> Out(N);
    double Sum = 0;
    for (size_t I = 0; I < N; ++I) {
        Sum += Held[I];
        if (I >= Ahead)
            Sum -= Held[I - Ahead];
        const double G = Sum / double(std::min(I + 1, Ahead));
        Out[I] = float(std::clamp(Samples[I] * Gain * G, -Ceiling, Ceiling));
    }
    return Out;
}

double GainForLoudness(const std::vector<float>& Samples, int32_t Rate, double Target, double Ceiling,
                       std::vector<float>& Out)
{
    double GainDb = Target - IntegratedLoudness(Samples, Rate);
    for (int Round = 0; Round < 12; ++Round) {
        Out = Limit(Samples, Rate, std::pow(10.0, GainDb / 20), Ceiling);
        const double Miss = Target - IntegratedLoudness(Out, Rate);
        if (std::fabs(Miss) < 0.05)
            break;
        GainDb += Miss;
    }
    return std::pow(10.0, GainDb / 20);
}
