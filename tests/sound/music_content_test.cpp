#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "base/music_names.h"
#include "base/startup.h"
#include "sound/decoder_fixture.h"
#include "tools/music/ogg_writer.h"
#include "tools/music/tune.h"

namespace {

std::vector<uint8_t> ReadAll(const std::string& Path)
{
    std::ifstream F(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(F), std::istreambuf_iterator<char>()};
}

struct MusicContentTest : DecoderTest {
    MusicContentTest() { ExeDir = ModuleDir(); }
};

TEST_F(MusicContentTest, EveryTrackLoopsInsideItsFile)
{
    for (int32_t Track = mtTitle; Track <= mtEnding; ++Track) {
        SCOPED_TRACE(MusicFileName(Track));
        TOggData Data(0x28000);
        ASSERT_TRUE(Data.LoadFromFile(MusicFileName(Track)));
        EXPECT_EQ(Data.Rate, 44100);
        EXPECT_EQ(Data.Channels, 1);
        EXPECT_GT(Data.TotalTime, 10.0f);
        EXPECT_LT(Data.TotalTime, 60.0f);
        const TOggJump& Loop = Data.Jumps[0];
        EXPECT_EQ(Loop.Count, -1);
        EXPECT_LT(Loop.JumpTo, Loop.At);
        EXPECT_LT(Loop.At + 1.0f, Data.TotalTime);

        // Played in a loop it never reaches the tail after the loop point, and it is heard.
        Data.Play(true);
        double Energy = 0;
        int64_t Count = 0;
        float Furthest = 0;
        for (float Played = 0; Played < Loop.At + 3; Played += 0x14000 / 176400.0f) {
            ASSERT_EQ(Data.Produce(), 0x14000);
            Furthest = std::max(Furthest, Data.Tell());
            auto* S = reinterpret_cast<const int16_t*>(Data.GetBlock());
            for (int32_t I = 0; I < 0x14000 / 2; ++I, ++Count)
                Energy += double(S[I]) * S[I];
        }
        EXPECT_LE(Furthest, Loop.At + 0.001f);
        const double Rms = std::sqrt(Energy / double(Count));
        EXPECT_GT(Rms, 1500);
        EXPECT_LT(Rms, 16000);
    }
}

TEST_F(MusicContentTest, TheBuiltFilesAreWhatTheToolMakesEveryTime)
{
    const TTune Tune = GameTunes()[3];
    auto Make = [&] {
        return WithLoopPoint(EncodeMonoOgg(RenderTune(Tune), 0.0f), float(Tune.IntroBars * BarSeconds(Tune)),
                             float(Tune.Chords.size() * BarSeconds(Tune)));
    };
    auto First = Make();
    EXPECT_EQ(First, Make());
    EXPECT_EQ(First, ReadAll(MusicFileName(Tune.Track)));
}

} // namespace
