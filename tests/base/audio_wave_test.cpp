/*
 * Checks ParseWaveImage and MakePcmClip against RIFF images built with the fixture's RiffImage and
 * FormatChunk helpers. A parse fills a TWaveImage with the format fields, the sample bytes and
 * their count, or returns false and puts a message in Error. One test runs a table of damaged or
 * unsupported images, each of which must fail with a non-empty message, and then parses the intact
 * image. The last test hands parsed images to MakePcmClip, which gives a rate and interleaved
 * 16-bit two-channel frames.
 */
#include "platform/core/audio_wave.h"

#include "base/wave_fixture.h"
#include <gtest/gtest.h>

namespace {

TEST(WaveImage, ParsesPcmAndSkipsOtherChunks)
{
    // The format and data chunks that follow the 3-byte LIST body are still found, and the unknown
    // fact chunk between them is stepped over.
    std::vector<uint8_t> Image = RiffImage({{"LIST", {'a', 'b', 'c'}},  // odd size, padded
                                            {"fmt ", FormatChunk(1, 11025, 8)},
                                            {"fact", {1, 0, 0, 0}},
                                            {"data", std::vector<uint8_t>(1082, 0x80)}});
    // Parsing still succeeds, so the seven trailing bytes are not read as a chunk.
    Image.resize(Image.size() + 7, 0xEE);  // a block may be longer than its image
    TWaveImage Wave;
    std::string Error;
    ASSERT_TRUE(ParseWaveImage(Image.data(), Image.size(), Wave, Error)) << Error;
    EXPECT_EQ(Wave.Format.Channels, 1);
    EXPECT_EQ(Wave.Format.SamplesPerSec, 11025u);
    EXPECT_EQ(Wave.Format.BitsPerSample, 8);
    // Mono 8-bit frames are one byte each, so all 1082 data bytes are kept.
    EXPECT_EQ(Wave.SampleBytes, 1082u);
    EXPECT_EQ(Wave.Samples[0], 0x80);
}

TEST(WaveImage, DataIsCutToWholeFrames)
{
    std::vector<uint8_t> Image = RiffImage({{"fmt ", FormatChunk(2, 44100, 16)}, {"data", std::vector<uint8_t>(11, 1)}});
    TWaveImage Wave;
    std::string Error;
    ASSERT_TRUE(ParseWaveImage(Image.data(), Image.size(), Wave, Error)) << Error;
    // Stereo 16-bit frames are 4 bytes, so 11 bytes hold two whole frames: 8 bytes are kept and
    // the last 3 are dropped.
    EXPECT_EQ(Wave.SampleBytes, 8u);
}

TEST(WaveImage, RefusesDamagedOrUnsupportedImages)
{
    const std::vector<uint8_t> Fmt = FormatChunk(1, 22050, 8);
    const std::vector<uint8_t> Data(100, 0x80);
    auto Good = [&] { return RiffImage({{"fmt ", Fmt}, {"data", Data}}); };
    // Writes X little-endian into the four bytes at offset At of a copy of V.
    auto Patched = [](std::vector<uint8_t> V, size_t At, uint32_t X) {
        for (int I = 0; I < 4; ++I)
            V[At + I] = uint8_t(X >> (8 * I));
        return V;
    };
    auto WithFormat = [&](std::vector<uint8_t> F) { return RiffImage({{"fmt ", F}, {"data", Data}}); };
    const std::vector<uint8_t> Whole = Good();
    std::vector<uint8_t> BadAlign = Fmt;
    // Byte 12 of the format body is the block alignment, which is 1 for one 8-bit channel, so 2
    // disagrees with the other fields.
    BadAlign[12] = 2;
    // Offsets into Good() are 0 for the RIFF tag, 4 for the RIFF size, 8 for the WAVE tag, 16 for
    // the format chunk size and 40 for the data chunk size, where 101 claims one byte more than
    // the 100 data bytes; the whole length at offset 4 claims eight bytes more than follow the
    // size field.
    struct Case {
        const char* What;
        std::vector<uint8_t> Image;
    } Cases[] = {
        {"empty", {}},
        {"header only", {'R', 'I', 'F', 'F'}},
        {"not RIFF", Patched(Good(), 0, 0x46464952 + 1)},
        {"not WAVE", Patched(Good(), 8, 0x45564157 + 1)},
        {"RIFF size past the block", Patched(Good(), 4, uint32_t(Whole.size()))},
        {"RIFF size under 4", Patched(Good(), 4, 2)},
        {"RIFF size huge", Patched(Good(), 4, 0xFFFFFFFF)},
        {"format chunk past RIFF", Patched(Good(), 16, 0xFFFFFFF0)},
        {"data chunk past RIFF", Patched(Good(), 40, 101)},
        {"format chunk too short", WithFormat(std::vector<uint8_t>(Fmt.begin(), Fmt.begin() + 14))},
        {"float samples", WithFormat(FormatChunk(1, 22050, 32, 3))},
        {"three channels", WithFormat(FormatChunk(3, 22050, 8))},
        {"no channels", WithFormat(FormatChunk(0, 22050, 8))},
        {"24 bits", WithFormat(FormatChunk(1, 22050, 24))},
        {"block alignment", WithFormat(BadAlign)},
        {"rate 0", WithFormat(FormatChunk(1, 0, 8))},
        {"rate too high", WithFormat(FormatChunk(1, 400000, 8))},
        {"data before format", RiffImage({{"data", Data}, {"fmt ", Fmt}})},
        {"no data", RiffImage({{"fmt ", Fmt}})},
        {"cut inside the data", std::vector<uint8_t>(Whole.begin(), Whole.end() - 1)},
    };
    for (const Case& C : Cases) {
        TWaveImage Wave;
        std::string Error;
        // A case passes only if it both returns false and leaves a message.
        EXPECT_FALSE(ParseWaveImage(C.Image.data(), C.Image.size(), Wave, Error)) << C.What;
        EXPECT_FALSE(Error.empty()) << C.What;
    }
    TWaveImage Wave;
    std::string Error;
    // The intact image parses, so each failure above comes from its own change.
    EXPECT_TRUE(ParseWaveImage(Whole.data(), Whole.size(), Wave, Error)) << Error;
}

TEST(WaveImage, ClipsAreSixteenBitStereo)
{
    std::vector<uint8_t> Mono = RiffImage({{"fmt ", FormatChunk(1, 8000, 8)}, {"data", {0x80, 0xFF, 0x00}}});
    TWaveImage Wave;
    std::string Error;
    ASSERT_TRUE(ParseWaveImage(Mono.data(), Mono.size(), Wave, Error));
    auto Clip = MakePcmClip(Wave);
    EXPECT_EQ(Clip->Rate, 8000u);
    // Unsigned 8-bit samples are centred and scaled by 256, then copied to both channels: 0x80
    // gives 0, 0xFF gives 127*256 = 32512, and 0x00 gives -128*256 = -32768.
    EXPECT_EQ(Clip->Frames, (std::vector<int16_t>{0, 0, 32512, 32512, -32768, -32768}));

    std::vector<uint8_t> Stereo = Wave16(44100, 2, [](uint32_t I) { return int16_t(I == 0 ? -32767 : 1000); });
    ASSERT_TRUE(ParseWaveImage(Stereo.data(), Stereo.size(), Wave, Error));
    // Wave and Error are reused here, and the frames come only from this second image.
    EXPECT_EQ(MakePcmClip(Wave)->Frames, (std::vector<int16_t>{-32767, 32767, 1000, -1000}));
}

} // namespace
