// Synthesises the game's five music loops into <folder>, under the names the game asks for.
#include <cstdio>
#include <string>
#include <vector>

#include "base/music_names.h"
#include "base/startup.h"
#include "tools/cli/tool_cli.h"
#include "tools/music/track.h"
#include "tools/music/tune.h"

int main(int Argc, char** Argv)
{
    return RunTool({"mirvo_music", "OUTPUT_FOLDER", 1, 1}, Argc, Argv, [](const std::vector<std::string>& Args) {
        MakeToolFolder(Args[0]);
        // Set before the loop so that each MusicFileName call below sees the output folder as
        // ExeDir; the path it returns is written as is.
        ExeDir = Args[0] + "/";
        for (const TTune& Tune : GameTunes()) {
            const TTrackFile Track = MakeTrackFile(Tune);
            const std::string Path = MusicFileName(Tune.Track);
            WriteToolFile(Path, Track.File);
            // JumpTo and At are the loop in seconds, and LimitedDb is how far the limiter lowered
            // the loudest peak below its gained level.
            std::printf("%s: %zu bytes, loop %.2f-%.2f s, %.1f LUFS, peak %.1f dBFS, peaks limited by up to %.1f dB\n",
                        Path.c_str(), Track.File.size(), Track.JumpTo, Track.At, Track.Loudness, Track.PeakDb,
                        Track.LimitedDb);
        }
        return 0;
    });
}
