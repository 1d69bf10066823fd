#pragma once
#include <string>
#include <vector>

// What the command line asks for. One parameter: a test play of that stage map,
// recorded. Two, of which the second names an existing plain file: a replay of the
// map with that replay file. Anything else plays the game as without parameters.
enum TCommandPlay { cpNone, cpTestPlay, cpReplay };

struct TCommandLine {
    std::vector<std::string> Params;  // the program's arguments, used only as file paths
    TCommandPlay Play = cpNone;
};

TCommandLine ParseCommandLine(int Argc, const char* const* Argv);

// The game's command line, set once at program start.
extern TCommandLine GameCommandLine;
