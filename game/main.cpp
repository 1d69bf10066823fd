// mirvo: the game on SDL.
#include <cstdio>
#include <exception>

#include "game/program.h"
#include "platform/core/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/x11_mode_guard.h"

int main(int Argc, char** Argv) {
    // A run as the X11 mode guard does only that and never creates the platform.
    if (IsX11ModeGuardCall(Argc, Argv)) return RunX11ModeGuard(Argc, Argv);
    try {
        TSdlPlatform Sdl;
        // The platform is set before the game runs and cleared before Sdl goes out of scope.
        SetPlatform(&Sdl);
        const int Status = RunGame(Argc, Argv);
        SetPlatform(nullptr);
        return Status;
    } catch (const std::exception& E) {
        // A standard exception ends the program with its message and status 1.
        std::fprintf(stderr, "mirvo: %s\n", E.what());
        return 1;
    }
}
