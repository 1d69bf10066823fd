// mirvotrace: a replay traced picture by picture, without a window.
#include <cstdio>
#include <exception>

#include "game/trace/trace.h"

int main(int Argc, char** Argv) {
    try {
        return RunTrace(Argc, Argv);
    } catch (const std::exception& E) {
        std::fprintf(stderr, "mirvotrace: %s\n", E.what());
        return 1;
    }
}
