#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tools/music/ogg_writer.h"

// Test sounds are encoded by the music builder's writer at a small quality.
inline std::vector<uint8_t> EncodeOgg(int32_t Channels, int32_t Rate, int64_t Frames,
                                      const std::function<float(int64_t, int32_t)>& Sample)
{
    return EncodeOgg(Channels, Rate, Frames, Sample, 0.1f);
}

// A tone whose pitch tells the second it plays in: 200 Hz + 100 Hz per whole second.
inline float SecondTone(int64_t Frame, int32_t Rate)
{
    double T = double(Frame) / Rate;
    return float(0.5 * std::sin(2 * M_PI * (200 + 100 * std::floor(T)) * T));
}

inline std::vector<uint8_t> ToneOgg(double Seconds, int32_t Channels = 2, int32_t Rate = 44100)
{
    return EncodeOgg(Channels, Rate, int64_t(Seconds * Rate),
                     [Rate](int64_t F, int32_t) { return SecondTone(F, Rate); });
}

struct TLoopPoint {
    float JumpTo, At;
    int32_t Count;
};

// The 200-byte loop-point header with the given entries, followed by Ogg.
inline std::vector<uint8_t> WithLoopHeader(const std::vector<uint8_t>& Ogg, const std::vector<TLoopPoint>& Points)
{
    std::vector<uint8_t> Out(200, 0);
    std::memcpy(Out.data(), "ALPHAOGG", 8);
    for (size_t I = 0; I < Points.size() && I < 16; ++I)
        std::memcpy(Out.data() + 8 + I * 12, &Points[I], 12);
    Out.insert(Out.end(), Ogg.begin(), Ogg.end());
    return Out;
}

inline void WriteFile(const std::string& Path, const std::vector<uint8_t>& Data)
{
    std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(Data.data()), std::streamsize(Data.size()));
}

// The decoder module the build puts beside the game.
inline std::string ModuleDir() { return MIRVO_BINARY_DIR "/game/"; }
