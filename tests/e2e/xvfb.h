#pragma once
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
    std::string Display;
    std::string Error;

private:
    pid_t Pid = -1;
};

// Runs a program with an argument list and waits for it; the exit status, or -1.
int RunProgram(const std::vector<std::string>& Args, rusage* Usage = nullptr);
