// Waits on a real window for a number of seconds and reports the CPU time the
// waiting took: "idle" runs the idle loop with a 110 ms window timer, "wait" a
// delay that pumps messages, "input" a delay that also watches for input. With a
// limit in percent of one core, ends with status 3 when the wait used more.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <sys/resource.h>
#include "base/flags.h"
#include "base/startup.h"
#include "base/timers.h"
#include "base/waits.h"
#include "platform/core/application.h"
#include "platform/core/window.h"
#include "platform/core/window_timer.h"
#include "platform/sdl/sdl_platform.h"

namespace {
double CpuSeconds() {
    rusage U{};
    getrusage(RUSAGE_SELF, &U);
    return double(U.ru_utime.tv_sec + U.ru_stime.tv_sec) + double(U.ru_utime.tv_usec + U.ru_stime.tv_usec) / 1e6;
}
}

int main(int Argc, char** Argv) {
    if (Argc != 3 && Argc != 4) {
        std::fputs("usage: idle_probe idle|wait|input SECONDS [LIMIT-PERCENT]\n", stderr);
        return 2;
    }
    const int32_t Seconds = std::atoi(Argv[2]);
    const double Limit = Argc == 4 ? std::atof(Argv[3]) : 100;
    double Percent = 0;
    try {
        TSdlPlatform Sdl;
        SetPlatform(&Sdl);
        BaseStartUp();
        auto Window = Sdl.CreateWindow("idle probe", 640, 480);
        Application().ProcessMessages();
        const int32_t Ms = TickNow() + Seconds * 1000;
        const double Before = CpuSeconds();
        if (std::strcmp(Argv[1], "idle") == 0) {
            TWindowTimer Anim(110);
            Anim.OnTimer = [&] {
                if (TickNow() >= Ms) Application().Terminate();
            };
            Anim.SetEnabled(true);
            Application().OnIdle = [](bool& Done) { Done = true; };
            Application().Run();
        } else if (std::strcmp(Argv[1], "wait") == 0) {
            Delay(Seconds * 1000, true);
        } else {
            DelayOrInput(Seconds * 1000);
        }
        Percent = (CpuSeconds() - Before) / Seconds * 100;
        std::printf("%s: %.2f %% of one core while waiting %d s\n", Argv[1], Percent, Seconds);
        Window.reset();
        BaseShutDown();
        SetPlatform(nullptr);
    } catch (const std::exception& E) {
        std::fprintf(stderr, "idle_probe: %s\n", E.what());
        return 1;
    }
    return Percent > Limit ? 3 : 0;
}
