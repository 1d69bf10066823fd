// Archive lookups through the name index, entry loads, and the mixer's cost per second of sound.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/archive.h"
#include "platform/core/audio_device.h"

namespace {

constexpr int32_t Entries = 1000;

// Names run "Entry0" to "Entry999", and the table lookups use the same strings.
std::string EntryName(int32_t I) { return "Entry" + std::to_string(I); }

// An archive of Entries entries of 256 bytes each, in a temporary file.
class TBenchArchive {
public:
    // Lays out the header, then the entry table, then the data. Each entry has its name at its
    // start, its kind at +20, its offset at +24 and its size at +28.
    TBenchArchive()
    {
        std::vector<uint8_t> Image(SafHeaderSize + size_t(Entries) * SafEntrySize, 0);
        Image[0] = '3';
        Image[8] = 'a';
        Image[16] = 'r';
        Put(Image, SafCountOffset, Entries);
        for (int32_t I = 0; I < Entries; ++I) {
            uint8_t* E = &Image[SafHeaderSize + size_t(I) * SafEntrySize];
            std::string Name = EntryName(I);
            std::copy(Name.begin(), Name.end(), E);
            std::copy_n("PNG", 3, E + 20);
            Put(Image, SafHeaderSize + size_t(I) * SafEntrySize + 24, uint32_t(Image.size() + 256u * I));
            Put(Image, SafHeaderSize + size_t(I) * SafEntrySize + 28, 256);
        }
        // Appends the 256000 data bytes, all set to 0x5A.
        Image.resize(Image.size() + 256u * Entries, 0x5A);
        // The process id in the name keeps parallel runs from sharing one file.
        Path = "/tmp/mirvo-bench-" + std::to_string(getpid()) + ".saf";
        FILE* F = std::fopen(Path.c_str(), "wb");
        std::fwrite(Image.data(), 1, Image.size(), F);
        std::fclose(F);
    }
    // The destructor deletes the temporary file when the benchmark ends.
    ~TBenchArchive() { std::remove(Path.c_str()); }
    std::string Path;

private:
    static void Put(std::vector<uint8_t>& V, size_t At, uint32_t X)
    {
        for (int I = 0; I < 4; ++I)
            V[At + I] = uint8_t(X >> (8 * I));
    }
};

void BM_IndexOfEntry(benchmark::State& State)
{
    TBenchArchive File;
    TSAF Saf(File.Path);
    std::vector<std::string> Names;
    // Every seventh name, 0, 7 through 994, gives 143 lookup keys.
    for (int32_t I = 0; I < Entries; I += 7)
        Names.push_back(EntryName(I));
    size_t N = 0;
    for (auto _ : State)
        benchmark::DoNotOptimize(Saf.IndexOfEntry(Names[N++ % Names.size()]));
}
BENCHMARK(BM_IndexOfEntry);

void BM_OpenArchive(benchmark::State& State)
{
    TBenchArchive File;
    for (auto _ : State) {
        // Each iteration constructs the archive again, so the timing covers opening the file and
        // reading its table.
        TSAF Saf(File.Path);
        benchmark::DoNotOptimize(Saf.Count());
    }
}
BENCHMARK(BM_OpenArchive);

void BM_LoadEntry(benchmark::State& State)
{
    TBenchArchive File;
    TSAF Saf(File.Path);
    uint32_t Size;
    // LoadEntry fills Size with the entry's length.
    for (auto _ : State)
        benchmark::DoNotOptimize(Saf.LoadEntry("Entry500", Size));
}
BENCHMARK(BM_LoadEntry);

class TBenchDevice : public TAudioDevice {
public:
    // Overrides only OutputCount to report one device.
    TBenchDevice() : TAudioDevice(AudioDeviceRate) {}
    int32_t OutputCount() const override { return 1; }
};

// One second of 44100 Hz stereo output with a looping 22050 Hz effect playing.
void BM_MixOneSecond(benchmark::State& State)
{
    // The fmt chunk gives PCM, mono, 22050 Hz, 16 bits. The data size 0x2710 is 10000 bytes, which
    // matches the 5000 two-byte samples appended below.
    std::vector<uint8_t> Wave = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                 1,   0,   1,   0,   0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0,
                                 'd', 'a', 't', 'a', 0x10, 0x27, 0, 0};
    for (int I = 0; I < 5000; ++I) {
        Wave.push_back(uint8_t(I * 37));
        Wave.push_back(uint8_t(I >> 3));
    }
    // The RIFF size is patched once the data is in place, and it counts everything after its own
    // eight bytes.
    uint32_t Riff = uint32_t(Wave.size() - 8);
    for (int I = 0; I < 4; ++I)
        Wave[4 + I] = uint8_t(Riff >> (8 * I));
    TBenchDevice Device;
    // Loop keeps the effect playing for every rendered block.
    Device.WavePlayer().Play(Wave.data(), Wave.size(), true, false);
    // Room for 1024 frames of two channels.
    std::vector<int16_t> Out(2 * 1024);
    for (auto _ : State) {
        // 44100 / 1024 + 1 = 44 blocks, so 45056 frames, just over one second.
        for (int Block = 0; Block < 44100 / 1024 + 1; ++Block)
            Device.Mixer().Render(Out.data(), 1024);
        benchmark::DoNotOptimize(Out.data());
    }
}
BENCHMARK(BM_MixOneSecond);

} // namespace
