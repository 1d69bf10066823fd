/*
 * Tests TOggData, the streaming decoder that fills one half of a fixed block on each Produce call.
 * It covers output scaling and channel layout, end of file and looping, loop points from the
 * 200-byte header, volume and seek limits, refusal of bad or non-plain files, and the locking
 * between a refill thread and the game thread. The tests read GetState as 0 after a refusal, 1
 * when loaded and stopped, 2 after Play(false), and 3 after Play(true). Test files come from
 * ToneOgg, whose pitch rises each second, so a position can be told from the sound.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sound/decoder_fixture.h"

namespace {

// The block is 163840 bytes. Half is 81920 bytes: 40960 samples, or 20480 stereo frames, about
// 0.464 s at 176400 bytes a second.
constexpr uint32_t BlockSize = 0x28000;
constexpr uint32_t Half = BlockSize / 2;
constexpr uint32_t HalfSamples = Half / 2;

struct OggDataTest : DecoderTest {
    TOggData Data{BlockSize};

    // This points at the half the last Produce filled, as the sample comparisons assume.
    const int16_t* Samples() const { return reinterpret_cast<const int16_t*>(Data.GetBlock()); }
    // Decodes halves until the position passes Seconds; the positions seen after each half.
    std::vector<float> PlayUntil(float Seconds, int32_t MaxHalves = 40)
    {
        std::vector<float> Seen;
        // The loop ends once the last seen position reaches Seconds, or after MaxHalves. Every
        // Produce must return a full half.
        for (int32_t I = 0; I < MaxHalves && (Seen.empty() || Seen.back() < Seconds); ++I) {
            EXPECT_EQ(Data.Produce(), int32_t(Half));
            Seen.push_back(Data.Tell());
        }
        return Seen;
    }
};

TEST_F(OggDataTest, StereoHalvesAreTheDecodedSamplesAtFullVolume)
{
    auto File = ToneOgg(1.5);
    auto Ref = ReferencePcm(File);
    ASSERT_TRUE(Data.LoadFromStream(Stream(File)));
    EXPECT_EQ(Data.Channels, 2);
    EXPECT_EQ(Data.Rate, 44100);
    EXPECT_NEAR(Data.TotalTime, 1.5, 0.01);
    EXPECT_EQ(Data.GetState(), 1);
    EXPECT_EQ(Data.Produce(), 0);  // loaded, not playing: nothing
    Data.Play(false);
    EXPECT_EQ(Data.GetState(), 2);
    for (uint32_t H = 0; H < 2; ++H) {
        ASSERT_EQ(Data.Produce(), int32_t(Half));
        // Each sample is the reference times 254/256, with integer division truncating toward
        // zero. For example, 10000 becomes 9921 and -10000 becomes -9921.
        for (uint32_t I = 0; I < HalfSamples; ++I)
            ASSERT_EQ(Samples()[I], int16_t(Ref[H * HalfSamples + I] * 254 / 256)) << H << " " << I;
    }
}

TEST_F(OggDataTest, MonoComesOutOnBothSides)
{
    auto File = ToneOgg(1.0, 1);
    auto Ref = ReferencePcm(File);
    ASSERT_TRUE(Data.LoadFromStream(Stream(File)));
    Data.Play(true);
    ASSERT_EQ(Data.Produce(), int32_t(Half));
    // A mono file's first half holds HalfSamples / 2 = 20480 frames. Each reference sample appears
    // on the left and again on the right.
    for (uint32_t I = 0; I < HalfSamples / 2; ++I) {
        ASSERT_EQ(Samples()[I * 2], int16_t(Ref[I] * 254 / 256));
        ASSERT_EQ(Samples()[I * 2 + 1], Samples()[I * 2]);
    }
}

TEST_F(OggDataTest, OtherRatesLoadButProduceNothing)
{
    ASSERT_TRUE(Data.LoadFromStream(Stream(ToneOgg(0.5, 2, 48000))));
    EXPECT_EQ(Data.Rate, 48000);
    Data.Play(true);
    // A file at 48000 Hz loads and reports its rate, but Produce returns a negative value instead
    // of samples.
    EXPECT_LT(Data.Produce(), 0);
}

TEST_F(OggDataTest, ANonLoopingFileEndsWithZerosAndRewinds)
{
    auto File = ToneOgg(1.0);
    // For 1.0 s of stereo with all 44100 frames decoded, this is 176400 bytes. Two full halves
    // take 163840, so the third Produce returns 12560 and zero-fills the rest.
    const int64_t Total = int64_t(ReferencePcm(File).size()) * 2;  // bytes
    ASSERT_TRUE(Data.LoadFromStream(Stream(File)));
    Data.Play(false);
    EXPECT_EQ(Data.Produce(), int32_t(Half));
    EXPECT_EQ(Data.Produce(), int32_t(Half));
    const int32_t Last = Data.Produce();
    EXPECT_EQ(Last, int32_t(Total - 2 * Half));
    for (uint32_t I = uint32_t(Last) / 2; I < HalfSamples; ++I)
        ASSERT_EQ(Samples()[I], 0);
    EXPECT_EQ(Data.GetState(), 1);
    // At the end the position rewinds to 0.001 s, the same floor Seek(-5) gives.
    EXPECT_NEAR(Data.Tell(), 0.001, 1e-4);
    EXPECT_EQ(Data.Produce(), 0);
}

TEST_F(OggDataTest, ALoopingFileGoesOnFromItsStart)
{
    auto File = ToneOgg(1.0);
    auto Ref = ReferencePcm(File);
    ASSERT_TRUE(Data.LoadFromStream(Stream(File)));
    Data.Play(true);
    auto Seen = PlayUntil(100, 3);
    EXPECT_EQ(Data.GetState(), 3);
    // The third half runs past the end: it goes on from 0.001 s.
    EXPECT_LT(Seen[2], Seen[1]);
    // Example: 3 × 81920 = 245760 bytes against a 176400-byte file leaves 69360 bytes, about 0.393
    // s. So the third position is near 0.394 s.
    EXPECT_NEAR(Seen[2], 0.001 + (3.0 * Half - Ref.size() * 2) / 176400.0, 2e-3);
}

TEST_F(OggDataTest, LoopPointsJumpBackEveryTimeOrCountTimes)
{
    auto Ogg = ToneOgg(4.0);
    {
        // Loop entry: jump to 1.0 s on reaching 2.5 s, with Count -1, on a 4 s file. It is played
        // once, yet it keeps jumping, so it never reaches the end and stays in state 2.
        ASSERT_TRUE(Data.LoadFromStream(Stream(WithLoopHeader(Ogg, {{1.0f, 2.5f, -1}}))));
        Data.Play(false);
        std::vector<float> Seen = PlayUntil(100, 30);
        float Max = 0;
        int32_t Jumps = 0;
        for (size_t I = 0; I < Seen.size(); ++I) {
            Max = std::max(Max, Seen[I]);
            if (I > 0 && Seen[I] < Seen[I - 1]) {
                ++Jumps;
                // The part before the point is whole frames up to 2.5 s, the rest from 1.0 s.
                float Before = Seen[I - 1];
                // K is the number of bytes played before the point, rounded down to whole 4-byte
                // frames. The other Half - K bytes are played from 1.0 s. Example: leaving 2.3 s
                // gives K = 35280, and the rest, 46640 bytes, puts the position at about 1.264 s.
                uint32_t K = uint32_t(std::lround((2.5f - Before) * 176400.0f)) & ~3u;
                EXPECT_NEAR(Seen[I], 1.0 + (Half - K) / 176400.0, 1e-3);
            }
        }
        EXPECT_LT(Max, 2.5f);
        // Each lap from 1.0 s to 2.5 s lasts 1.5 s, about 3.2 halves, so 30 halves hold at least
        // five jumps.
        EXPECT_GE(Jumps, 5);
        EXPECT_EQ(Data.GetState(), 2);
    }
    {
        // With Count 2, the point jumps back twice and is then passed, so the position reaches 3.5
        // s.
        ASSERT_TRUE(Data.LoadFromStream(Stream(WithLoopHeader(Ogg, {{1.0f, 2.5f, 2}}))));
        Data.Play(true);
        std::vector<float> Seen = PlayUntil(3.5f);
        int32_t Jumps = 0;
        for (size_t I = 1; I < Seen.size(); ++I)
            Jumps += Seen[I] < Seen[I - 1];
        EXPECT_EQ(Jumps, 2);
        EXPECT_GE(Seen.back(), 3.5f);
        // Past the point the count re-arms: after the file loops, it jumps twice again.
        Seen = PlayUntil(100, 20);
        Jumps = 0;
        for (size_t I = 1; I < Seen.size(); ++I)
            Jumps += Seen[I] < Seen[I - 1] && Seen[I] > 0.5f;
        EXPECT_EQ(Jumps, 2);
    }
}

TEST_F(OggDataTest, EveryLoadStartsWithNoJumpsTaken)
{
    auto File = WithLoopHeader(ToneOgg(4.0), {{1.0f, 2.5f, 2}});
    auto Jumps = [](const std::vector<float>& Seen) {
        int32_t N = 0;
        for (size_t I = 1; I < Seen.size(); ++I)
            N += Seen[I] < Seen[I - 1];
        return N;
    };
    ASSERT_TRUE(Data.LoadFromStream(Stream(File)));
    Data.Play(true);
    std::vector<float> Seen;
    while (Jumps(Seen) == 0 && Seen.size() < 20)
        Seen.push_back((Data.Produce(), Data.Tell()));
    ASSERT_EQ(Jumps(Seen), 1);
    // Loaded again before the point was passed: both jumps are there again.
    ASSERT_TRUE(Data.LoadFromStream(Stream(File)));
    Data.Play(true);
    EXPECT_EQ(Jumps(PlayUntil(3.5f)), 2);
}

// The decoder's first read of a half held open until the game thread has looked in (or
// 200 ms have passed); the game thread's calls into the decoder meanwhile are counted.
namespace HeldRead {
// This state is shared by the wrappers on the refill thread and the test thread, and every access
// holds Lock.
std::mutex Lock;
std::condition_variable Changed;
// Hold means the next read is to be held. Reading means a held read is under way. Looked means the
// game thread has called Tell.
bool Hold = false, Reading = false, Looked = false;
int32_t Overlaps = 0;
std::thread::id GameThread;
// Arm saves the module's own functions here, and the wrappers forward to them.
decltype(TVorbisFileDLL::wu_ov_read) Read;
decltype(TVorbisFileDLL::wu_ov_time_tell) TimeTell;

long WrappedRead(OggVorbis_File* Vf, char* Buffer, int Length, int Big, int Word, int Signed, int* Section);
double WrappedTell(OggVorbis_File* Vf);

// Wraps the bound module's read and position calls, with nothing left of an earlier run.
void Arm()
{
    std::lock_guard Guard(Lock);
    Hold = true;
    Reading = Looked = false;
    Overlaps = 0;
    GameThread = std::this_thread::get_id();
    Read = std::exchange(VorbisFileDLL->wu_ov_read, WrappedRead);
    TimeTell = std::exchange(VorbisFileDLL->wu_ov_time_tell, WrappedTell);
}

long WrappedRead(OggVorbis_File* Vf, char* Buffer, int Length, int Big, int Word, int Signed, int* Section)
{
    std::unique_lock Guard(Lock);
    // Hold is cleared as it is taken, so only the first read after Arm is held. The notify wakes
    // the test waiting for Reading.
    Reading = std::exchange(Hold, false);
    Changed.notify_all();
    if (Reading)
        Changed.wait_for(Guard, std::chrono::milliseconds(200), [] { return Looked; });
    // Lock stays held through the real read. So a Tell that reaches the wrapper during the wait
    // adds an overlap, while one arriving later sees Reading false.
    long Result = Read(Vf, Buffer, Length, Big, Word, Signed, Section);
    Reading = false;
    return Result;
}

double WrappedTell(OggVorbis_File* Vf)
{
    // Only calls from the thread that armed the wrappers are counted. Calls from any other thread
    // go straight through.
    if (std::this_thread::get_id() == GameThread) {
        std::lock_guard Guard(Lock);
        // The bool adds as 0 or 1.
        Overlaps += Reading;
        Looked = true;
        Changed.notify_all();
    }
    return TimeTell(Vf);
}
} // namespace HeldRead

TEST_F(OggDataTest, TheGameThreadWaitsForAHalfThatIsDecoding)
{
    ASSERT_TRUE(Data.LoadFromStream(Stream(ToneOgg(1.0))));
    Data.Play(true);
    HeldRead::Arm();
    // Joined on every way out of the test.
    std::jthread Refill([this] { EXPECT_EQ(Data.Produce(), int32_t(Half)); });
    {
        std::unique_lock Guard(HeldRead::Lock);
        ASSERT_TRUE(HeldRead::Changed.wait_for(Guard, std::chrono::seconds(5), [] { return HeldRead::Reading; }));
    }
    // If TOggData makes Tell wait for the half being decoded, this call reaches the wrapper only
    // after the held read has timed out and finished. Then the overlap count stays 0 and the
    // position is past the half.
    const float At = Data.Tell();
    Refill.join();
    EXPECT_EQ(HeldRead::Overlaps, 0);
    EXPECT_NEAR(At, float(Half) / OggBytesPerSecond, 1e-3);  // after the half, not inside it
}

TEST_F(OggDataTest, OnlyAnExactWholeHeaderIsALoopHeader)
{
    auto Ogg = ToneOgg(0.5);
    auto Headed = WithLoopHeader(Ogg, {{1.0f, 2.0f, -1}});
    auto S = Stream(Headed);
    ASSERT_TRUE(Data.ReadHeader(S.get()));
    // A good header leaves the stream right after its 200 bytes.
    EXPECT_EQ(S->Position, 200u);
    EXPECT_EQ(Data.Jumps[0].JumpTo, 1.0f);
    EXPECT_EQ(Data.Jumps[0].Count, -1);

    auto Lower = Headed;
    // The magic must match exactly, case included. A lowercase one is refused, and the stream is
    // put back at 0.
    std::memcpy(Lower.data(), "alphaogg", 8);
    S = Stream(Lower);
    EXPECT_FALSE(Data.ReadHeader(S.get()));
    EXPECT_EQ(S->Position, 0u);
    EXPECT_EQ(Data.Jumps[0].At, 2.0f);  // kept by the failed read

    // One byte short of the 200-byte header is refused, and so is a null stream.
    S = Stream(std::vector<uint8_t>(Headed.begin(), Headed.begin() + 199));
    EXPECT_FALSE(Data.ReadHeader(S.get()));
    EXPECT_FALSE(Data.ReadHeader(nullptr));

    // A plain file after a headed one does not keep its loop points.
    ASSERT_TRUE(Data.LoadFromStream(Stream(Ogg)));
    EXPECT_EQ(Data.Jumps[0].Count, 0);
    EXPECT_EQ(Data.Jumps[0].At, 0.0f);

    // Points that are not numbers are never taken.
    TLoopPoint Bad{NAN, 0.1f, -1};
    ASSERT_TRUE(Data.LoadFromStream(Stream(WithLoopHeader(Ogg, {Bad}))));
    EXPECT_EQ(Data.Jumps[0].Count, 0);
}

TEST_F(OggDataTest, HeaderBytesThatLookLikeAPageDoNotReachTheDecoder)
{
    // Loop-point bytes holding a page's capture pattern (found by the fuzzer: the
    // decoder searched them for ever).
    std::vector<uint8_t> Header(192, 'r');
    // These 192 bytes fill all 16 twelve-byte entries from offset 8. They put the page pattern at
    // file offset 30, inside the header.
    std::fill_n(Header.begin(), 14, '^');
    std::fill_n(Header.begin() + 14, 8, 's');
    const uint8_t Page[8] = {'O', 'g', 'g', 'S', 0, 2, 0, 0};
    std::copy(Page, Page + 8, Header.begin() + 22);
    std::fill_n(Header.begin() + 30, 12, 's');
    std::fill_n(Header.begin() + 42, 23, '^');
    auto File = WithLoopHeader(ToneOgg(0.5), {});
    std::copy(Header.begin(), Header.end(), File.begin() + 8);
    ASSERT_TRUE(Data.LoadFromStream(Stream(File)));
    // The load must succeed with the real 0.5 s length, so the header bytes are skipped before the
    // decoder scans for pages.
    EXPECT_NEAR(Data.TotalTime, 0.5, 0.01);
}

TEST_F(OggDataTest, VolumeScalesEverySampleAndSilenceStopsTheTrack)
{
    auto File = ToneOgg(1.0);
    auto Ref = ReferencePcm(File);
    ASSERT_TRUE(Data.LoadFromStream(Stream(File)));
    Data.SetVolume(0, 0.5f);
    Data.Play(true);
    ASSERT_EQ(Data.Produce(), int32_t(Half));
    for (uint32_t I = 0; I < HalfSamples; ++I)
        ASSERT_EQ(Samples()[I], int16_t(Ref[I] * 127 / 256));

    // A near-zero, negative or NaN volume turns Play into a stop. Nothing is produced, and the
    // state returns to 1.
    for (float Silent : {0.005f, -1.0f, NAN}) {
        Data.SetVolume(0, Silent);
        Data.Play(true);
        EXPECT_EQ(Data.Produce(), 0);
        EXPECT_EQ(Data.GetState(), 1);
    }
    Data.SetVolume(0, 7.0f);  // clamped to full
    Data.Play(true);
    ASSERT_EQ(Data.Produce(), int32_t(Half));
}

TEST_F(OggDataTest, SeekClampsToTheFile)
{
    ASSERT_TRUE(Data.LoadFromStream(Stream(ToneOgg(1.0))));
    Data.Seek(0.5f);
    EXPECT_NEAR(Data.Tell(), 0.5, 1e-4);
    Data.Seek(-5);
    EXPECT_NEAR(Data.Tell(), 0.001, 1e-4);
    Data.Seek(0.3f);
    // A seek within 0.001 s of the current position leaves it where it is.
    Data.Seek(0.3005f);  // within 0.001 s: stays
    EXPECT_NEAR(Data.Tell(), 0.3, 1e-5);
    Data.Play(true);
    // Stop rewinds to 0.001 s, as the end of a file does.
    Data.Stop();
    EXPECT_EQ(Data.GetState(), 1);
    EXPECT_NEAR(Data.Tell(), 0.001, 1e-4);
}

TEST_F(OggDataTest, RefusedFilesLeaveTheDataEmpty)
{
    auto Ogg = ToneOgg(1.0);
    // The inputs refused: empty, 5000 bytes of 0x55, the first 100 bytes of a real file, and a
    // loop header with no Ogg after it.
    const std::vector<std::vector<uint8_t>> Bad = {
        {},
        std::vector<uint8_t>(5000, 0x55),
        std::vector<uint8_t>(Ogg.begin(), Ogg.begin() + 100),
        WithLoopHeader({}, {{0, 1, 1}}),
    };
    for (const auto& File : Bad) {
        // A good file is loaded first, so each case shows that a refusal also empties the earlier
        // data.
        ASSERT_TRUE(Data.LoadFromStream(Stream(Ogg)));
        try {
            Data.LoadFromStream(Stream(File));
            ADD_FAILURE() << "accepted " << File.size() << " bytes";
        } catch (const EOggData& E) {
            EXPECT_STREQ(E.what(), "ファイルの読み込みに失敗");
        }
        EXPECT_EQ(Data.GetState(), 0);
        Data.Play(true);
        EXPECT_EQ(Data.Produce(), 0);
    }
}

TEST_F(OggDataTest, AFileCutShortPlaysItsWholePagesOrIsRefused)
{
    auto Ogg = ToneOgg(2.0);
    auto Tail = std::vector<uint8_t>(Ogg.begin(), Ogg.end() - 100);
    ASSERT_TRUE(Data.LoadFromStream(Stream(Tail)));
    EXPECT_GT(Data.TotalTime, 0.5f);
    EXPECT_LT(Data.TotalTime, 2.0f);
    Data.Play(false);
    int32_t Total = 0, R;
    while ((R = Data.Produce()) > 0)
        Total += R;
    EXPECT_EQ(R, 0);
    // The produced bytes must match the shortened TotalTime within 8 bytes, that is, two stereo
    // frames.
    EXPECT_NEAR(Total, Data.TotalTime * 176400, 8);
    EXPECT_EQ(Data.GetState(), 1);

    // Cutting off half the file makes the load throw, and the data is left empty.
    auto Head = std::vector<uint8_t>(Ogg.begin(), Ogg.begin() + Ogg.size() / 2);
    EXPECT_THROW(Data.LoadFromStream(Stream(Head)), EOggData);
    EXPECT_EQ(Data.GetState(), 0);
}

TEST_F(OggDataTest, AMissingFileKeepsTheEarlierMusic)
{
    auto Path = std::filesystem::temp_directory_path() / "mirvo_ogg_data_test.ogg";
    WriteFile(Path.string(), ToneOgg(0.5));
    ASSERT_TRUE(Data.LoadFromFile(Path.string()));
    std::filesystem::remove(Path);
    // A failed file load returns false and keeps the data already loaded.
    EXPECT_FALSE(Data.LoadFromFile(Path.string()));
    EXPECT_EQ(Data.GetState(), 1);
    EXPECT_NEAR(Data.TotalTime, 0.5, 0.01);
}

// Only a plain file is read: a FIFO (nobody writing) or a folder is refused at once,
// named with what it is, and the earlier music stays.
TEST_F(OggDataTest, AFileThatIsNoPlainFileIsRefusedWithoutWaiting)
{
    // The process id in the folder name keeps parallel runs apart.
    const auto Dir = std::filesystem::temp_directory_path() / ("mirvo_ogg_fifo_" + std::to_string(getpid()));
    std::filesystem::create_directories(Dir / "folder.ogg");
    const std::string Fifo = (Dir / "fifo.ogg").string(), Folder = (Dir / "folder.ogg").string();
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
    ASSERT_NO_THROW(Data.LoadFromStream(Stream(ToneOgg(0.5))));
    const struct {
        std::string Path, Told;
    } Cases[] = {{Fifo, Fifo + ": is a FIFO (named pipe), not a plain file"},
                 {Folder, Folder + ": is a folder, not a plain file"}};
    for (const auto& C : Cases) {
        std::string Error;
        bool Loaded = true;
        // The load runs on its own thread, so a load blocked on the FIFO's open can be released
        // from here.
        std::thread Load([&] { Loaded = Data.LoadFromFile(C.Path, &Error); });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // A load still waiting on the FIFO is let go: a writer comes and goes.
        const int Writer = open(Fifo.c_str(), O_WRONLY | O_NONBLOCK);
        const bool Waited = Writer >= 0;
        if (Writer >= 0)
            close(Writer);
        Load.join();
        EXPECT_FALSE(Waited) << C.Path << ": the load waited on it";
        EXPECT_FALSE(Loaded);
        EXPECT_EQ(Error, C.Told);
        EXPECT_EQ(Data.GetState(), 1);
        EXPECT_NEAR(Data.TotalTime, 0.5, 0.01);
    }
    std::filesystem::remove_all(Dir);
}

} // namespace
