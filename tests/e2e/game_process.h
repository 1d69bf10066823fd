#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <sys/types.h>
#include "tests/e2e/xvfb.h"

class TBitmapX;

// The real game copied with its archive, decoder module and music into a folder of its
// own and run there, with the dummy audio driver; killed and cleared away at the end.
class TGameProcess {
public:
    TGameProcess();
    // Another run of the game in a folder where a TGameProcess put it; the folder stays
    // that one's.
    explicit TGameProcess(std::string SharedFolder);
    ~TGameProcess();
    TGameProcess(const TGameProcess&) = delete;
    TGameProcess& operator=(const TGameProcess&) = delete;

    // Starts the game with these command-line parameters.
    bool Start(const std::vector<std::string>& Params = {});
    // The exit status once the game has ended, -2 while it runs.
    int Exited();
    // Waits up to Seconds for the game to end; its exit status, or -2.
    int WaitExit(int32_t Seconds);
    void Signal(int Sig);
    // CPU seconds the running game's main thread (its loops, not the sound threads)
    // has used so far, from /proc; -1 when unknown.
    double MainThreadCpuSeconds() const;

    std::string Folder;
    // Set before Start: the game's stderr goes to a file, read back by Stderr.
    bool CaptureStderr = false;
    std::string Stderr() const;

private:
    pid_t Pid = -1;
    bool OwnsFolder = true;
};

// Takes screenshots of Display until Seen holds for one (true), or Seconds pass.
bool WaitForScreen(const std::string& Display, const std::string& File,
                   const std::function<bool(const TScreenshot&)>& Seen, int32_t Seconds);

// A pixel of a picture as 0xRRGGBB.
uint32_t PictureRgb(TBitmapX& B, int32_t X, int32_t Y);

// Presses a key or a chord ("alt+Return") for 100 ms with xdotool; false when xdotool fails.
bool PressKey(const std::string& Name);
