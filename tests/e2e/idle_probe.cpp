// Waits on a real window for a number of seconds, so that its CPU use can be
// measured: "idle" runs the idle loop with a 110 ms window timer, "wait" a delay
// that pumps messages, "input" a delay that also watches for input.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include "base/flags.h"
#include "base/startup.h"
#include "base/timers.h"
#include "base/waits.h"
#include "platform/core/application.h"
#include "platform/core/window.h"
#include "platform/core/window_timer.h"
#include "platform/sdl/sdl_platform.h"

int main(int Argc, char** Argv) {
    if (Argc != 3) {
        std::fputs("usage: idle_probe idle|wait|input SECONDS\n", stderr);
        return 2;
    }
    const int32_t Ms = std::atoi(Argv[2]) * 1000;
    try {
        TSdlPlatform Sdl;
        SetPlatform(&Sdl);
        BaseStartUp();
        auto Window = Sdl.CreateWindow("idle probe", 640, 480);
        if (std::strcmp(Argv[1], "idle") == 0) {
            TWindowTimer Anim(110);
            Anim.OnTimer = [&] {
                if (TickNow() >= Ms) Application().Terminate();
            };
            Anim.SetEnabled(true);
            Application().OnIdle = [](bool& Done) { Done = true; };
            Application().Run();
        } else if (std::strcmp(Argv[1], "wait") == 0) {
            Delay(Ms, true);
        } else {
            DelayOrInput(Ms);
        }
        Window.reset();
        BaseShutDown();
        SetPlatform(nullptr);
    } catch (const std::exception& E) {
        std::fprintf(stderr, "idle_probe: %s\n", E.what());
        return 1;
    }
    return 0;
}
