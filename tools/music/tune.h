#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t TuneRate = 44100;

// A short chiptune loop: a chord per bar, a lead line drawn from the chords with a fixed
// seed, a bass, an arpeggio and a drum pattern of sixteen steps.
struct TTune {
    int32_t Track = 0;            // the music track the tune is for
    double Bpm = 120;
    int32_t Key = 60;             // note number of the tonic
    bool Minor = false;
    std::vector<int32_t> Chords;  // scale degree 0..6 of each bar's chord
    int32_t IntroBars = 0;        // bars heard once before the loop
    float Duty = 0.5f;            // of the lead's pulse
    std::string Drums;            // 16 steps: k kick, s snare, h hat, . nothing
    uint32_t Seed = 1;
};

// The game's five tunes: title, visual scenes, playing, rules, ending.
std::vector<TTune> GameTunes();

// Seconds of one bar and of the tune's intro and loop.
double BarSeconds(const TTune& Tune);

// The mix as synthesised, mono and unscaled: the intro, the loop, then the first bar of the loop again so that
// a jump back from the loop's end has sound on both sides.
std::vector<float> RenderTune(const TTune& Tune);
