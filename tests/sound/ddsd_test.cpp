/*
 * Tests TDDSD, its channels and its wave data over a TRenderedAudioDevice. The fixture installs
 * that device before each test and removes it after, so sound is mixed only when Audio().Render is
 * called. The tests cover how the debug options decide whether failures are logged, thrown or end
 * the program. They also show that a missing device leaves every call silent, and that a streaming
 * wave's refill callback is asked for each half of its buffer as playback passes it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <fstream>
#include <sstream>

#include "platform/core/exe_dir.h"
#include "sound/ddsd.h"
#include "sound/ddsd_wave.h"
#include "sound/test_audio.h"

namespace {

// Reads the whole debug log beside the executable in binary mode, so the CRLF line ends are
// compared exactly as written.
std::string ReadLog()
{
    std::ifstream F(ExecutableDir() + "ddsd.debug", std::ios::binary);
    std::stringstream S;
    S << F.rdbuf();
    return S.str();
}

struct DDSDTest : ::testing::Test {
    DDSDTest() { SetAudioDevice(std::make_unique<TRenderedAudioDevice>()); }
    ~DDSDTest() override { SetAudioDevice(nullptr); }
    // The cast holds only while the device the constructor installed is still in place.
    TRenderedAudioDevice& Audio() { return static_cast<TRenderedAudioDevice&>(AudioDevice()); }
};

TEST_F(DDSDTest, FailuresAreLoggedNumberedWithTheirCodeInHex)
{
    TDDSD DDSD;
    DDSD.DebugOption = dsoDebugMessage;
    DDSD.Loaded();
    // After this reset the next entry is numbered 00001, and the next write truncates the log, as
    // the second reset below shows.
    DDSDLogCount = 0;
    // A zero code is not a failure: it is returned unchanged and nothing is logged.
    EXPECT_EQ(DDSDCheck(0, "never"), 0);
    EXPECT_EQ(DDSDCheck(0x1A, "最初"), 0x1A);
    EXPECT_EQ(ReadLog(), "debug#00001 ... 最初(Error Code(1a))\r\n");
    // A negative code is logged as its unsigned 32-bit hex value.
    EXPECT_EQ(DDSDCheck(int32_t(0x88780064), "二番"), int32_t(0x88780064));
    EXPECT_EQ(ReadLog(), "debug#00001 ... 最初(Error Code(1a))\r\ndebug#00002 ... 二番(Error Code(88780064))\r\n");
    // A new run truncates the log.
    DDSDLogCount = 0;
    // Channel 8 is one past the valid range 0 to 7, so the call yields null and logs the range
    // message.
    EXPECT_EQ(DDSD.GetChannel(8), nullptr);
    EXPECT_EQ(ReadLog(), "debug#00001 ... チャンネル番号8は無効です、0～7の範囲で指定してください\r\n");
    EXPECT_NE(DDSD.GetChannel(7), nullptr);
}

TEST_F(DDSDTest, ExceptOnErrorRaisesTheLoggedText)
{
    TDDSD DDSD;
    DDSD.SetDebugOption(dsoExceptOnError);
    EXPECT_THROW(
        {
            try {
                DDSDCheck(-1, "x");
            } catch (const EDDSD& E) {
                EXPECT_STREQ(E.what(), "x(Error Code(ffffffff))");
                throw;
            }
        },
        EDDSD);
}

TEST_F(DDSDTest, HaltOnErrorEndsTheProgramWithAFailureStatus)
{
    TDDSD DDSD;  // the default options halt
    EXPECT_TRUE(DDSDHaltOnError);
    // EXPECT_EXIT runs the call in a child process; the regex, with its parentheses escaped, is
    // matched against the child's stderr.
    EXPECT_EXIT(DDSDCheck(5, "halt"), ::testing::ExitedWithCode(EXIT_FAILURE), "halt\\(Error Code\\(5\\)\\)");
    EXPECT_EXIT(DDSD.GetChannel(100), ::testing::ExitedWithCode(EXIT_FAILURE), "");
}

TEST_F(DDSDTest, WithoutADeviceEverythingIsSilentAndQuiet)
{
    // With the fixture's device removed, Ready stays false and the calls below change nothing.
    SetAudioDevice(nullptr);
    TDDSD DDSD;
    DDSD.Loaded();
    EXPECT_FALSE(DDSD.Ready());
    TDDSDWaveData Wave(DDSD, 44100, 16, true, 0x1000);
    EXPECT_EQ(Wave.Buffer, nullptr);
    TDDSDChannel* C = DDSD.GetChannel(0);
    ASSERT_NE(C, nullptr);
    C->SetWaveData(&Wave);
    C->Play();
    C->SetVolume(-3000);
    EXPECT_EQ(C->Volume, 0);
    EXPECT_EQ(C->IsPlaying(), 0u);
    EXPECT_EQ(C->Wave, nullptr);
}

TEST_F(DDSDTest, AStreamingWavePlaysOnItsChannel)
{
    TDDSD DDSD;
    DDSD.Loaded();
    ASSERT_TRUE(DDSD.Ready());
    TDDSDWaveData Wave(DDSD, 44100, 16, true, 0x1000);
    ASSERT_NE(Wave.Buffer, nullptr);
    // Half is half of the 0x1000-byte buffer. At 4 bytes a frame, each half holds 512 frames,
    // which the Render counts in the refill test rely on.
    EXPECT_EQ(Wave.Half, 0x800u);
    TDDSDChannel* C = DDSD.GetChannel(1);
    C->SetVolume(-3000);
    EXPECT_EQ(C->Volume, 0);  // no buffer yet: not kept
    C->SetWaveData(&Wave);
    EXPECT_EQ(Wave.Channel, C);
    C->Play();
    EXPECT_NE(C->IsPlaying(), 0u);
    C->SetWaveData(&Wave);  // the same wave again: goes on
    EXPECT_NE(C->IsPlaying(), 0u);
    C->SetVolume(-3000);
    EXPECT_EQ(C->Volume, -3000);
    C->SetWaveData(nullptr);
    EXPECT_EQ(C->IsPlaying(), 0u);
    // Detaching the wave also stops its buffer, so its status reads 0.
    EXPECT_EQ(Wave.Buffer->GetStatus(), 0u);
}

TEST_F(DDSDTest, TheRefillThreadAsksForTheHalvesInTurn)
{
    TDDSD DDSD;
    DDSD.Loaded();
    TDDSDWaveData Wave(DDSD, 44100, 16, true, 0x1000);  // halves of 512 frames
    std::mutex Lock;
    std::condition_variable Filled;
    std::vector<std::pair<uint32_t, uint32_t>> Fills;
    Wave.OnFill = [&](TDDSDGenWave* Sender, TDDSDChannel* Channel, uint32_t Offset, uint32_t Length) {
        EXPECT_EQ(Sender, &Wave);
        EXPECT_EQ(Channel, DDSD.GetChannel(0));
        // The first half is filled with 100 and the second with 200, so a rendered sample shows
        // which half played. Length is in bytes, which makes Length / 2 samples.
        std::vector<int16_t> Data(Length / 2, int16_t(Offset == 0 ? 100 : 200));
        Sender->WriteData(Offset, Data.data(), Length);
        std::lock_guard Guard(Lock);
        Fills.emplace_back(Offset, Length);
        Filled.notify_all();
    };
    // Waits up to five seconds for N fills and returns false on timeout, so the ASSERTs fail
    // instead of hanging.
    auto WaitFills = [&](size_t N) {
        std::unique_lock Guard(Lock);
        return Filled.wait_for(Guard, std::chrono::seconds(5), [&] { return Fills.size() >= N; });
    };
    DDSD.GetChannel(0)->SetWaveData(&Wave);
    DDSD.GetChannel(0)->Play();
    Audio().Render(256);  // passes 0: the second half is asked for
    ASSERT_TRUE(WaitFills(1));
    Audio().Render(256);
    auto Out = Audio().Render(256);  // passes the middle: the first half
    // After 512 frames the mix starts at the middle, so the first rendered sample comes from the
    // second half, which holds 200.
    EXPECT_EQ(Out[0], 200);
    ASSERT_TRUE(WaitFills(2));
    Out = Audio().Render(512);  // wraps: plays the first half
    // This render starts at frame 768. Sample 512 belongs to output frame 256, which is absolute
    // frame 1024; that wraps to frame 0, in the first half.
    EXPECT_EQ(Out[512], 100);
    ASSERT_TRUE(WaitFills(3));
    std::lock_guard Guard(Lock);
    // The order expected: the second half after passing 0, the first half after passing the
    // middle, then the second half again after the wrap.
    EXPECT_EQ(Fills, (std::vector<std::pair<uint32_t, uint32_t>>{{0x800, 0x800}, {0, 0x800}, {0x800, 0x800}}));
}

TEST_F(DDSDTest, ANotificationWithTheWriteCursorPastTheMiddleIsDropped)
{
    TDDSD DDSD;
    DDSD.Loaded();
    TDDSDWaveData Wave(DDSD, 44100, 16, true, 0x1000);
    std::atomic<int> Fills{0};
    Wave.OnFill = [&](TDDSDGenWave*, TDDSDChannel*, uint32_t, uint32_t) { ++Fills; };
    DDSD.GetChannel(0)->SetWaveData(&Wave);
    DDSD.GetChannel(0)->Play();
    // One mix from 0 past the middle: both notifications come, the write cursor stands
    // past the middle, so the thread refills neither half on this pass.
    Audio().Render(600);
    // Gives the refill thread time to react; no fill may arrive in that time.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(Fills, 0);
}

} // namespace
