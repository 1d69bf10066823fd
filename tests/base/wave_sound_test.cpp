/*
 * Tests the effect and click sounds of the base layer on a headless base. The fixture registers
 * three wave resources, starts the base, then writes a SAF archive of sounds into a scratch
 * directory and opens it. Each test plays entries by name through PlayArchiveSound or
 * PlayClickSound and checks the device's player, the kept EffectSoundMem buffer and the headless
 * clock. Time is moved through the backend's Sleep and scripted input, so durations are checked to
 * within a few milliseconds. The destructor frees the wave sound before the base is reset.
 */
#include "base/wave_sound.h"

#include "base/archive.h"
#include "base/flags.h"
#include "base/headless_base.h"
#include "base/timers.h"
#include "base/scratch_dir.h"
#include "base/wave_entry.h"
#include "base/wave_fixture.h"
#include "platform/core/audio_device.h"
#include "platform/core/keys.h"
#include "platform/core/resources.h"
#include "tools/safpack/saf_writer.h"

namespace {

// 8-bit mono at 11025 Hz, Ms milliseconds long.
std::vector<uint8_t> Sound(uint32_t Ms) { return Wave8(11025, 11025 * Ms / 1000, 0xA0); }

// A wave image of exactly Bytes bytes.
std::vector<uint8_t> SoundOfSize(uint32_t Bytes) { return Wave8(11025, Bytes - 44, 0xA0); }

// 1082 frames at 11025 Hz last about 98 ms, which is the 0.1 s the start-up test waits for.
const std::vector<uint8_t> Probe = Wave8(11025, 1082);
// Click lasts 50 ms (551 frames) and Cancel 80 ms (882 frames).
const std::vector<uint8_t> Click = Sound(50);
const std::vector<uint8_t> Cancel = Sound(80);

class WaveSoundTest : public ::testing::Test {
protected:
    WaveSoundTest()
    {
        // The resources are registered before the base is built, and the start-up test checks that
        // the click buffers loaded have these sizes.
        RegisterResource("WAVE", "NONOWAV", Probe);
        RegisterResource("WAVE", "CLICK", Click);
        RegisterResource("WAVE", "CANCEL", Cancel);
        Base.emplace();
        // CUT stores the already-prepared bytes of a 300 ms sound as a plain entry, and it is the
        // last entry, so the 100 bytes cut from the image below leave it running past the end of
        // the file.
        std::vector<uint8_t> Truncated = SafSoundSource("CUT", "WAV", Sound(300)).Data;
        // LONG, SHORT and WAIT are stored as sound sources, while PLAIN holds a raw wave, which
        // the tests expect to play nothing.
        std::vector<uint8_t> Image = BuildSafImage({SafSoundSource("LONG", "WAV", Sound(1000)),
                                                    SafSoundSource("SHORT", "WAV", Sound(200)),
                                                    SafSoundSource("WAIT", "WAV", SoundOfSize(44100)),
                                                    TSafSource{"PLAIN", "WAV", Sound(200)},
                                                    TSafSource{"CUT", "WAV", Truncated}});
        Image.resize(Image.size() - 100);
        Archive.emplace(Dir.Write("SOUND.SAF", Image));
    }
    ~WaveSoundTest() override
    {
        // The effect is freed while the base and its audio device still exist.
        FreeWaveSound();
        Base.reset();
    }

    bool Playing() { return AudioDevice().WavePlayer().Playing(); }
    void Pass(uint32_t Ms) { Base->Backend.Sleep(Ms); }
    void Play(const std::string& Name, bool Loop = false, bool Force = false, bool Wait = false)
    {
        // The archive pointer is taken from the optional, which the constructor always fills.
        PlayArchiveSound(&*Archive, Name, Loop, Force, Wait);
    }
    std::vector<uint8_t> Prepared(const std::string& Name)
    {
        uint32_t Size;
        // The entry is expected to exist, and it is prepared in place so that it has the form
        // EffectSoundMem is compared with.
        std::vector<uint8_t> Bytes = *Archive->LoadEntry(Name, Size);
        PrepareWaveEntry(Bytes.data(), Bytes.size());
        return Bytes;
    }

