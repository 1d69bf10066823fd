/*
 * Tests the wave player of a null audio device whose clock is a member that each test advances by
 * hand. The tests check how long a sound counts as playing, how the no-stop flag refuses a play,
 * how a new play or a null play replaces or stops a sound, and how looping, Stop and an unparsable
 * image behave. Other tests render the mixer directly to see copied and resampled samples. The
 * last two tests use real devices: the global device after SetAudioDevice(nullptr), which has no
 * outputs, and an SDL device on the dummy driver that is polled in real time.
 */
#include "platform/core/audio_wave_player.h"

#include <chrono>
#include <thread>

#include "base/scoped_variable.h"
#include "base/wave_fixture.h"
#include "platform/core/audio_device.h"
#include "platform/headless/audio_null.h"
#include "platform/sdl/audio_sdl.h"
#include <gtest/gtest.h>

namespace {

// A null device on a clock that the test moves by hand.
class WavePlayerTest : public ::testing::Test {
protected:
    // The device reads this value through the lambda, so every change to Now moves the time the
    // player sees.
    uint32_t Now = 5000;
    TNullAudioDevice Device{[this] { return Now; }};
    // Members are initialised in declaration order, so Device exists before this reference to its
    // player is taken.
    TWavePlayer& Player = Device.WavePlayer();
    // 1 s of sound at 11025 Hz, 0.1 s of silence.
    std::vector<uint8_t> Second = Wave8(11025, 11025, 0xC0);
    // 1102 frames at 11025 Hz last just under 0.1 s.
    std::vector<uint8_t> Tenth = Wave8(11025, 1102);

