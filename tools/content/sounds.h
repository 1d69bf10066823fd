#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The sound effects of play, synthesised: mono 16-bit PCM at 22050 Hz as RIFF WAVE images.
struct TSound {
    std::string Name;
    std::vector<uint8_t> Wave;
};

// The highest peak of any effect, the program's own click sounds included, as a fraction of
// full scale: with the music's peak it stays under full scale, so an effect over the music
// does not clip.
constexpr double EffectPeak = 0.47;

std::vector<TSound> PlaySounds();
