#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The sound effects of play, synthesised: mono 16-bit PCM at 22050 Hz as RIFF WAVE images.
struct TSound {
    std::string Name;
    std::vector<uint8_t> Wave;
};

std::vector<TSound> PlaySounds();
