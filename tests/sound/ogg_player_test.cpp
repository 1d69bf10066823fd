/*
 * Tests TOggPlayer. It sums the tracks in its two slots into a double-buffered output and produces
 * one half per call. It stays silent when no track is playing, clamps the sum symmetrically, keeps
 * a TOggData in only one slot, and rewinds on Stop. Files of a constant level per channel make
 * every expected sample easy to predict.
 */
#include <gtest/gtest.h>

#include "sound/decoder_fixture.h"
#include "sound/ogg_player.h"

namespace {

constexpr uint32_t Size = 0x28000;
constexpr uint32_t Half = Size / 2;

struct OggPlayerTest : DecoderTest {
    TOggData A{Size}, B{Size};
    // The player has the same block size as the data and two track slots.
    TOggPlayer Player{Size, 2};

    // A file of a constant value per channel (the encoder keeps DC well).
    void LoadConstant(TOggData& D, float Left, float Right)
    {
        auto File = EncodeOgg(2, 44100, 44100, [=](int64_t, int32_t C) { return C == 0 ? Left : Right; });
        ASSERT_TRUE(D.LoadFromStream(Stream(File)));
    }
    const int16_t* Output() const { return reinterpret_cast<const int16_t*>(Player.GetBuffer()); }
};

TEST_F(OggPlayerTest, WithoutPlayingTracksEveryHalfIsSilent)
{
    EXPECT_EQ(Player.Produce(), int32_t(Half));
    const uint8_t* Second = Player.GetBuffer();
    LoadConstant(A, 0.5f, 0.5f);
    Player.SetData(0, &A);  // loaded, not playing
    EXPECT_EQ(Player.GetState(0), 1);
    EXPECT_EQ(Player.Produce(), int32_t(Half));
    // The first Produce filled the upper half and this one the lower, so consecutive calls
    // alternate halves.
    EXPECT_EQ(Player.GetBuffer() + Half, Second);  // halves alternate
    for (uint32_t I = 0; I < Half / 2; ++I)
        ASSERT_EQ(Output()[I], 0);
}

TEST_F(OggPlayerTest, TracksAreSummedAndClampedSymmetrically)
{
    LoadConstant(A, 0.9f, -0.9f);
    LoadConstant(B, 0.4f, -0.4f);
    Player.SetData(0, &A);
    Player.SetData(1, &B);
    Player.Play(0, true);
    Player.Play(1, true);
    EXPECT_EQ(Player.GetState(0), 3);
    Player.Produce();
    // Past the decoder's start-up the sums of about +-42000 stay at the limits.
    for (uint32_t F = 4096; F < Half / 4; ++F) {
        ASSERT_EQ(Output()[F * 2], 32767);
        ASSERT_EQ(Output()[F * 2 + 1], -32767);
    }
}

TEST_F(OggPlayerTest, DataSitsInOneSlotAndStopRewinds)
{
    LoadConstant(A, 0.2f, 0.2f);
    Player.SetData(0, &A);
    Player.SetData(1, &A);
    // Handing A to slot 1 takes it out of slot 0, which becomes empty.
    EXPECT_EQ(Player.GetState(0), 0);
    EXPECT_EQ(Player.GetState(1), 1);
    Player.SetVolume(1, 0.5f);
    Player.Play(1, false);
    EXPECT_EQ(Player.GetState(1), 2);
    Player.Produce();
    // Sample 20000 is frame 10000. Expected is 0.2 × 32768 × 127/256 ≈ 3251, with 300 allowed for
    // the encoder's error.
    EXPECT_NEAR(Output()[20000], int(0.2 * 32768 * 127 / 256), 300);
    Player.Stop(1);
    EXPECT_EQ(Player.GetState(1), 1);
    EXPECT_NEAR(A.Tell(), 0.001, 1e-4);
    Player.SetData(1, nullptr);
    EXPECT_EQ(Player.GetState(1), 0);
}

} // namespace
