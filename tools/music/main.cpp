// Synthesises the game's five music loops into <folder>, under the names the game asks for.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/music_names.h"
#include "base/startup.h"
#include "tools/music/track.h"
#include "tools/music/tune.h"

namespace {

bool WriteWhole(const std::string& Path, const std::vector<uint8_t>& Data)
{
    const std::string Temp = Path + ".tmp";
    {
        std::ofstream F(Temp, std::ios::binary | std::ios::trunc);
        if (!F.write(reinterpret_cast<const char*>(Data.data()), std::streamsize(Data.size())))
            return false;
    }
    std::error_code Error;
    std::filesystem::rename(Temp, Path, Error);
    return !Error;
}

} // namespace

int main(int Argc, char** Argv)
{
    if (Argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", Argv[0]);
        return 2;
    }
    ExeDir = std::string(Argv[1]) + "/";
    std::filesystem::create_directories(Argv[1]);
    for (const TTune& Tune : GameTunes()) {
        const TTrackFile Track = MakeTrackFile(Tune);
        const std::string Path = MusicFileName(Tune.Track);
        if (!WriteWhole(Path, Track.File)) {
            std::fprintf(stderr, "%s: cannot be written\n", Path.c_str());
            return 1;
        }
        std::printf("%s: %zu bytes, loop %.2f-%.2f s, %.1f LUFS, peak %.1f dBFS, peaks limited by up to %.1f dB\n",
                    Path.c_str(), Track.File.size(), Track.JumpTo, Track.At, Track.Loudness, Track.PeakDb,
                    Track.LimitedDb);
    }
    return 0;
}
