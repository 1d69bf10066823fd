#include "tools/content/sounds.h"

#include <algorithm>
#include <cmath>

#include "tools/mastering/limiter.h"

namespace {

constexpr int Rate = 22050;
// The effects among themselves: each as loud as it is with its peak at EffectBase...
constexpr double EffectBase = 0.45;
// ...raised by this many dB as a whole, so that they stand above the music's loudness
// (tools/music)...
constexpr double EffectLift = 4.0;
// ...with their peaks limited to EffectPeak (a 20 ms release).

class TSynth {
public:
    explicit TSynth(double Seconds) : S(size_t(Seconds * Rate), 0.0) {}

    // A tone from Start for Length seconds: frequency gliding F0 -> F1, partials of
    // the given relative strengths, an attack of 5 ms and an exponential decay.
    void Tone(double Start, double Length, double F0, double F1, double Gain, double Decay,
              std::initializer_list<double> Partials = {1.0})
    {
        double Phase = 0;
        size_t From = size_t(Start * Rate), N = size_t(Length * Rate);
        for (size_t I = 0; I < N && From + I < S.size(); ++I) {
            double T = double(I) / Rate, U = double(I) / N;
            double F = F0 * std::pow(F1 / F0, U);
            Phase += 2 * M_PI * F / Rate;
            double V = 0, K = 1;
            for (double P : Partials)
                V += P * std::sin(Phase * K++);
            double Env = std::min(1.0, T / 0.005) * std::exp(-Decay * T) * std::min(1.0, (N - I) / (0.01 * Rate));
            S[From + I] += Gain * Env * V;
        }
    }

    // Noise through a one-pole low-pass whose cut-off glides Cut0 -> Cut1 (0..1).
    void Noise(double Start, double Length, double Gain, double Decay, double Cut0, double Cut1)
    {
        size_t From = size_t(Start * Rate), N = size_t(Length * Rate);
        double Low = 0;
        for (size_t I = 0; I < N && From + I < S.size(); ++I) {
            Seed = Seed * 1664525u + 1013904223u;
            double W = (Seed >> 8) / double(1 << 24) * 2 - 1;
            double U = double(I) / N, Cut = Cut0 + (Cut1 - Cut0) * U;
            Low += Cut * (W - Low);
            double T = double(I) / Rate;
            double Env = std::min(1.0, T / 0.003) * std::exp(-Decay * T) * std::min(1.0, (N - I) / (0.01 * Rate));
            S[From + I] += Gain * Env * Low;
        }
    }

    std::vector<uint8_t> Wave() const
    {
        double Peak = 1e-9;
        for (double V : S)
            Peak = std::max(Peak, std::fabs(V));
        const std::vector<float> Limited = Limit(std::vector<float>(S.begin(), S.end()), Rate,
                                                 EffectBase / Peak * std::pow(10.0, EffectLift / 20), EffectPeak, 20);
        uint32_t Data = uint32_t(S.size() * 2);
        std::vector<uint8_t> W(44 + Data);
        size_t At = 0;
        auto U32 = [&](uint32_t V) {
            for (int I = 0; I < 4; ++I)
                W[At++] = uint8_t(V >> (8 * I));
        };
        auto U16 = [&](uint16_t V) {
            W[At++] = uint8_t(V);
            W[At++] = uint8_t(V >> 8);
        };
        auto Tag = [&](const char* T) {
            for (int I = 0; I < 4; ++I)
                W[At++] = uint8_t(T[I]);
        };
        Tag("RIFF");
        U32(36 + Data);
        Tag("WAVE");
        Tag("fmt ");
        U32(16);
        U16(1);
        U16(1);
        U32(Rate);
        U32(Rate * 2);
        U16(2);
        U16(16);
        Tag("data");
        U32(Data);
        for (float V : Limited)
            U16(uint16_t(int16_t(std::lround(std::clamp(V * 32767.0, -32767.0, 32767.0)))));
        return W;
    }

private:
    std::vector<double> S;
    uint32_t Seed = 12345;
};

double Note(int Semitones) // from A4
{
    return 440.0 * std::pow(2.0, Semitones / 12.0);
}

} // namespace

