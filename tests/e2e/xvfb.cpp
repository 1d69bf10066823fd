/*
 * Starts and ends child processes for the end-to-end tests through posix_spawnp. StartXServer
 * hands the server the write end of a pipe with -displayfd, reads back the display number it
 * writes there and exports DISPLAY, which later spawns inherit through environ. StopXServer and
 * TXvfb's destructor send SIGTERM, wait for the child and clear DISPLAY, while Kill sends SIGKILL
 * and leaves the waiting to them or to WaitExit. RunProgram and ProgramOutput wait for their child
 * to end, and TakeScreenshot has ImageMagick's import write a PPM that ReadPpm parses and then
 * deletes.
 */
#include "tests/e2e/xvfb.h"
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to every spawn, so children see this process's environment as it is at that moment,
// including the DISPLAY that StartXServer sets.
extern char** environ;

namespace {
// Builds a null-terminated argv of pointers into Args' strings; posix_spawnp looks Argv[0] up on
// PATH and any failure it reports becomes -1.
pid_t Spawn(const std::vector<std::string>& Args, posix_spawn_file_actions_t* Actions) {
    std::vector<char*> Argv;
    for (const std::string& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
    Argv.push_back(nullptr);
    pid_t Pid = -1;
    if (posix_spawnp(&Pid, Argv[0], Actions, nullptr, Argv.data(), environ) != 0) return -1;
    return Pid;
}
}

pid_t StartXServer(std::vector<std::string> Args, std::string& Display, std::string& Error, bool Quiet) {
    int Pipe[2];
    if (pipe(Pipe) != 0) {
        Error = "pipe failed";
        return -1;
    }
    // The option goes right after the program name, e.g. {"Xvfb", "-screen", ...} becomes {"Xvfb",
    // "-displayfd", "5", "-screen", ...} when the write end is descriptor 5; the child inherits
    // that end.
    Args.insert(Args.begin() + 1, {"-displayfd", std::to_string(Pipe[1])});
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    // Only the read end is closed in the child, so the server keeps nothing that would hold the
    // pipe open besides the end it writes to.
    posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
    if (Quiet) posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
    const pid_t Pid = Spawn(Args, &Actions);
    posix_spawn_file_actions_destroy(&Actions);
    // With the parent's write end closed, the read below returns 0 as soon as the server closes
    // its end or exits, instead of waiting out the 20-second poll.
    close(Pipe[1]);
    if (Pid <= 0) {
        Error = "cannot start " + Args[0];
        close(Pipe[0]);
        return -1;
    }
    std::string Number;
    // Each byte may take up to 20 seconds to arrive; digits are collected until a newline, end of
    // file, an error or a timeout, so "1\n" gives Number "1" and Display ":1".
    pollfd P{Pipe[0], POLLIN, 0};
    char C;
    while (poll(&P, 1, 20000) > 0 && read(Pipe[0], &C, 1) == 1 && C != '\n') Number.push_back(C);
    close(Pipe[0]);
    if (Number.empty()) {
        Error = Args[0] + " reported no display";
        StopXServer(Pid);
        return -1;
    }
    Display = ":" + Number;
    // Overwrites any DISPLAY already set, for this process and every program it spawns afterwards.
    setenv("DISPLAY", Display.c_str(), 1);
    return Pid;
}

void StopXServer(pid_t Pid) {
    if (Pid <= 0) return;
    StopProgram(Pid);
    // Clears DISPLAY whatever it holds by now.
    unsetenv("DISPLAY");
}

pid_t StartProgram(const std::vector<std::string>& Args) { return Spawn(Args, nullptr); }

void StopProgram(pid_t Pid) {
    if (Pid <= 0) return;
    // waitpid blocks with no timeout and is retried only when a signal interrupts it, so this
    // returns once the child has ended and been reaped.
    kill(Pid, SIGTERM);
    int Status;
    while (waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
    }
}

TXvfb::TXvfb() {
    // On failure Pid is -1 and Error says why, so Running stays false.
    Pid = StartXServer({"Xvfb", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, Display, Error);
}

TXvfb::~TXvfb() { StopXServer(Pid); }

void TXvfb::Kill() {
    // Pid is kept, so the destructor still reaps the killed server.
    if (Pid > 0) kill(Pid, SIGKILL);
}

// Polls every 100 ms, Seconds * 10 times: Seconds = 3 gives 30 polls, about three seconds. A
// Seconds of 0 or less returns -2 at once, and -2 always leaves Pid as it was.
int WaitExit(pid_t& Pid, int32_t Seconds) {
    for (int32_t N = 0; N < Seconds * 10; ++N) {
        int Status = 0;
        if (waitpid(Pid, &Status, WNOHANG) == Pid) {
            Pid = -1;
            return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
        }
        usleep(100000);
    }
    return -2;
}

int RunProgram(const std::vector<std::string>& Args, rusage* Usage) {
    const pid_t Pid = Spawn(Args, nullptr);
    if (Pid <= 0) return -1;
    int Status = 0;
    rusage Ignored;
    // Ignored takes the resource use when the caller asked for none; wait4 is retried only while a
    // signal interrupts it.
    while (wait4(Pid, &Status, 0, Usage ? Usage : &Ignored) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

std::string ProgramOutput(const std::vector<std::string>& Args) {
    int Pipe[2];
    if (pipe(Pipe) != 0) return {};
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    // The child's output goes into the pipe; the parent closes its write end next, so the read
    // loop stops at the child's exit.
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], 1);
    posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
    const pid_t Pid = Spawn(Args, &Actions);
    posix_spawn_file_actions_destroy(&Actions);
    close(Pipe[1]);
    std::string Text;
    char Buffer[256];
    ssize_t N;
    while (Pid > 0 && (N = read(Pipe[0], Buffer, sizeof Buffer)) > 0) Text.append(Buffer, size_t(N));
    close(Pipe[0]);
    int Status;
    // The child is reaped after its output ends; a program that could not be started yields an
    // empty string.
    if (Pid > 0) waitpid(Pid, &Status, 0);
    return Text;
}

bool TakeScreenshot(const std::string& Display, const std::string& File, TScreenshot& Shot) {
    // -depth 8 gives 8-bit samples, which ReadPpm's check of a maximum of 255 needs.
    if (RunProgram({"import", "-display", Display, "-window", "root", "-depth", "8", File}) != 0) return false;
    return ReadPpm(File, Shot);
}

bool ReadPpm(const std::string& File, TScreenshot& Shot) {
    std::ifstream In(File, std::ios::binary);
    std::string Magic;
    int Max = 0;
    In >> Magic >> Shot.Width >> Shot.Height >> Max;
    // Consumes the single whitespace byte between the maximum value and the binary pixels.
    In.get();
    // The bound of 16384 on each side caps the buffer at 16384 * 16384 * 3 bytes.
    bool Ok = Magic == "P6" && Max == 255 && In.good() && Shot.Width > 0 && Shot.Height > 0 &&
              Shot.Width <= 16384 && Shot.Height <= 16384;
    if (Ok) {
        Shot.Rgb.assign(size_t(Shot.Width) * size_t(Shot.Height) * 3, 0);
        In.read(reinterpret_cast<char*>(Shot.Rgb.data()), std::streamsize(Shot.Rgb.size()));
        Ok = In.good();
    }
    // The file is removed whether or not it parsed.
    std::remove(File.c_str());
    return Ok;
}
