#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/types.h>

// A private X server on a free display; DISPLAY points at it while it lives.
class TXvfb {
public:
    TXvfb();
    ~TXvfb();
    TXvfb(const TXvfb&) = delete;
    TXvfb& operator=(const TXvfb&) = delete;

    bool Running() const { return Pid > 0 && !Display.empty(); }
    // Ends the server at once, as a crash would.
    void Kill();
    std::string Display;
    std::string Error;

private:
    pid_t Pid = -1;
};

// Starts an X server (Args[0] and its arguments, -displayfd added) on a free display and
// points DISPLAY at it; its process id, or -1 with Error set. Quiet: its error output
// is dropped (a server that keeps a log file of its own).
pid_t StartXServer(std::vector<std::string> Args, std::string& Display, std::string& Error, bool Quiet = false);
// Ends a server that StartXServer started.
void StopXServer(pid_t Pid);

// Starts a program with an argument list; its process id, or -1.
pid_t StartProgram(const std::vector<std::string>& Args);
// Ends a program that StartProgram started and waits for it.
void StopProgram(pid_t Pid);

// Runs a program with an argument list and waits for it; the exit status, or -1.
int RunProgram(const std::vector<std::string>& Args, rusage* Usage = nullptr);

// The exit status of the child Pid once it has ended within Seconds (Pid is then -1;
// -1 also when a signal ended it), else -2.
int WaitExit(pid_t& Pid, int32_t Seconds);

// Runs a program to its end and gives back what it wrote to its output.
std::string ProgramOutput(const std::vector<std::string>& Args);

// The whole screen as red, green, blue bytes.
struct TScreenshot {
    int32_t Width = 0, Height = 0;
    std::vector<uint8_t> Rgb;
    // The pixel as 0xRRGGBB.
    uint32_t At(int32_t X, int32_t Y) const {
        const uint8_t* P = &Rgb[(size_t(Y) * size_t(Width) + size_t(X)) * 3];
        return uint32_t(P[0]) << 16 | uint32_t(P[1]) << 8 | P[2];
    }
};

// Takes the screen of Display through ImageMagick's import into File (a binary PPM, removed
// once read).
bool TakeScreenshot(const std::string& Display, const std::string& File, TScreenshot& Shot);
// Reads a binary PPM of 8-bit samples into Shot and removes the file.
bool ReadPpm(const std::string& File, TScreenshot& Shot);
