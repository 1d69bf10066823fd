// mirvo_gameres OUT.cpp: writes the game program's resource table.
#include <cstdio>
#include <exception>
#include <fstream>

#include "tools/gameres/program_resources.h"

int main(int Argc, char** Argv) {
    if (Argc != 2) {
        std::fputs("usage: mirvo_gameres OUT.cpp\n", stderr);
        return 2;
    }
    try {
        const std::string Source = ResourceTableSource(ProgramResources());
        const std::string Temp = std::string(Argv[1]) + ".tmp";
        {
            std::ofstream Out(Temp, std::ios::binary | std::ios::trunc);
            Out << Source;
            if (!Out.good()) throw std::runtime_error("cannot write " + Temp);
        }
        if (std::rename(Temp.c_str(), Argv[1]) != 0) throw std::runtime_error(std::string("cannot write ") + Argv[1]);
    } catch (const std::exception& E) {
        std::fprintf(stderr, "mirvo_gameres: %s\n", E.what());
        return 1;
    }
    return 0;
}
