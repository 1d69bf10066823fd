/*
 * Starts the game as a child process for end-to-end tests and watches it. The default constructor
 * makes a folder per test process and fills it with the game, its archive, the decoder module and
 * any .ogg files beside the game. The other constructor reuses a folder it does not own. Start
 * spawns the game from that folder, and Exited, WaitExit and Signal act on the child until Exited
 * reaps it and sets Pid to -1. WaitForScreen, PictureRgb and PressKey drive and read the screen.
 */
#include "tests/e2e/game_process.h"
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include "graphics/core/bitmap.h"

extern char** environ;

namespace fs = std::filesystem;

TGameProcess::TGameProcess() {
    Folder = fs::temp_directory_path() / ("mirvo-e2e-" + std::to_string(getpid()));
    fs::create_directories(Folder);
    // Copies overwrite, so a folder left by an earlier run with the same process id is reused.
    fs::copy_file(MIRVO_EXE, Folder + "/mirvo", fs::copy_options::overwrite_existing);
    fs::copy_file(MIRVO_SAF, Folder + "/MIRVO.SAF", fs::copy_options::overwrite_existing);
    fs::copy_file(DECODER_MODULE, Folder + "/" + fs::path(DECODER_MODULE).filename().string(),
                  fs::copy_options::overwrite_existing);
    for (const fs::directory_entry& Music : fs::directory_iterator(fs::path(MIRVO_EXE).parent_path()))
        if (Music.path().extension() == ".ogg")
            fs::copy_file(Music.path(), fs::path(Folder) / Music.path().filename(), fs::copy_options::overwrite_existing);
}

// OwnsFolder is false, so the destructor leaves the shared folder in place for the other processes
// that use it.
TGameProcess::TGameProcess(std::string SharedFolder) : Folder(std::move(SharedFolder)), OwnsFolder(false) {}

TGameProcess::~TGameProcess() {
    // A child still running is killed and then reaped, so it does not outlive the test.
    if (Pid > 0 && Exited() == -2) {
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
    }
    if (OwnsFolder) fs::remove_all(Folder);
}

bool TGameProcess::Start(const std::vector<std::string>& Params) {
    // setenv changes this process, and the child inherits the change through environ: its runtime
    // folder becomes the test folder and its audio uses the dummy driver.
    setenv("XDG_RUNTIME_DIR", Folder.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> Args{Folder + "/mirvo"};
    Args.insert(Args.end(), Params.begin(), Params.end());
    std::vector<char*> Argv;
    // Argv points into Args, which lives until posix_spawn has returned.
    for (std::string& A : Args) Argv.push_back(A.data());
    Argv.push_back(nullptr);
    // The ending signals at their default, as a desktop starts a program, also where the
    // test runs in the background of a shell that ignores SIGINT and SIGQUIT.
    posix_spawnattr_t Attributes;
    posix_spawnattr_init(&Attributes);
    sigset_t Defaults;
    sigemptyset(&Defaults);
    for (int Sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&Defaults, Sig);
    posix_spawnattr_setsigdefault(&Attributes, &Defaults);
    posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t Files;
    posix_spawn_file_actions_init(&Files);
    // The child's stderr is appended to stderr.txt in the folder, which Stderr reads back.
    if (CaptureStderr)
        posix_spawn_file_actions_addopen(&Files, 2, (Folder + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
    const bool Started = posix_spawn(&Pid, Argv[0], &Files, &Attributes, Argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&Files);
    posix_spawnattr_destroy(&Attributes);
    return Started;
}

std::string TGameProcess::Stderr() const {
    std::ifstream In(Folder + "/stderr.txt", std::ios::binary);
    // Empty when nothing was captured.
    return std::string((std::istreambuf_iterator<char>(In)), {});
}

double TGameProcess::MainThreadCpuSeconds() const {
    std::ifstream Stat("/proc/" + std::to_string(Pid) + "/task/" + std::to_string(Pid) + "/stat");
    const std::string Text((std::istreambuf_iterator<char>(Stat)), {});
    // The name in parentheses may itself hold spaces or parentheses, so the last ) marks its end.
    const size_t End = Text.rfind(')');
    // Gives -1 when there is no child or the file could not be read.
    if (Pid <= 0 || End == std::string::npos) return -1;
    // After the name: the state is field 3, user and system time fields 14 and 15.
    std::istringstream Fields(Text.substr(End + 2));
    std::string Skipped;
    // Skips fields 3 to 13, leaving user and system time in clock ticks; 250 ticks at 100 per
    // second give 2.5 seconds.
    for (int N = 3; N < 14; ++N) Fields >> Skipped;
    long long User = 0, System = 0;
    Fields >> User >> System;
    return double(User + System) / double(sysconf(_SC_CLK_TCK));
}

int TGameProcess::Exited() {
    if (Pid <= 0) return -1;
    int Status = 0;
    // Gives -2 while the child runs. Once reaped, Pid is -1, so later calls give -1 rather than
    // the exit code. A death by signal also gives -1.
    if (waitpid(Pid, &Status, WNOHANG) == 0) return -2;
    Pid = -1;
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

int TGameProcess::WaitExit(int32_t Seconds) {
    int Status = -2;
    // Polls every 100 ms, up to Seconds times ten; with Seconds 0 it gives -2 without looking.
    for (int32_t N = 0; N < Seconds * 10 && (Status = Exited()) == -2; ++N)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return Status;
}

void TGameProcess::Signal(int Sig) {
    if (Pid > 0) kill(Pid, Sig);
}

bool WaitForScreen(const std::string& Display, const std::string& File,
                   const std::function<bool(const TScreenshot&)>& Seen, int32_t Seconds) {
    const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
    while (std::chrono::steady_clock::now() < Until) {
        TScreenshot Shot;
        // A fresh shot each try; the function returns false once Seconds pass without a match.
        if (TakeScreenshot(Display, File, Shot) && Seen(Shot)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

uint32_t PictureRgb(TBitmapX& B, int32_t X, int32_t Y) {
    const uint8_t* P = B.PixelAddress(X, Y);
    // Byte 2 becomes the high byte: bytes 10, 20, 30 give 0x1E140A.
    return uint32_t(P[2]) << 16 | uint32_t(P[1]) << 8 | P[0];
}

// Held for a while: the game reads the keys' state, and a press let go within the same
// pump would pass unseen.
bool PressKey(const std::string& Name) {
    // True only when xdotool exits with 0.
    return RunProgram({"xdotool", "keydown", Name, "sleep", "0.1", "keyup", Name}) == 0;
}