    ScratchDir Dir;
    std::optional<HeadlessBase> Base;
    std::optional<TSAF> Archive;
};

TEST_F(WaveSoundTest, StartUpCountsTheDeviceAndLoadsTheClicks)
{
    EXPECT_EQ(WaveOutDevices, 1);
    EXPECT_EQ(ClickWave.size(), Click.size());
    EXPECT_EQ(CancelWave.size(), Cancel.size());
    // The first check reports idle and leaves the probe sounding, so an immediate second check
    // reports busy until the probe's 0.1 s has passed.
    EXPECT_TRUE(SoundDeviceIdle());
    EXPECT_FALSE(SoundDeviceIdle());  // the accepted probe sounds for 0.1 s
    Pass(110);
    EXPECT_TRUE(SoundDeviceIdle());
}

TEST_F(WaveSoundTest, AnEffectIsDroppedWhileAnotherPlaysUnlessForced)
{
    Play("LONG");
    EXPECT_TRUE(Playing());
    EXPECT_EQ(EffectSoundMem, Prepared("LONG"));
    Pass(100);
    // An unforced effect is dropped while LONG plays, so the buffer still holds LONG.
    Play("SHORT");
    EXPECT_EQ(EffectSoundMem, Prepared("LONG"));
    // At 600 ms the 1000 ms LONG is still playing.
    Pass(500);
    EXPECT_TRUE(Playing());

    Play("SHORT", false, true);
    EXPECT_EQ(EffectSoundMem, Prepared("SHORT"));
    // 210 ms covers the 200 ms SHORT.
    Pass(210);
    EXPECT_FALSE(Playing());  // the rest of LONG was cut off
    EXPECT_FALSE(EffectSoundMem.empty());  // kept until the next FreeWaveSound
}

TEST_F(WaveSoundTest, AWaitedEffectWaitsAFifthOfItsSizeInMilliseconds)
{
    uint64_t Start = Base->Now();
    Base->Backend.ScriptKeyPress(Start + 1000, 'Z', 50);  // Z alone does not end the wait
    // WAIT is 44100 bytes, so the wait lasts 44100 / 5 = 8820 ms, with 5 ms of slack. The Z press
    // scripted at 1000 ms does not end it, and the buffer is empty afterwards.
    Play("WAIT", false, false, true);
    EXPECT_GE(Base->Now() - Start, 8820u);
    EXPECT_LE(Base->Now() - Start, 8825u);
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(EffectSoundMem.empty());
}

TEST_F(WaveSoundTest, AKeyOrAClickEndsTheWaitAndStopsTheEffect)
{
    struct Case {
        const char* What;
        std::function<void(uint64_t)> Script;
    } Cases[] = {
        {"space", [&](uint64_t At) { Base->Backend.ScriptKeyPress(At, VK_SPACE, 50); }},
        {"arrow", [&](uint64_t At) { Base->Backend.ScriptKeyPress(At, VK_LEFT, 50); }},
        {"left click", [&](uint64_t At) { Base->Backend.ScriptMouseDown(At, TMouseButton::mbLeft, 5, 5); }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        Pass(200);
        uint64_t Start = Base->Now();
        C.Script(Start + 1000);
        // The looping, waited effect ends within 5 ms of the scripted input at 1000 ms, and the
        // sound stops with it.
        Play("WAIT", true, false, true);
        EXPECT_GE(Base->Now() - Start, 1000u);
        EXPECT_LE(Base->Now() - Start, 1005u);
        EXPECT_FALSE(Playing());
        // The button is released and the messages are drained, so the left click does not carry
        // over into the next case.
        Base->Backend.ScriptMouseUp(Base->Now() + 1, TMouseButton::mbLeft, 5, 5);
        Pass(100);
        HandleMessages();
    }
}

TEST_F(WaveSoundTest, ALoopingEffectSoundsUntilFreedOrCutOffByAClick)
{
    Play("SHORT", true);
    Pass(5000);
    EXPECT_TRUE(Playing());
    // Argument 2 leaves the loop playing, while argument 0 plays the 50 ms Click over it, so
    // nothing plays 60 ms later.
    PlayClickSound(2);  // nothing
    Pass(1000);
    EXPECT_TRUE(Playing());
    PlayClickSound(0);
    Pass(60);
    EXPECT_FALSE(Playing());

    Play("SHORT", true);
    FreeWaveSound();
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(EffectSoundMem.empty());
}

TEST_F(WaveSoundTest, ClickSoundsObeyTheirFlag)
{
    // Argument 1 plays Cancel, which lasts 80 ms, so the sound plays at 70 ms and has ended at 90
    // ms.
    PlayClickSound(1);
    Pass(70);
    EXPECT_TRUE(Playing());  // the cancel sound is 80 ms long
    Pass(20);
    EXPECT_FALSE(Playing());
    // With the click-sound flag on, a click plays nothing.
    FlagBoard->SetOn(flClickSoundOff);
    PlayClickSound(0);
    EXPECT_FALSE(Playing());
}

TEST_F(WaveSoundTest, EffectsThatCannotSoundPlayNothing)
{
    struct Case {
        const char* What;
        std::function<void()> Set;
        const char* Entry;
    } Cases[] = {
        {"missing entry", [] {}, "NOSUCH"},
        {"entry past the end of the file", [] {}, "CUT"},
        {"stored as a plain wave", [] {}, "PLAIN"},
        {"effects off", [] { FlagBoard->SetOn(flEffectSoundOff); }, "SHORT"},
        {"no wave device", [] { WaveOutDevices = 0; }, "SHORT"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        Play("LONG", true);
        ASSERT_TRUE(Playing());
        // Each case changes one condition, which the two lines after the forced play restore for
        // the next case.
        C.Set();
        Play(C.Entry, false, true);
        EXPECT_FALSE(Playing());  // the forced play freed the sound before it gave up
        FlagBoard->SetOff(flEffectSoundOff);
        WaveOutDevices = 1;
    }
    // A null archive plays nothing.
    PlayArchiveSound(nullptr, "SHORT", false, true, false);
    EXPECT_FALSE(Playing());
    // This archive points at a file that is never written.
    TSAF Missing(Dir.File("NONE.SAF"));
    PlayArchiveSound(&Missing, "SHORT", false, true, true);
    EXPECT_FALSE(Playing());
}

} // namespace
