#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The format of a RIFF WAVE image with plain PCM samples.
struct TWaveFormat {
    uint16_t Channels = 0;       // 1 or 2
    uint32_t SamplesPerSec = 0;
    uint16_t BitsPerSample = 0;  // 8 (unsigned) or 16 (signed)
    uint16_t BlockAlign = 0;     // bytes per frame
};

// A parsed wave image; Samples points into the block that was parsed.
struct TWaveImage {
    TWaveFormat Format;
    const uint8_t* Samples = nullptr;
    size_t SampleBytes = 0;  // whole frames only
};

constexpr uint32_t WaveMinRate = 1000;
constexpr uint32_t WaveMaxRate = 192000;

// Parses an in-memory RIFF WAVE image. Every chunk size is checked against the block;
// only PCM with 1 or 2 channels of 8 or 16 bits is accepted. On refusal, Error says why.
bool ParseWaveImage(const uint8_t* Data, size_t Size, TWaveImage& Image, std::string& Error);

// Samples ready to mix: interleaved stereo 16-bit frames at the source rate.
struct TPcmClip {
    uint32_t Rate = 0;
    std::vector<int16_t> Frames;  // left, right, left, right ...
    size_t FrameCount() const { return Frames.size() / 2; }
};

std::shared_ptr<const TPcmClip> MakePcmClip(const TWaveImage& Image);
