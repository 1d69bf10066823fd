#pragma once
#include <cstdint>
#include <vector>

// Encodes mono samples at TuneRate as Ogg Vorbis with a fixed stream serial, so that the
// same samples always give the same bytes.
std::vector<uint8_t> EncodeMonoOgg(const std::vector<float>& Samples, float Quality);

// The 200-byte loop-point header with one entry (jump to JumpTo on reaching At, every
// time), put before the Ogg data.
std::vector<uint8_t> WithLoopPoint(const std::vector<uint8_t>& Ogg, float JumpTo, float At);
