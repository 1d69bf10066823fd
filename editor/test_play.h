#pragma once
#include <string>
#include <vector>

// A program and its arguments, started without a shell in between.
struct TCommandLine {
    std::string Program;
    std::vector<std::string> Args;
};

// The game and the trace program in the editor's folder, and the trace's picture folder.
inline constexpr const char* GameProgramName = "mirvo";
inline constexpr const char* TraceProgramName = "mirvotrace";
inline constexpr const char* TraceFolderName = "TraceBMP22";

// The game with one map: a test play that records a replay beside the map.
TCommandLine TestPlayCommandLine(const std::string& ExeDir, const std::string& MapFile);
// Program (the game or the trace program) with a map and its replay file.
TCommandLine ReplayCommandLine(const std::string& Program, const std::string& MapFile, const std::string& ReplayFile);
// Whether the game program is in Folder and newer than the oldest build that plays map files.
bool GameIsAvailable(const std::string& Folder);
// Starts the program of a command line; false when it could not be started.
bool StartCommandLine(const TCommandLine& Line);
