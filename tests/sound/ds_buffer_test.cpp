/*
 * Tests the sound-buffer emulation of TDSDevice and the numbered TDSEvents that notification
 * positions signal. The fixture's TRenderedAudioDevice mixes every playing buffer when Render(N)
 * is called and returns N frames as interleaved 16-bit stereo samples. Each test gets a device,
 * three events, and helpers that create a buffer expecting DS_OK or fill a 16-bit stereo buffer
 * with one repeated frame. The tests cover argument checks, ring wrapping on write, read and play,
 * notifications and cursors, volume and pan, mono down-mixing, and conversion of 8-bit half-rate
 * data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/core/ds_device.h"
#include "platform/core/ds_events.h"
#include "sound/test_audio.h"

namespace {

struct DSBufferTest : ::testing::Test {
    TRenderedAudioDevice Audio;
    TDSDevice Device{Audio};
    // Three events, numbered 0 to 2, which the notification positions refer to by number.
    std::shared_ptr<TDSEvents> Events = std::make_shared<TDSEvents>(3);

    std::shared_ptr<TDSBuffer> Make(TDSFormat Format, uint32_t Size)
    {
        int32_t Result = -1;
        auto B = Device.CreateSoundBuffer(Format, Size, Result);
        EXPECT_EQ(Result, DS_OK);
        return B;
    }
    // A 16-bit stereo buffer of Frames frames, every frame (Left, Right).
    std::shared_ptr<TDSBuffer> Constant(uint32_t Frames, int16_t Left, int16_t Right)
    {
        // A 16-bit stereo frame is 4 bytes.
        auto B = Make({44100, 16, 2}, Frames * 4);
        std::vector<int16_t> Data;
        for (uint32_t I = 0; I < Frames; ++I)
            Data.insert(Data.end(), {Left, Right});
        EXPECT_EQ(B->Write(0, Data.data(), Frames * 4), DS_OK);
        return B;
    }
};

TEST(DSEvents, LowestSignalledComesFirstAndResets)
{
    TDSEvents E(3);
    // WaitAny returns the lowest signalled number and clears it, or -1 if none is set within the
    // wait. Signalling 1 twice still yields it only once.
    EXPECT_EQ(E.WaitAny(0), -1);
    E.Signal(2);
    E.Signal(1);
    E.Signal(1);
    EXPECT_EQ(E.WaitAny(0), 1);
    EXPECT_EQ(E.WaitAny(0), 2);
    EXPECT_EQ(E.WaitAny(1), -1);
}

TEST_F(DSBufferTest, RefusesBadFormatsAndSizes)
{
    int32_t Result = 0;
    EXPECT_EQ(Device.CreateSoundBuffer({44100, 24, 2}, 64, Result), nullptr);
    EXPECT_EQ(Result, DSERR_BADFORMAT);
    // 62 bytes is not a whole number of 4-byte frames.
    EXPECT_EQ(Device.CreateSoundBuffer({44100, 16, 2}, 62, Result), nullptr);
    EXPECT_EQ(Result, DSERR_INVALIDPARAM);
    EXPECT_EQ(Device.SetPrimaryFormat({44100, 16, 3}), DSERR_BADFORMAT);
    auto B = Make({44100, 16, 2}, 64);
    uint8_t Bytes[80] = {};
    // An offset of 64 is the end of a 64-byte buffer, and 80 bytes is more than the buffer holds.
    EXPECT_EQ(B->Write(64, Bytes, 4), DSERR_INVALIDPARAM);
    EXPECT_EQ(B->Write(0, Bytes, 80), DSERR_INVALIDPARAM);
    // Volume may not be positive, and pan must lie between -10000 and 10000.
    EXPECT_EQ(B->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(B->SetPan(-10001), DSERR_INVALIDPARAM);
    // A notification offset must lie inside the buffer, and its event number must be one of the
    // three events.
    EXPECT_EQ(B->SetNotificationPositions({{64, Events, 0}}), DSERR_INVALIDPARAM);
    EXPECT_EQ(B->SetNotificationPositions({{0, Events, 3}}), DSERR_INVALIDPARAM);
}

TEST_F(DSBufferTest, WriteWrapsAndTheRingPlaysInALoop)
{
    auto B = Make({44100, 16, 2}, 16);  // 4 frames
    const int16_t Data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(B->Write(8, Data, 16), DS_OK);  // frames 2, 3, then 0, 1
    int16_t Back[4] = {};
    // This read wraps as well: frame 3 holds (3, 4), then frame 0 holds (5, 6).
    ASSERT_EQ(B->Read(12, Back, 8), DS_OK);
    EXPECT_EQ(std::vector<int16_t>(Back, Back + 4), (std::vector<int16_t>{3, 4, 5, 6}));
    EXPECT_EQ(B->Read(16, Back, 4), DSERR_INVALIDPARAM);
    EXPECT_EQ(B->GetStatus(), 0u);
    EXPECT_EQ(Audio.Render(2), std::vector<int16_t>(4, 0));  // stopped: silent
    B->Play();
    EXPECT_EQ(B->GetStatus(), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // Play starts at frame 0 and loops, so 6 frames of a 4-frame ring are frames 0, 1, 2, 3, 0, 1.
    EXPECT_EQ(Audio.Render(6), (std::vector<int16_t>{5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(DSBufferTest, NotificationsFollowThePlayCursor)
{
    auto B = Constant(16, 0, 0);  // 64 bytes
    ASSERT_EQ(B->SetNotificationPositions({{0, Events, 0}, {32, Events, 1}, {DSBPN_OFFSETSTOP, Events, 2}}), DS_OK);
    B->SetCurrentPosition(0);
    B->Play();
    Audio.Render(4);
    EXPECT_EQ(Events->WaitAny(0), 0);
    uint32_t Play = 0, Write = 0;
    B->GetCurrentPosition(Play, Write);
    // The play cursor reads as the start of the last mixed block and the write cursor as its end:
    // 0 and 16 after the first 4 frames.
    EXPECT_EQ(Play, 0u);
    EXPECT_EQ(Write, 16u);
    Audio.Render(4);
    EXPECT_EQ(Events->WaitAny(0), -1);
    Audio.Render(4);
    // The third block covers bytes 32 to 47, so it contains offset 32; the second block, bytes 16
    // to 31, contained neither offset.
    EXPECT_EQ(Events->WaitAny(0), 1);
    B->GetCurrentPosition(Play, Write);
    EXPECT_EQ(Play, 32u);
    EXPECT_EQ(Write, 48u);
    // Bytes 48 to 79 of a 64-byte ring take in offset 0 again.
    Audio.Render(8);  // wraps: passes 0 again
    EXPECT_EQ(Events->WaitAny(0), 0);
    B->Stop();
    // Stop signals the DSBPN_OFFSETSTOP event; a stopped buffer signals nothing while later
    // renders run.
    EXPECT_EQ(Events->WaitAny(0), 2);
    Audio.Render(64);
    EXPECT_EQ(Events->WaitAny(0), -1);
}

TEST_F(DSBufferTest, SkippingMovesTheCursorsAndNotifies)
{
    auto B = Constant(16, 100, 100);
    B->SetNotificationPositions({{0, Events, 0}, {32, Events, 1}});
    B->Play();
    // Skip advances playback by 10 frames (40 bytes) without output. That crosses offsets 0 and
    // 32, so both events come in number order, and the write cursor ends at 40.
    Audio.Mixer().Skip(10);
    EXPECT_EQ(Events->WaitAny(0), 0);
    EXPECT_EQ(Events->WaitAny(0), 1);
    uint32_t Play = 0, Write = 0;
    B->GetCurrentPosition(Play, Write);
    EXPECT_EQ(Write, 40u);
}

TEST_F(DSBufferTest, VolumeAndPanAttenuateInHundredthsOfADecibel)
{
    struct Case {
        int32_t Volume, Pan;
        int16_t Left, Right;
    };
    // Gain is 10 to the power of hundredths/2000: -600 gives about 0.501 and -2000 gives 0.1,
    // while -10000 silences. Pan lowers only the other side, and volume and pan add: -600 with pan
    // 600 puts the left side at -1200, or about 0.2512.
    const Case Cases[] = {
        {0, 0, 10000, 10000},        {-600, 0, 5012, 5012},   {-2000, 0, 1000, 1000},
        {-10000, 0, 0, 0},           {0, 10000, 0, 10000},    {0, -2000, 10000, 1000},
        {-600, 600, 2512, 5012},
    };
    for (const Case& C : Cases) {
        auto B = Constant(4, 10000, 10000);
        ASSERT_EQ(B->SetVolume(C.Volume), DS_OK);
        ASSERT_EQ(B->SetPan(C.Pan), DS_OK);
        B->Play();
        auto Out = Audio.Render(1);
        // A tolerance of 2 allows for rounding of the gain.
        EXPECT_NEAR(Out[0], C.Left, 2) << C.Volume << " " << C.Pan;
        EXPECT_NEAR(Out[1], C.Right, 2) << C.Volume << " " << C.Pan;
    }
}

TEST_F(DSBufferTest, MonoPrimaryFormatMixesBothSidesDown)
{
    auto B = Constant(4, 1000, 3000);
    B->Play();
    ASSERT_EQ(Device.SetPrimaryFormat({44100, 16, 1}), DS_OK);
    // The mono primary format averages the two sides, (1000 + 3000) / 2 = 2000, and writes that
    // value to both output samples.
    EXPECT_EQ(Audio.Render(1), (std::vector<int16_t>{2000, 2000}));
    ASSERT_EQ(Device.SetPrimaryFormat({44100, 16, 2}), DS_OK);
    EXPECT_EQ(Audio.Render(1), (std::vector<int16_t>{1000, 3000}));
}

TEST_F(DSBufferTest, EightBitMonoAtHalfRateIsConverted)
{
    auto B = Make({22050, 8, 1}, 2);
    const uint8_t Data[2] = {0x80 + 10, 0x80 - 20};
    B->Write(0, Data, 2);
    B->Play();
    // Unsigned 8-bit samples centred on 0x80 are scaled by 256: +10 gives 2560 and -20 gives
    // -5120. At half the rate, each source sample fills two output frames, on both sides.
    EXPECT_EQ(Audio.Render(4), (std::vector<int16_t>{2560, 2560, 2560, 2560, -5120, -5120, -5120, -5120}));
}

} // namespace
