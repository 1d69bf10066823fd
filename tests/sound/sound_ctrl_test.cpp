/*
 * Drives the sound controller end to end. CreateSoundCtrl runs on a TDDSD whose device renders
 * only when the test asks. The tests cover PlayMusic, StopMusic and StopSound on streamed channel
 * 0; effect-channel volume, pan and fade; freeing idle effect slots; and what happens when a file,
 * the module, the device or the refill thread fails. The fixture wraps the stream's OnFill to
 * count refills, so rendering can wait for the refill each half's notification asks for. Music is
 * expected one half late, mixed to mono at 254/256 of the reference. A null device on the virtual
 * clock and SDL's dummy driver check that streaming runs without the test rendering.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <unistd.h>

#include "base/flags.h"
#include "base/headless_base.h"
#include "base/scoped_variable.h"
#include "base/startup.h"
#include "platform/headless/audio_null.h"
#include "platform/sdl/audio_sdl.h"
#include "sound/ddsd.h"
#include "sound/ddsd_wave.h"
#include "sound/decoder_fixture.h"
#include "sound/music.h"
#include "sound/ogg_player.h"
#include "sound/sound_ctrl.h"
#include "sound/test_audio.h"

namespace {

// The stream buffer holds two halves of 4-byte stereo 16-bit frames, hence the division by 8.
constexpr uint32_t HalfFrames = StreamBufferSize / 8;
constexpr uint32_t Chunk = 1024;  // frames per render, as the SDL device asks
constexpr uint32_t ChunksPerHalf = HalfFrames / Chunk;

// The base library on the headless backend, a sound component on a device the test
// renders, and the controller with the module the build made.
struct SoundCtrlTest : ::testing::Test {
    HeadlessBase Base;
    std::unique_ptr<TDDSD> DDSD;
    // The test name and process id keep each test's music folder apart.
    std::string Dir = (std::filesystem::temp_directory_path() /
                       ("mirvo_sound_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                        "_" + std::to_string(getpid())))
                          .string();
    std::mutex Lock;
    std::condition_variable Filled;
    int32_t Fills = 0;
    uint32_t Rendered = 0;  // chunks since channel 0 started

    SoundCtrlTest()
    {
        std::filesystem::create_directories(Dir);
        ExeDir = ModuleDir();
        // The rendering device is installed in the constructor, ahead of every test's Create.
        SetAudioDevice(std::make_unique<TRenderedAudioDevice>());
    }
    ~SoundCtrlTest() override
    {
        // The controller is freed before the TDDSD it plays through, and the device goes last.
        FreeSoundCtrl();
        DDSD.reset();
        SetAudioDevice(nullptr);
        std::filesystem::remove_all(Dir);
    }

    // Hook counts the stream's fills; only for devices that mix when the test says so.
    void Create(bool MusicOn = true, bool Hook = true)
    {
        DDSD = std::make_unique<TDDSD>();
        DDSD->Loaded();
        CreateSoundCtrl(DDSD.get(), MusicOn);
        ASSERT_NE(SoundCtrl, nullptr);
        // No hook is added without music, when the caller asks, or when the stream has no buffer
        // because there is no device.
        if (!MusicOn || !Hook || !SoundCtrl->StreamWave->Buffer)
            return;
        auto Fill = SoundCtrl->StreamWave->OnFill;
        // The original fill runs first. Only when it is complete is the refill counted and the
        // waiting test woken.
        SoundCtrl->StreamWave->OnFill = [this, Fill](TDDSDGenWave* W, TDDSDChannel* C, uint32_t O, uint32_t L) {
            Fill(W, C, O, L);
            std::lock_guard Guard(Lock);
            ++Fills;
            Filled.notify_all();
        };
    }
    std::string Music(const std::string& Name, const std::vector<uint8_t>& File)
    {
        std::string Path = Dir + "/" + Name;
        WriteFile(Path, File);
        return Path;
    }
    // Renders whole halves of the stream, waiting for the refill each notification asks for.
    std::vector<int16_t> RenderHalves(uint32_t Halves)
    {
        std::vector<int16_t> Out;
        for (uint32_t I = 0; I < Halves * ChunksPerHalf; ++I, ++Rendered) {
            auto Part = static_cast<TRenderedAudioDevice&>(AudioDevice()).Render(Chunk);
            Out.insert(Out.end(), Part.begin(), Part.end());
            // At the first chunk of each half, this waits until refills reach Rendered /
            // ChunksPerHalf + 1. That is 1 at chunk 0 and 2 at ChunksPerHalf. Rendered persists
            // across calls, so later calls carry on the count.
            if (Rendered % ChunksPerHalf == 0) {
                std::unique_lock Guard(Lock);
                EXPECT_TRUE(Filled.wait_for(Guard, std::chrono::seconds(5),
                                            [&] { return Fills >= int32_t(Rendered / ChunksPerHalf + 1); }));
            }
        }
        return Out;
    }
    // Half H of the music as the stream plays it: scaled by the volume, mixed to mono.
    static std::vector<int16_t> Expected(const std::vector<int16_t>& Ref, uint32_t H, int32_t G)
    {
        std::vector<int16_t> Out;
        for (uint32_t F = H * HalfFrames; F < (H + 1) * HalfFrames; ++F) {
            // Frames past the end of the reference are silence. G is out of 256: 254 at volume
            // 100, 127 at 50. For example, L = 1000 becomes 992.
            int32_t L = F * 2 < Ref.size() ? Ref[F * 2] * G / 256 : 0;
            int32_t R = F * 2 < Ref.size() ? Ref[F * 2 + 1] * G / 256 : 0;
            // Both output channels carry the integer average of left and right.
            Out.insert(Out.end(), {int16_t((L + R) / 2), int16_t((L + R) / 2)});
        }
        return Out;
    }
    static std::vector<int16_t> Slice(const std::vector<int16_t>& V, uint32_t Half)
    {
        // This takes the given half's HalfFrames × 2 samples out of a longer render.
        return {V.begin() + Half * HalfFrames * 2, V.begin() + (Half + 1) * HalfFrames * 2};
    }
    std::vector<int16_t> Reference(const std::vector<uint8_t>& File) { return DecoderTest::ReferencePcm(File); }
};

TEST_F(SoundCtrlTest, MusicIsStreamedOneHalfBehindInMono)
{
    Create();
    auto File = ToneOgg(3.0);
    auto Ref = Reference(File);
    auto Path = Music("a.ogg", File);
    EXPECT_FALSE(PlayMusic(Path, true, 100));
    EXPECT_EQ(SoundCtrl->MusicFile, Path);
    auto Out = RenderHalves(4);
    // The first half is silent because the stream plays one half behind the decoder.
    EXPECT_EQ(Slice(Out, 0), std::vector<int16_t>(HalfFrames * 2, 0));
    EXPECT_EQ(Slice(Out, 1), Expected(Ref, 0, 254));
    EXPECT_EQ(Slice(Out, 2), Expected(Ref, 1, 254));
    EXPECT_EQ(Slice(Out, 3), Expected(Ref, 2, 254));
}

TEST_F(SoundCtrlTest, TheSameMusicGoesOnAndAnotherLoopRestartsIt)
{
    Create();
    auto File = ToneOgg(4.0);
    auto Ref = Reference(File);
    auto Path = Music("a.ogg", File);
    PlayMusic(Path, true, 100);
    RenderHalves(2);
    // The same path with the same loop keeps playing in state 3. The volume also stays at 254/256,
    // as the next half shows.
    PlayMusic(Path, true, 30);  // same file and loop: undisturbed, volume kept
    EXPECT_EQ(SoundCtrl->Player->GetState(0), 3);
    auto Out = RenderHalves(1);
    EXPECT_EQ(Out, Expected(Ref, 1, 254));
    PlayMusic(Path, false, 50);  // another loop: from the start, at the new volume
    EXPECT_EQ(SoundCtrl->Player->GetState(0), 2);
    Out = RenderHalves(1);
    // The half already filled before the change plays out first. Only then does the restart at
    // 127/256 appear.
    EXPECT_EQ(Out, Expected(Ref, 2, 254));  // this half was filled before the change
    Out = RenderHalves(1);
    EXPECT_EQ(Out, Expected(Ref, 0, 127));
}

TEST_F(SoundCtrlTest, WithMusicOffTheFileLoadsAndNothingIsHeard)
{
    Create();
    auto File = ToneOgg(2.0);
    auto Ref = Reference(File);
    auto Path = Music("a.ogg", File);
    // With music off, the file loads (state 1) but nothing is played.
    FlagBoard->SetOn(flMusicOff);
    PlayMusic(Path, true, 100);
    auto Out = RenderHalves(2);
    EXPECT_EQ(Slice(Out, 1), std::vector<int16_t>(HalfFrames * 2, 0));
    EXPECT_EQ(SoundCtrl->Player->GetState(0), 1);
    FlagBoard->SetOff(flMusicOff);
    PlayMusic(Path, true, 100);
    EXPECT_EQ(SoundCtrl->Player->GetState(0), 3);
    RenderHalves(1);
    // After turning music on, the first rendered half is the one filled earlier. The start of the
    // music follows one half later.
    EXPECT_EQ(RenderHalves(1), Expected(Ref, 0, 254));
}

TEST_F(SoundCtrlTest, StopSoundByChannel)
{
    Create();
    auto Path = Music("a.ogg", ToneOgg(1.0));
    PlayMusic(Path, true, 100);
    // Channel 255 stops only effects, so the music keeps looping.
    EXPECT_TRUE(StopSound(255));  // effects only
    EXPECT_EQ(SoundCtrl->Player->GetState(0), 3);
    EXPECT_TRUE(StopSound(0));
    EXPECT_EQ(SoundCtrl->MusicFile, "");
    EXPECT_EQ(SoundCtrl->Player->GetState(0), 1);
    // Channels 7 and 254 stop the music too, and they clear MusicFile.
    for (uint8_t Channel : {7, 254}) {
        PlayMusic(Path, true, 100);
        EXPECT_TRUE(StopSound(Channel));
        EXPECT_EQ(SoundCtrl->Player->GetState(0), 1);
        EXPECT_EQ(SoundCtrl->MusicFile, "");
    }
    EXPECT_TRUE(StopSound(3));
    // Stopping everything stops the stream too; then there is no music to stop.
    SoundCtrl->StopAll();
    // StopAll stops channel 0 as well. After that, StopMusic and StopSound(0) report that nothing
    // was stopped.
    EXPECT_EQ(DDSD->GetChannel(0)->IsPlaying(), 0u);
    EXPECT_FALSE(StopMusic());
    EXPECT_FALSE(StopSound(0));
}

TEST_F(SoundCtrlTest, EffectChannelVolumePanAndFade)
{
    Create();
    TDDSDWaveData Wave(*DDSD, 44100, 16, true, 0x1000);
    std::vector<int16_t> Loud(0x800, 10000);
    Wave.WriteData(0, Loud.data(), 0x1000);
    TDDSDChannel* C = DDSD->GetChannel(3);
    C->SetWaveData(&Wave);

    SoundCtrl->SetVolume(3, 0);
    // Volume maps linearly: 0 gives -10000, 50 gives -5000, and 94 gives -600.
    EXPECT_EQ(C->Volume, -10000);
    SoundCtrl->SetVolume(3, 50);
    EXPECT_EQ(C->Volume, -5000);
    // An out-of-range 101 is ignored. SetVolume(0, 20) leaves channel 0's Volume at 0.
    SoundCtrl->SetVolume(3, 101);
    SoundCtrl->SetVolume(0, 20);
    EXPECT_EQ(C->Volume, -5000);
    EXPECT_EQ(DDSD->GetChannel(0)->Volume, 0);
    SoundCtrl->SetVolume(3, 100);

    // The music channel is stopped so the output is the effect alone.
    DDSD->GetChannel(0)->Stop();  // only the effect is heard
    C->Play();
    auto& Device = static_cast<TRenderedAudioDevice&>(AudioDevice());
    auto Out = Device.Render(1);
    EXPECT_EQ(Out[0], Out[1]);  // the mono primary format
    // In stereo the pan shows: a pan out of range is clamped to the far side, not refused.
    DDSD->SetPrimaryFormat(44100, 16, true);
    // A pan of 20000 is clamped to fully right, so the left side is 0 and the right keeps 10000.
    SoundCtrl->SetPan(3, 20000);
    EXPECT_EQ(Device.Render(1), (std::vector<int16_t>{0, 10000}));
    SoundCtrl->SetPan(3, -20000);
    EXPECT_EQ(Device.Render(1), (std::vector<int16_t>{10000, 0}));
    SoundCtrl->ResetPans();
    EXPECT_EQ(Device.Render(1), (std::vector<int16_t>{10000, 10000}));
    DDSD->SetPrimaryFormat(44100, 16, false);

    // The fade as the form's handlers see it while it waits: a mouse move every
    // millisecond notes the channel's level. The levels it went through, each with
    // the number of milliseconds it lasted.
    auto Fade = [&](int32_t Ms) {
        // Each pair is a volume the channel held and the number of millisecond notes it lasted.
        std::vector<std::pair<int32_t, int32_t>> Levels;
        uint64_t Noted = Base.Now();
        Base.Window->OnMouseMove = [&](TShiftState, int32_t, int32_t) {
            // std::exchange returns the previous note time. A second event in the same millisecond
            // is skipped.
            if (std::exchange(Noted, Base.Now()) == Base.Now())
                return;  // one note a millisecond, whatever an earlier fade left scripted
            if (Levels.empty() || Levels.back().first != C->Volume)
                Levels.push_back({C->Volume, 0});
            ++Levels.back().second;
        };
        const uint64_t Start = Base.Now();
        // One scripted move per millisecond, for 20 ms past the fade, feeds the handler while
        // FadeOut waits on the virtual clock.
        for (int32_t T = 1; T <= Ms + 20; ++T)
            Base.Backend.ScriptMouseMove(Start + uint64_t(T), 0, 0);
        C->Play();
        SoundCtrl->FadeOut(3, Ms);
        EXPECT_GE(Base.Now() - Start, uint64_t(Ms));
        EXPECT_EQ(C->IsPlaying(), 0u);
        Base.Window->OnMouseMove = nullptr;
        return Levels;
    };
    // Ten steps of a tenth of the time each, from -10 halving the level each step.
    SoundCtrl->SetVolume(3, 100);
    auto Levels = Fade(200);
    ASSERT_GE(Levels.size(), 10u);
    for (size_t I = 0; I < 10; ++I) {
        // The levels go -10 << I: -10, -20, … -5120, each lasting about 200 / 10 = 20 ms.
        EXPECT_EQ(Levels[I].first, -10 << I) << I;
        EXPECT_NEAR(Levels[I].second, 20, 1) << I;
    }
    for (size_t I = 10; I < Levels.size(); ++I)
        EXPECT_EQ(Levels[I].first, -10000) << "silenced to stop";
    // Once the channel has stopped, FadeOut puts the volume back to where it was.
    EXPECT_EQ(C->Volume, 0);  // set back for the next sound
    // A level already below a step's is kept through that step.
    SoundCtrl->SetVolume(3, 94);  // -600
    Levels = Fade(100);
    ASSERT_GE(Levels.size(), 5u);
    // The first six steps, -10 to -320, are louder than -600, so -600 holds for 6 × 10 = 60 ms.
    // The steps from -640 on then apply.
    const std::pair<int32_t, int32_t> Quieter[] = {{-600, 60}, {-640, 10}, {-1280, 10}, {-2560, 10}, {-5120, 10}};
    for (size_t I = 0; I < 5; ++I) {
        EXPECT_EQ(Levels[I].first, Quieter[I].first) << I;
        EXPECT_NEAR(Levels[I].second, Quieter[I].second, 6) << I;
    }
    EXPECT_EQ(C->Volume, -600);

    uint64_t Start = Base.Now();
    // The channel is not playing, so a fade of 0 returns without advancing the clock.
    SoundCtrl->FadeOut(3, 0);  // idle: no wait
    EXPECT_EQ(Base.Now(), Start);
    // Wave is local to this test, so it is detached before it is destroyed.
    C->SetWaveData(nullptr);
}

TEST_F(SoundCtrlTest, IdleChannelsGiveTheirEffectSlotsBack)
{
    Create();
    SoundWav->Slots[4].InUse = true;
    SoundWav->Slots[4].Wave = std::make_unique<TDDSDWaveData>(*DDSD, 44100, 16, false, 0x100);
    SoundCtrl->ChannelInUse[4] = 1;
    // Channel 4 is not playing, so ReleaseIdle frees its slot and drops the wave. Freeing slot 4
    // again, or free slot 7, reports false.
    SoundCtrl->ReleaseIdle();
    EXPECT_EQ(SoundCtrl->ChannelInUse[4], 0);
    EXPECT_FALSE(SoundWav->Slots[4].InUse);
    EXPECT_EQ(SoundWav->Slots[4].Wave, nullptr);
    EXPECT_FALSE(SoundWav->FreeSlot(4));
    EXPECT_FALSE(SoundWav->FreeSlot(7));
}

TEST_F(SoundCtrlTest, ARefusedOrMissingFileIsReportedAndTheControllerGoesOn)
{
    Create();
    auto Good = Music("good.ogg", ToneOgg(1.0));
    PlayMusic(Good, true, 100);
    auto Bad = Music("bad.ogg", std::vector<uint8_t>(3000, 'x'));
    // stderr is captured so the message and the file's path can be checked in the report.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PlayMusic(Bad, true, 100));
    std::string Err = testing::internal::GetCapturedStderr();
    EXPECT_NE(Err.find("ファイルの読み込みに失敗"), std::string::npos);
    EXPECT_NE(Err.find(Bad), std::string::npos);
    // A refused file leaves the player slot empty, and rendering goes on in silence.
    EXPECT_EQ(SoundCtrl->Player->GetState(0), 0);
    RenderHalves(2);  // silence, no crash

    // A missing file starts the music that was loaded before, from its start.
    PlayMusic(Good, true, 100);
    // For a missing file, the music loaded before restarts looping from its start, and MusicFile
    // names the missing path.
    PlayMusic(Dir + "/missing.ogg", true, 100);
    EXPECT_EQ(SoundCtrl->Player->GetState(0), 3);
    EXPECT_EQ(SoundCtrl->MusicFile, Dir + "/missing.ogg");
}

TEST_F(SoundCtrlTest, AFailureOnTheRefillThreadStopsTheStreamAndTheGameGoesOn)
{
    using TInject = std::function<void(TDDSDGenWave*)>;
    const std::pair<const char*, TInject> Cases[] = {
        {"DirectSoundBufferのロックに失敗しました(Error Code(80070057))",
         [](TDDSDGenWave* W) { W->WriteData(W->Size, W, 4); }},
        {"injected", [](TDDSDGenWave*) { throw std::runtime_error("injected"); }},
    };
    for (const auto& [Why, Inject] : Cases) {
        SCOPED_TRACE(Why);
        // The counting hook is left out because the fill is replaced right after. Each case builds
        // and frees its own controller.
        Create(true, false);
        auto Path = Music("a.ogg", ToneOgg(2.0));
        PlayMusic(Path, true, 100);
        SoundCtrl->StreamWave->OnFill = [Inject = Inject](TDDSDGenWave* W, TDDSDChannel*, uint32_t, uint32_t) { Inject(W); };
        testing::internal::CaptureStderr();
        auto& Device = static_cast<TRenderedAudioDevice&>(AudioDevice());
        // Rendering goes on until channel 0 stops, for up to 500 chunks with 1 ms sleeps, giving
        // the refill thread time to fail.
        for (int32_t I = 0; I < 500 && DDSD->GetChannel(0)->IsPlaying() != 0; ++I) {
            Device.Render(Chunk);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Two more halves must be all zeros once the stream has stopped.
        for (int32_t I = 0; I < 2 * int32_t(ChunksPerHalf); ++I) {
            auto Out = Device.Render(Chunk);
            ASSERT_TRUE(std::all_of(Out.begin(), Out.end(), [](int16_t V) { return V == 0; }));
        }
        const std::string Err = testing::internal::GetCapturedStderr();
        // The failure is reported once, as "music stream stopped: " followed by its message.
        EXPECT_EQ(Err, "music stream stopped: " + std::string(Why) + "\n");
        EXPECT_EQ(DDSD->GetChannel(0)->IsPlaying(), 0u);
        // The game goes on without music.
        EXPECT_FALSE(StopMusic());
        PlayMusic(Path, false, 100);
        FreeSoundCtrl();
        DDSD.reset();
    }
}

TEST_F(SoundCtrlTest, MusicSwitchedRestartedAndStoppedWhileTheRefillThreadRuns)
{
    Create(true, false);
    const std::string A = Music("a.ogg", ToneOgg(1.0));
    const std::string B = Music("b.ogg", WithLoopHeader(ToneOgg(1.0, 1), {{0.2f, 0.5f, 3}}));
    auto& Device = static_cast<TRenderedAudioDevice&>(AudioDevice());
    // Stopped and joined on every way out of the test.
    std::jthread Renderer([&](std::stop_token Stop) {
        while (!Stop.stop_requested())
            Device.Render(Chunk);
    });
    // 300 rounds cycle through five operations. Each is followed by 20 Tell calls, so game-thread
    // calls overlap with refills.
    for (int32_t Round = 0; Round < 300; ++Round) {
        switch (Round % 5) {
        case 0: PlayMusic(A, true, 100); break;
        case 1: PlayMusic(B, true, 60); break;
        case 2: PlayMusic(B, false, 100); break;
        case 3: StopMusic(); break;
        case 4: SoundCtrl->OggData->Seek(0.3f); break;
        }
        for (int32_t I = 0; I < 20; ++I)
            SoundCtrl->OggData->Tell();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    PlayMusic(A, true, 100);
    // The music goes on reaching the stream after all that.
    std::vector<int16_t> Ring(StreamBufferSize / 2);
    bool Heard = false;
    for (int32_t Try = 0; Try < 200 && !Heard; ++Try) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(SoundCtrl->StreamWave->Buffer->Read(0, Ring.data(), StreamBufferSize), DS_OK);
        // Any sample above 1000 counts as music heard. The tone's amplitude of 0.5 is about 16000.
        Heard = std::any_of(Ring.begin(), Ring.end(), [](int16_t V) { return V > 1000; });
    }
    EXPECT_TRUE(Heard);
    EXPECT_EQ(SoundCtrl->Player->GetState(0), 3);
    EXPECT_TRUE(StopMusic());
}

TEST_F(SoundCtrlTest, WithoutTheModuleThereIsNoControllerAndNoCrash)
{
    // ExeDir points at the test's empty folder, so the module is not found.
    ExeDir = Dir + "/";
    DDSD = std::make_unique<TDDSD>();
    DDSD->Loaded();
    testing::internal::CaptureStderr();
    CreateSoundCtrl(DDSD.get(), true);
    std::string Err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(SoundCtrl, nullptr);
    EXPECT_EQ(SoundWav, nullptr);
    // The controller and SoundWav stay null, and one line reports the module path it looked for.
    EXPECT_EQ(Err, "music: wuvorbis.dllが存在しません。 (" + Dir + "/wuvorbis.dll); the game runs without music\n");
    EXPECT_FALSE(PlayMusic(Dir + "/a.ogg", true, 100));
    EXPECT_FALSE(StopMusic());
    // Even without a controller, StopSound(254) reports true, while the music calls return false.
    EXPECT_TRUE(StopSound(254));
    FreeSoundCtrl();
}

TEST_F(SoundCtrlTest, WithoutADeviceMusicLoadsInSilence)
{
    // Without a device, TDDSD is not ready. The music still loads and is set to loop (state 3),
    // yet StopMusic returns false.
    SetAudioDevice(nullptr);
    Create();
    EXPECT_FALSE(DDSD->Ready());
    PlayMusic(Music("a.ogg", ToneOgg(0.5)), true, 100);
    EXPECT_EQ(SoundCtrl->Player->GetState(0), 3);
    EXPECT_FALSE(StopMusic());
}

TEST_F(SoundCtrlTest, WithoutMusicOnlyTheEffectChannelsWork)
{
    Create(false);
    // With music off at creation there is no player, and PlayMusic returns false.
    EXPECT_EQ(SoundCtrl->Player, nullptr);
    EXPECT_FALSE(PlayMusic(Music("a.ogg", ToneOgg(0.5)), true, 100));
    EXPECT_FALSE(StopMusic());
    EXPECT_TRUE(StopSound(254));
}

TEST_F(SoundCtrlTest, TheNullDeviceStreamsOnTheVirtualClock)
{
    // The null device takes its time from the virtual clock the test advances.
    SetAudioDevice(std::make_unique<TNullAudioDevice>([this] { return uint32_t(Base.Now()); }));
    Create();
    PlayMusic(Music("a.ogg", ToneOgg(2.0)), true, 100);
    // Each 400 ms passes one notification (a half is 464 ms).
    for (int32_t Expect = 1; Expect <= 4; ++Expect) {
        Base.Backend.Sleep(400);
        DDSD->GetChannel(0)->IsPlaying();  // the device catches up with the clock
        std::unique_lock Guard(Lock);
        // Each step waits up to 5 s of real time for the refill thread to fill.
        ASSERT_TRUE(Filled.wait_for(Guard, std::chrono::seconds(5), [&] { return Fills >= Expect; }));
    }
    EXPECT_EQ(SoundCtrl->Player->GetState(0), 3);
}

TEST_F(SoundCtrlTest, TheSdlDummyDriverStreamsInRealTime)
{
    {
        // The driver variable is set only while the device is created.
        const ScopedVariable Driver("SDL_AUDIODRIVER", "dummy");
        SetAudioDevice(std::make_unique<TSdlAudioDevice>());
    }
    ASSERT_EQ(AudioDevice().OutputCount(), 1);
    auto Path = Music("a.ogg", ToneOgg(3.0));
    Create(true, false);
    PlayMusic(Path, true, 100);
    // Within a few halves the stream holds the music.
    std::vector<int16_t> Ring(StreamBufferSize / 2);
    bool Heard = false;
    for (int32_t Try = 0; Try < 100 && !Heard; ++Try) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The whole buffer is read back directly, so the test needs no counting hook.
        ASSERT_EQ(SoundCtrl->StreamWave->Buffer->Read(0, Ring.data(), StreamBufferSize), DS_OK);
        Heard = std::any_of(Ring.begin(), Ring.end(), [](int16_t V) { return V > 1000; });
    }
    EXPECT_TRUE(Heard);
}

} // namespace
