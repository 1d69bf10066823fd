// Music path: decoding a half, mixing it, the device mix, and the CPU the refill thread
// and the device take while music streams in real time (SDL's dummy driver).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "base/music_names.h"
#include "base/startup.h"
#include "platform/core/audio_device.h"
#include "platform/core/ds_device.h"
#include "platform/headless/headless_session.h"
#include "platform/sdl/audio_sdl.h"
#include "sound/ddsd.h"
#include "sound/music.h"
#include "sound/ogg_data.h"
#include "sound/ogg_player.h"
#include "sound/ogg_stream.h"
#include "sound/sound_ctrl.h"
#include "sound/vorbis_file_dll.h"
#include "tests/sound/ogg_fixture.h"

namespace {

constexpr uint32_t Size = 0x28000;

const std::vector<uint8_t>& Music()
{
    static const std::vector<uint8_t> File = ToneOgg(10.0);
    return File;
}

std::unique_ptr<TOggMemoryStream> Stream()
{
    auto S = std::make_unique<TOggMemoryStream>();
    S->Data = Music();
    return S;
}

// One half (0.464 s of 44100 Hz stereo) decoded and scaled.
void DecodeHalf(benchmark::State& State)
{
    BindVorbisFile(ModuleDir() + VorbisModuleName);
    {
        TOggData Data(Size);
        Data.LoadFromStream(Stream());
        Data.Play(true);
        for (auto _ : State)
            benchmark::DoNotOptimize(Data.Produce());
        State.SetBytesProcessed(int64_t(State.iterations()) * Size / 2);
    }
    ReleaseVorbisFile();
}
BENCHMARK(DecodeHalf)->Unit(benchmark::kMillisecond);

// The same with the game's own playing music (mono, jumping at its loop point).
void DecodeGameMusicHalf(benchmark::State& State)
{
    BindVorbisFile(ModuleDir() + VorbisModuleName);
    ExeDir = ModuleDir();
    {
        TOggData Data(Size);
        if (!Data.LoadFromFile(MusicFileName(mtPlaying)))
            State.SkipWithError("the game's music is not built");
        Data.Play(true);
        for (auto _ : State)
            benchmark::DoNotOptimize(Data.Produce());
    }
    ReleaseVorbisFile();
}
BENCHMARK(DecodeGameMusicHalf)->Unit(benchmark::kMillisecond);

// The player's half: decode plus the clamped mix.
void ProduceHalf(benchmark::State& State)
{
    BindVorbisFile(ModuleDir() + VorbisModuleName);
    {
        TOggData Data(Size);
        Data.LoadFromStream(Stream());
        TOggPlayer Player(Size, 1);
        Player.SetData(0, &Data);
        Player.Play(0, true);
        for (auto _ : State)
            benchmark::DoNotOptimize(Player.Produce());
    }
    ReleaseVorbisFile();
}
BENCHMARK(ProduceHalf)->Unit(benchmark::kMillisecond);

class TBenchDevice : public TAudioDevice {
public:
    TBenchDevice() : TAudioDevice(AudioDeviceRate) {}
    int32_t OutputCount() const override { return 1; }
};

// One device period (1024 frames) of a playing streaming buffer, mixed to mono.
void DeviceMix(benchmark::State& State)
{
    TBenchDevice Audio;
    TDSDevice Device(Audio);
    Device.SetPrimaryFormat({44100, 16, 1});
    int32_t Result = 0;
    auto Buffer = Device.CreateSoundBuffer({44100, 16, 2}, Size, Result);
    Buffer->SetVolume(-600);
    Buffer->Play();
    std::vector<int16_t> Out(2048);
    for (auto _ : State) {
        Audio.Mixer().Render(Out.data(), 1024);
        benchmark::DoNotOptimize(Out.data());
    }
}
BENCHMARK(DeviceMix)->Unit(benchmark::kMicrosecond);

// Process CPU while music plays for 3 s and the main thread sleeps (on the headless
// backend, with SDL's audio device): the refill thread
// plus SDL's device thread, as a share of one core (the "cpu" column over "real").
void StreamingLoad(benchmark::State& State)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    THeadlessSession Session;
    SetAudioDevice(std::make_unique<TSdlAudioDevice>());
    ExeDir = ModuleDir();
    const std::string Path = "/tmp/mirvo_bench_music.ogg";
    WriteFile(Path, Music());
    {
        TDDSD DDSD;
        DDSD.Loaded();
        CreateSoundCtrl(&DDSD, true);
        PlayMusic(Path, true, 100);
        for (auto _ : State)
            std::this_thread::sleep_for(std::chrono::seconds(3));
        FreeSoundCtrl();
    }
    std::remove(Path.c_str());
}
BENCHMARK(StreamingLoad)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
