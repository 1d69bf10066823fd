#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// Encodes Frames frames of Channels channels at Rate, Sample(frame, channel) in -1..1, as
// Ogg Vorbis with a fixed stream serial, so that the same samples always give the same bytes.
std::vector<uint8_t> EncodeOgg(int32_t Channels, int32_t Rate, int64_t Frames,
                               const std::function<float(int64_t, int32_t)>& Sample, float Quality);

// Encodes mono samples at TuneRate.
std::vector<uint8_t> EncodeMonoOgg(const std::vector<float>& Samples, float Quality);

// The 200-byte loop-point header with one entry (jump to JumpTo on reaching At, every
// time), put before the Ogg data.
std::vector<uint8_t> WithLoopPoint(const std::vector<uint8_t>& Ogg, float JumpTo, float At);
