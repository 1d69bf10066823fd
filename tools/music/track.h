#pragma once
#include <cstdint>
#include <vector>

#include "tools/music/tune.h"

// Every tune is brought to this loudness (LUFS, as heard on two speakers)...
constexpr double MusicLoudness = -16.0;
// ...with its peaks, as the game decodes them, held under this (of full scale), which
// leaves room for the loudest sound effect (tools/content) on top.
constexpr double MusicPeak = 0.52;

struct TTrackFile {
    std::vector<uint8_t> File;  // Ogg Vorbis after its loop-point header
    float JumpTo = 0, At = 0;   // the loop: seconds
    double Loudness = 0;        // the file decoded, LUFS
    double PeakDb = 0;          // the file decoded, dBFS
    double LimitedDb = 0;       // the most the limiter took off a peak
};

// The music file of a tune: its mix brought to the music's loudness by a gain and a peak
// limiter and encoded; encoded again while the decoder's output misses the loudness by
// more than 0.1 LU or passes MusicPeak (the encoding adds up to about 2 dB to the peaks).
TTrackFile MakeTrackFile(const TTune& Tune);

// The mono samples of an Ogg Vorbis stream in memory; empty when it cannot be decoded.
std::vector<float> DecodeOgg(const std::vector<uint8_t>& Ogg);