std::vector<TSound> PlaySounds()
{
    std::vector<TSound> Out;
    {
        TSynth S(0.12); // a block sliding one cell
        S.Noise(0, 0.11, 0.8, 25, 0.25, 0.05);
        S.Tone(0, 0.1, 150, 90, 0.6, 30);
        Out.push_back({"Move", S.Wave()});
    }
    {
        TSynth S(0.5); // a key: a quick bright arpeggio
        int Notes[4] = {7, 11, 14, 19};
        for (int I = 0; I < 4; ++I)
            S.Tone(0.06 * I, 0.5 - 0.06 * I, Note(Notes[I] + 12), Note(Notes[I] + 12), 0.5, 7, {1, 0.3, 0.1});
        Out.push_back({"GETKEY", S.Wave()});
    }
    {
        TSynth S(1.0); // onto the open exit: a rising run and a held chord
        int Notes[6] = {3, 7, 10, 15, 19, 22};
        for (int I = 0; I < 6; ++I)
            S.Tone(0.07 * I, 0.25, Note(Notes[I]), Note(Notes[I]), 0.4, 8, {1, 0.5, 0.3, 0.15});
        for (int N : {15, 19, 22, 27})
            S.Tone(0.45, 0.55, Note(N), Note(N), 0.25, 4, {1, 0.4, 0.2});
        Out.push_back({"clear", S.Wave()});
    }
    {
        TSynth S(0.45); // falling into a hole
        S.Tone(0, 0.25, 900, 180, 0.45, 3, {1, 0.2});
        S.Tone(0.25, 0.2, 90, 50, 0.9, 18);
        S.Noise(0.25, 0.2, 0.6, 20, 0.2, 0.03);
        Out.push_back({"DROP", S.Wave()});
    }
    {
        TSynth S(0.9); // the blast
        S.Noise(0, 0.9, 1.0, 5, 0.6, 0.02);
        S.Tone(0, 0.6, 80, 30, 0.9, 6);
        S.Noise(0.02, 0.3, 0.5, 12, 0.9, 0.3);
        Out.push_back({"BOMB", S.Wave()});
    }
    const struct {
        const char* Name;
        int Note;
    } Lines[3] = {{"WAVC", 3}, {"WAVD", 7}, {"WAVE", 10}};
    for (const auto& L : Lines) { // the result lines: three rising blips
        TSynth S(0.2);
        S.Tone(0, 0.18, Note(L.Note + 12), Note(L.Note + 12), 0.5, 14, {1, 0, 0.33, 0, 0.2});
        S.Tone(0.05, 0.13, Note(L.Note + 24), Note(L.Note + 24), 0.2, 18);
        Out.push_back({L.Name, S.Wave()});
    }
    {
        TSynth S(0.7); // the perfect flag: sparkles
        int Notes[5] = {22, 26, 29, 34, 38};
        for (int I = 0; I < 5; ++I)
            S.Tone(0.05 * I, 0.45, Note(Notes[I]), Note(Notes[I]), 0.35, 8, {1, 0.25});
        Out.push_back({"WAVF", S.Wave()});
    }
    {
        TSynth S(1.6); // fanfare for a perfect clear
        const double Start[4] = {0, 0.16, 0.32, 0.5};
        const int Notes[4] = {3, 7, 10, 15};
        for (int I = 0; I < 3; ++I)
            S.Tone(Start[I], 0.16, Note(Notes[I]), Note(Notes[I]), 0.45, 3, {1, 0.6, 0.4, 0.25, 0.15});
        for (int N : {3, 7, 10, 15})
            S.Tone(0.5, 1.1, Note(N), Note(N) * 1.003, 0.3, 2.2, {1, 0.6, 0.4, 0.25, 0.15});
        Out.push_back({"WAVG", S.Wave()});
    }
    {
        TSynth S(1.8); // a bell: inharmonic partials
        const double Ratios[5] = {1.0, 2.0, 2.76, 5.40, 8.93};
        const double Gains[5] = {0.5, 0.25, 0.3, 0.15, 0.08};
        for (int I = 0; I < 5; ++I)
            S.Tone(0, 1.8, 660 * Ratios[I], 660 * Ratios[I], Gains[I], 2.5 + I * 1.2);
        Out.push_back({"BELL", S.Wave()});
    }
    return Out;
}
