/*
 * Turns the program's arguments after its name into a TCommandLine, choosing the play from how
 * many there are and whether the second names an existing file.
 */
#include "game/command_line.h"
#include "base/file_routines.h"

TCommandLine GameCommandLine;

TCommandLine ParseCommandLine(int Argc, const char* const* Argv) {
    TCommandLine C;
    for (int N = 1; N < Argc; ++N) C.Params.emplace_back(Argv[N]);
    if (C.Params.size() == 1)
        C.Play = cpTestPlay;
    else if (C.Params.size() == 2 && PlainFileExists(C.Params[1]))
        C.Play = cpReplay;
    return C;
}
