/*
 * Checks the shipped music and sound effects against the game's rules. Each track loads at 44100
 * Hz mono with a repeating loop point inside the file. The loudest effect played over any track
 * stays within 16-bit full scale. The music sits at its set loudness, below the effects.
 * Rebuilding a tune gives the shipped file byte for byte. Tracks are decoded two ways: through
 * TOggData playback, and straight through ReferencePcm after skipping the 200-byte loop header.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "base/music_names.h"
#include "base/startup.h"
#include "sound/decoder_fixture.h"
#include "tools/music/track.h"
#include "platform/core/audio_wave.h"
#include "tools/content/sounds.h"
#include "tools/gameres/program_resources.h"
#include "tools/mastering/loudness.h"
#include "tools/music/tune.h"

namespace {

std::vector<uint8_t> ReadAll(const std::string& Path)
{
    // A file that cannot be opened reads as an empty vector. The callers catch that with their
    // size check against the 200-byte header.
    std::ifstream F(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(F), std::istreambuf_iterator<char>()};
}

struct MusicContentTest : DecoderTest {
    // ExeDir is where the decoder module is looked for. It is pointed at the build's game folder
    // before any test body runs.
    MusicContentTest() { ExeDir = ModuleDir(); }
};

TEST_F(MusicContentTest, EveryTrackLoopsInsideItsFile)
{
    // The range is inclusive, so both mtTitle and mtEnding are checked.
    for (int32_t Track = mtTitle; Track <= mtEnding; ++Track) {
        SCOPED_TRACE(MusicFileName(Track));
        // The block is 0x28000 bytes. Each Produce fills one half of it, 0x14000 bytes.
        TOggData Data(0x28000);
        ASSERT_TRUE(Data.LoadFromFile(MusicFileName(Track)));
        EXPECT_EQ(Data.Rate, 44100);
        EXPECT_EQ(Data.Channels, 1);
        EXPECT_GT(Data.TotalTime, 10.0f);
        EXPECT_LT(Data.TotalTime, 60.0f);
        // Jumps[0] is the track's loop. A Count of -1 jumps back every time the position reaches
        // At.
        const TOggJump& Loop = Data.Jumps[0];
        EXPECT_EQ(Loop.Count, -1);
        EXPECT_LT(Loop.JumpTo, Loop.At);
        EXPECT_LT(Loop.At + 1.0f, Data.TotalTime);

        // Played in a loop it never reaches the tail after the loop point, and it is heard.
        Data.Play(true);
        double Energy = 0;
        int64_t Count = 0;
        float Furthest = 0;
        // A half is 81920 bytes. At 176400 bytes a second (44100 frames, two channels, 16 bits)
        // that is about 0.464 s. Playback runs until three seconds past the loop point would have
        // been played without the jump.
        for (float Played = 0; Played < Loop.At + 3; Played += 0x14000 / 176400.0f) {
            ASSERT_EQ(Data.Produce(), 0x14000);
            // After each half the position must stay at or before At. The loop jumps back before
            // the tail is decoded, so the furthest point stays within 1 ms of At.
            Furthest = std::max(Furthest, Data.Tell());
            auto* S = reinterpret_cast<const int16_t*>(Data.GetBlock());
            // Each half holds 0x14000 / 2 = 40960 samples, and every one goes into the energy.
            for (int32_t I = 0; I < 0x14000 / 2; ++I, ++Count)
                Energy += double(S[I]) * S[I];
        }
        EXPECT_LE(Furthest, Loop.At + 0.001f);
        const double Rms = std::sqrt(Energy / double(Count));
        // The RMS must land between 1500 and 16000 of 32767: audible, but well below full scale.
        EXPECT_GT(Rms, 1500);
        EXPECT_LT(Rms, 16000);
    }
}

int32_t Peak(const int16_t* S, size_t Count)
{
    int32_t P = 0;
    // The samples are widened to int32_t before abs, so -32768 gives 32768 without overflow.
    for (size_t I = 0; I < Count; ++I)
        P = std::max(P, std::abs(int32_t(S[I])));
    return P;
}

// The peak of a wave image as the mixer plays it.
int32_t ClipPeak(const std::vector<uint8_t>& Wave)
{
    TWaveImage W;
    std::string Error;
    // A wave that does not parse is recorded as a test failure. It counts as peak 0, so the other
    // effects are still checked.
    if (!ParseWaveImage(Wave.data(), Wave.size(), W, Error)) {
        ADD_FAILURE() << Error;
        return 0;
    }
    // The wave goes through the same clip conversion the mixer uses, so its peak is the one that
    // gets mixed.
    const auto Clip = MakePcmClip(W);
    return Peak(Clip->Frames.data(), Clip->Frames.size());
}

// The mixer adds an effect to the music: each track at the game's full volume plus the
// loudest effect, of the archive's or the program's own (the menus' click and cancel),
// stays within full scale.
TEST_F(MusicContentTest, OneEffectOverTheMusicDoesNotClip)
{
    std::vector<std::pair<std::string, int32_t>> Effects;
    for (const TSound& S : PlaySounds())
        Effects.emplace_back(S.Name, ClipPeak(S.Wave));
    for (const TProgramResource& R : ProgramResources())
        if (R.Type == "WAVE")
            Effects.emplace_back(R.Name, ClipPeak(R.Bytes));
    // The highest effect peak is only printed. The per-track check below tests every effect by
    // name.
    int32_t Loudest = 0;
    for (const auto& [Name, Peak] : Effects)
        Loudest = std::max(Loudest, Peak);
    // If no effects were found, Loudest stays 0 and this fails, rather than every sum trivially
    // passing.
    EXPECT_GT(Loudest, 8192);
    for (int32_t Track = mtTitle; Track <= mtEnding; ++Track) {
        auto File = ReadAll(MusicFileName(Track));
        ASSERT_GT(File.size(), 200u);
        // Skipping the 200-byte loop header leaves the Ogg stream that the reference decoder
        // reads.
        const auto Pcm = ReferencePcm({File.begin() + 200, File.end()});
        // The peak is scaled by 254/256, the factor TOggData applies at full volume. For example,
        // 32000 becomes 31750.
        const int32_t Music = Peak(Pcm.data(), Pcm.size()) * 254 / 256;
        EXPECT_GT(Music, 8192);
        std::printf("%s: music %d + effect %d = %d of 32767\n", MusicFileName(Track).c_str(), Music, Loudest,
                    Music + Loudest);
        // Each effect is checked on its own, so a failure names the effect and the track.
        for (const auto& [Name, Peak] : Effects) {
            EXPECT_LE(Music + Peak, 32767) << Name << " over " << MusicFileName(Track) << ": " << Music << " + "
                                           << Peak;
        }
    }
}

std::vector<float> Floats(const int16_t* S, size_t Count)
{
    std::vector<float> F(Count);
    // Dividing by 32768 maps -32768 to exactly -1.0, and 32767 to just under 1.0.
    for (size_t I = 0; I < Count; ++I)
        F[I] = float(S[I]) / 32768.0f;
    return F;
}

// The music plays at an ordinary loudness, and the sound effects stand above it: all but
// the step of a slide, which comes with every move and is meant to sit under the music.
TEST_F(MusicContentTest, TheMusicIsAtItsLoudnessAndTheEffectsStandAboveIt)
{
    double Loudest = -200;
    for (int32_t Track = mtTitle; Track <= mtEnding; ++Track) {
        SCOPED_TRACE(MusicFileName(Track));
        auto File = ReadAll(MusicFileName(Track));
        ASSERT_GT(File.size(), 200u);
        const auto Pcm = ReferencePcm({File.begin() + 200, File.end()});
        const std::vector<float> Samples = Floats(Pcm.data(), Pcm.size());
        const double Loudness = IntegratedLoudness(Samples, TuneRate);
        std::printf("%s: %.1f LUFS, peak %.1f dBFS\n", MusicFileName(Track).c_str(), Loudness,
                    20 * std::log10(SamplePeak(Samples)));
        // Each track must be within 0.3 LU of MusicLoudness. The loudest track sets the bar the
        // effects must clear.
        EXPECT_NEAR(Loudness, MusicLoudness, 0.3);
        Loudest = std::max(Loudest, Loudness);
    }
    for (const TSound& S : PlaySounds()) {
        TWaveImage W;
        std::string Error;
        ASSERT_TRUE(ParseWaveImage(S.Wave.data(), S.Wave.size(), W, Error)) << Error;
        // The effect's data is read as 16-bit samples, SampleBytes / 2 of them, at the wave's own
        // rate. Its loudest 400 ms window is what gets compared.
        const double Loudness =
            MaxMomentaryLoudness(Floats(reinterpret_cast<const int16_t*>(W.Samples), W.SampleBytes / 2),
                                 int32_t(W.Format.SamplesPerSec));
        std::printf("%s: loudest 400 ms %.1f LUFS\n", S.Name.c_str(), Loudness);
        // Move is the one effect excused from standing above the music.
        if (S.Name != "Move") {
            EXPECT_GT(Loudness, Loudest) << S.Name;
        }
    }
}

TEST_F(MusicContentTest, TheBuiltFilesAreWhatTheToolMakesEveryTime)
{
    // One tune is built twice and compared to itself and to the shipped file. Any change between
    // runs or against the built file fails.
    const TTune Tune = GameTunes()[3];
    auto First = MakeTrackFile(Tune).File;
    EXPECT_EQ(First, MakeTrackFile(Tune).File);
    EXPECT_EQ(First, ReadAll(MusicFileName(Tune.Track)));
}

} // namespace
