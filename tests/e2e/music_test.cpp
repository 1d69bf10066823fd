// The real game's music path: SDL's disk audio driver writes what the game plays at the
// title into a file, which must be the title track decoded straight through, from its
// first sample on and over its loop point, without a gap or a repeat. Without its
// decoder module the game still shows the title, silent, and says so once.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "base/archive.h"
#include "base/music_names.h"
#include "base/startup.h"
#include "sound/ogg_data.h"
#include "stage/core/hist_file.h"
#include "tests/e2e/archive_hist.h"
#include "tests/e2e/xvfb.h"
#include "tests/sound/reference_pcm.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int64_t Rate = 44100;

std::vector<uint8_t> FileBytes(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), {}};
}

// The game in a folder of its own with its archive, music and decoder module, and a save
// file with one high score, so that the title first times out into the high scores and
// the title music goes on for some 40 s before the demo.
struct GameMusic : ::testing::Test {
    TXvfb Server;
    std::string Folder;
    pid_t Pid = -1;

    void SetUp() override {
        ASSERT_TRUE(Server.Running()) << Server.Error;
        Folder = fs::temp_directory_path() / ("mirvo-music-" + std::to_string(getpid()));
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        const fs::path GameDir = fs::path(MIRVO_EXE).parent_path();
        for (const fs::path& File : {fs::path(MIRVO_EXE), fs::path(MIRVO_SAF), fs::path(DECODER_MODULE)})
            fs::copy_file(File, Folder / File.filename());
        ExeDir = GameDir.string() + "/";
        for (int32_t Track = mtTitle; Track <= mtEnding; ++Track)
            fs::copy_file(MusicFileName(Track), Folder / fs::path(MusicFileName(Track)).filename());

        THistFile Hist = HistForArchive(MIRVO_SAF);
        Hist.Options = -1;
        Hist.HighScores[0] = 1200;
        std::string Message;
        ASSERT_TRUE(SaveHistory(Folder + "/HIST.DAT", Hist, Message)) << Message;
    }
    void TearDown() override {
        if (Pid > 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
        fs::remove_all(Folder);
    }
    void Start() {
        std::vector<std::string> Env{"XDG_RUNTIME_DIR=" + Folder, "SDL_AUDIODRIVER=disk",
                                     "SDL_DISKAUDIOFILE=" + Folder + "/played.raw"};
        for (char** E = environ; *E; ++E) {
            const std::string Entry = *E, Name = Entry.substr(0, Entry.find('='));
            if (Name != "XDG_RUNTIME_DIR" && Name != "SDL_AUDIODRIVER" && Name != "SDL_DISKAUDIOFILE") Env.push_back(Entry);
        }
        std::string Exe = Folder + "/mirvo";
        std::vector<char*> A{Exe.data(), nullptr}, E;
        for (std::string& S : Env) E.push_back(S.data());
        E.push_back(nullptr);
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_addopen(&Actions, 2, (Folder + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_EQ(posix_spawn(&Pid, A[0], &Actions, nullptr, A.data(), E.data()), 0);
        posix_spawn_file_actions_destroy(&Actions);
    }
    // Alt+F4, then the exit status (-2 when the game did not end within 10 s).
    int Close() {
        RunProgram({"xdotool", "key", "alt+F4"});
        return WaitExit(Pid, 10);
    }
    std::string Errors() const {
        const auto Bytes = FileBytes(Folder + "/stderr.txt");
        return {Bytes.begin(), Bytes.end()};
    }
};

TEST_F(GameMusic, TheTitleTrackPlaysWholeAndLoopsSeamlessly) {
    ExeDir = fs::path(MIRVO_EXE).parent_path().string() + "/";
    const std::string Title = MusicFileName(mtTitle);
    BindVorbisFile(DECODER_MODULE);
    TOggJump Loop;
    int32_t Channels = 0;
    {
        TOggData Track(0x28000);
        ASSERT_TRUE(Track.LoadFromFile(Title));
        Loop = Track.Jumps[0];
        Channels = Track.Channels;
    }
    const auto File = FileBytes(Title);
    std::vector<int16_t> Music = ReferencePcm({File.begin() + OggHeaderSize, File.end()});
    ReleaseVorbisFile();
    ASSERT_EQ(Channels, 1);
    ASSERT_FALSE(Music.empty());
    for (int16_t& S : Music) S = int16_t(S * 254 / 256);  // the game's full volume
    const int64_t JumpTo = std::lround(Loop.JumpTo * Rate), At = std::lround(Loop.At * Rate);
    const int64_t First = std::find_if(Music.begin(), Music.end(), [](int16_t S) { return S != 0; }) - Music.begin();

    // Played until 3 s past the loop point from the first sound heard.
    Start();
    std::vector<int16_t> Played;
    int64_t Heard = -1;
    for (int N = 0; N < 180; ++N) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const auto Bytes = FileBytes(Folder + "/played.raw");
        Played.assign(reinterpret_cast<const int16_t*>(Bytes.data()),
                      reinterpret_cast<const int16_t*>(Bytes.data()) + Bytes.size() / 4 * 2);
        if (Heard < 0) {
            const auto It = std::find_if(Played.begin(), Played.end(), [](int16_t S) { return S != 0; });
            if (It != Played.end()) Heard = (It - Played.begin()) / 2;
        }
        if (Heard >= 0 && int64_t(Played.size() / 2) > Heard + At + 4 * Rate) break;
    }
    EXPECT_EQ(Close(), 0) << Errors();
    ASSERT_GE(Heard, First) << "nothing was heard; stderr: " << Errors();
    ASSERT_GT(int64_t(Played.size() / 2), Heard + At + 4 * Rate) << "the game played too little";

    // Walk the played frames along the track: each must be the next sample of the music,
    // except that on reaching the loop point (within a few frames) the music goes on
    // from the jump target.
    int64_t Frame = Heard - First, Position = 0, Jumps = 0;
    const int64_t End = Heard + At + 3 * Rate;
    for (int64_t F = 0; F < Frame; ++F) ASSERT_EQ(Played[size_t(F) * 2], 0) << "sound before the music at " << F;
    auto Matches = [&](int64_t F, int64_t P, int64_t Count) {
        for (int64_t K = 0; K < Count; ++K)
            if (Played[size_t(F + K) * 2] != Music[size_t(P + K)]) return false;
        return true;
    };
    while (Frame < End) {
        ASSERT_LT(Position, int64_t(Music.size())) << "the music ran past its loop point";
        ASSERT_EQ(Played[size_t(Frame) * 2], Played[size_t(Frame) * 2 + 1]) << "left and right differ at " << Frame;
        if (Played[size_t(Frame) * 2] == Music[size_t(Position)]) {
            ++Frame, ++Position;
            continue;
        }
        int64_t Back = 0;
        while (Back <= 4 && !(std::abs(Position - Back - At) <= 4 && Matches(Frame - Back, JumpTo, 1024))) ++Back;
        ASSERT_LE(Back, 4) << "the music breaks off at " << double(Position) / Rate << " s of the track ("
                           << double(Frame - Heard) / Rate << " s into what was heard)";
        Frame -= Back;
        Position = JumpTo;
        ++Jumps;
    }
    EXPECT_EQ(Jumps, 1);
}

TEST_F(GameMusic, WithoutItsDecoderModuleTheGameRunsSilentAndSaysSoOnce) {
    fs::remove(Folder + "/" + fs::path(DECODER_MODULE).filename().string());
    Start();
    std::this_thread::sleep_for(std::chrono::seconds(8));
    EXPECT_EQ(Close(), 0) << Errors();
    const std::string Said = Errors(), Line = "music: wuvorbis.dllが存在しません。 (" + Folder +
                                                   "/wuvorbis.dll); the game runs without music\n";
    const size_t At = Said.find(Line);
    EXPECT_NE(At, std::string::npos) << Said;
    EXPECT_EQ(Said.find("wuvorbis", At + Line.size()), std::string::npos) << Said;
    const auto Bytes = FileBytes(Folder + "/played.raw");
    EXPECT_GT(Bytes.size(), 44100u * 4);
    EXPECT_TRUE(std::all_of(Bytes.begin(), Bytes.end(), [](uint8_t B) { return B == 0; }));
}

} // namespace