    bool Play(const std::vector<uint8_t>& W, bool Loop = false, bool NoStop = false)
    {
        return Player.Play(W.data(), W.size(), Loop, NoStop);
    }
};

TEST_F(WavePlayerTest, PlaysForTheLengthOfTheSound)
{
    EXPECT_FALSE(Player.Playing());
    EXPECT_TRUE(Play(Second));
    EXPECT_TRUE(Player.Playing());
    // Second lasts 1000 ms, so it still plays at 990 ms and has ended at 1010 ms.
    Now += 990;
    EXPECT_TRUE(Player.Playing());
    Now += 20;
    EXPECT_FALSE(Player.Playing());
}

TEST_F(WavePlayerTest, NoStopIsRefusedWhileASoundPlays)
{
    ASSERT_TRUE(Play(Second));
    Now += 500;
    // A no-stop play is refused and returns false while another sound plays.
    EXPECT_FALSE(Play(Tenth, false, true));
    Now += 490;
    EXPECT_TRUE(Player.Playing());  // the refused play changed nothing
    Now += 20;
    // At 1010 ms Second has ended, so the no-stop play is accepted.
    EXPECT_TRUE(Play(Tenth, false, true));
    Now += 50;
    // 50 ms into the 100 ms Tenth the no-stop play is still refused, and by 110 ms Tenth has
    // finished.
    EXPECT_FALSE(Play(Second, false, true));  // the accepted probe plays its 0.1 s
    Now += 60;
    EXPECT_FALSE(Player.Playing());
}

TEST_F(WavePlayerTest, ANewPlayReplacesTheSoundAndANullPlayStopsIt)
{
    ASSERT_TRUE(Play(Second));
    Now += 500;
    ASSERT_TRUE(Play(Tenth));
    // 110 ms after the replacing play, Tenth has ended and nothing of Second is left.
    Now += 110;
    EXPECT_FALSE(Player.Playing());  // the second's rest is gone with it

    ASSERT_TRUE(Play(Second));
    // A null image of size 0 is accepted and stops whatever plays.
    EXPECT_TRUE(Player.Play(nullptr, 0, false, false));
    EXPECT_FALSE(Player.Playing());
}

TEST_F(WavePlayerTest, LoopsUntilStopped)
{
    ASSERT_TRUE(Play(Tenth, true));
    // 3,600,000 ms added to 5000 still fits in uint32_t, so the clock does not wrap.
    Now += 3600u * 1000;  // an hour later
    EXPECT_TRUE(Player.Playing());
    Player.Stop();
    EXPECT_FALSE(Player.Playing());
}

TEST_F(WavePlayerTest, AnUnplayableImageStopsTheSoundAndFails)
{
    ASSERT_TRUE(Play(Second));
    std::vector<uint8_t> Bad = Second;
    // Byte 8 is the first byte of the WAVE tag, after "RIFF" and the 4-byte size, so the image no
    // longer parses.
    Bad[8] = 'X';
    EXPECT_FALSE(Play(Bad));
    EXPECT_FALSE(Player.Playing());
}

TEST_F(WavePlayerTest, TheSamplesAreCopiedAtPlay)
{
    {
        std::vector<uint8_t> Temporary = Wave16(44100, 64, [](uint32_t I) { return int16_t(I * 100); });
        ASSERT_TRUE(Play(Temporary));
    }
    // Temporary has been destroyed at this point, so the values rendered can come only from
    // samples the player copied at play.
    int16_t Out[8];
    Device.Mixer().Render(Out, 4);
    // Four stereo frames come out interleaved left, right, with frame i holding i*100 and its
    // negation.
    EXPECT_EQ(std::vector<int16_t>(Out, Out + 8), (std::vector<int16_t>{0, 0, 100, -100, 200, -200, 300, -300}));
}

TEST_F(WavePlayerTest, MixesAtTheDeviceRate)
{
    // 22050 Hz doubled to 44100 Hz: every other frame lies halfway between two samples.
    std::vector<uint8_t> Half = Wave16(22050, 3, [](uint32_t I) { return int16_t(I * 1000); });
    ASSERT_TRUE(Play(Half));
    int16_t Out[14];
    Device.Mixer().Render(Out, 7);
    std::vector<int16_t> Left;
    for (int I = 0; I < 7; ++I)
        Left.push_back(Out[I * 2]);
    // Seven output frames cover the three input frames doubled (0, 500, 1000, 1500, 2000), then
    // the last sample repeated, then silence, after which the player has stopped.
    EXPECT_EQ(Left, (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2000, 0}));
    EXPECT_FALSE(Player.Playing());
}

TEST(WavePlayerDevice, ADeviceWithoutOutputPlaysNothing)
{
    // With no device set, the global device has zero outputs, and a play on it fails and leaves
    // nothing playing.
    SetAudioDevice(nullptr);
    EXPECT_EQ(AudioDevice().OutputCount(), 0);
    std::vector<uint8_t> W = Wave8(11025, 1000);
    EXPECT_FALSE(AudioDevice().WavePlayer().Play(W.data(), W.size(), false, false));
    EXPECT_FALSE(AudioDevice().WavePlayer().Playing());
}

TEST(WavePlayerDevice, PlaysThroughTheSdlDevice)
{
    // SDL's dummy driver: a device that consumes in real time, wherever the test runs.
    const ScopedVariable Driver("SDL_AUDIODRIVER", "dummy");
    TSdlAudioDevice Device;
    ASSERT_EQ(Device.OutputCount(), 1);
    // 2205 frames at 44100 Hz make 50 ms of sound.
    std::vector<uint8_t> W = Wave16(44100, 2205, [](uint32_t I) { return int16_t((I % 100) * 300); });
    ASSERT_TRUE(Device.WavePlayer().Play(W.data(), W.size(), false, false));
    EXPECT_TRUE(Device.WavePlayer().Playing());
    // The 10-second deadline makes a device that never drains fail the test instead of hanging it,
    // and the loop polls every 5 ms.
    auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Device.WavePlayer().Playing() && std::chrono::steady_clock::now() < Deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(Device.WavePlayer().Playing());
}

} // namespace
