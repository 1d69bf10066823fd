#pragma once
#include <string>
#include <vector>

// A program and its arguments, started without a shell in between.
struct TProgramCommand {
    std::string Program;
    std::vector<std::string> Args;
};

// The game and the trace program in the editor's folder, and the trace's picture folder.
inline constexpr const char* GameProgramName = "mirvo";
inline constexpr const char* TraceProgramName = "mirvotrace";
inline constexpr const char* TraceFolderName = "TraceBMP22";

// The game with one map: a test play that records a replay beside the map.
TProgramCommand TestPlayCommandLine(const std::string& ExeDir, const std::string& MapFile);
// Program (the game or the trace program) with a map and its replay file.
TProgramCommand ReplayCommandLine(const std::string& Program, const std::string& MapFile, const std::string& ReplayFile);
// Base + Ext when that file exists, else a file whose name differs from it only in
// the case of the extension ("a.did" for ".DID"); empty when there is none.
std::string FileWithExtension(const std::string& Base, const std::string& Ext);
// The map a replay file Base + ".DID" belongs to: Base + ".NBP", or a map of that
// name whose extension differs only in case; Base + ".NBP" when there is none.
std::string MapOfReplay(const std::string& Base);
// Whether the game program is in Folder and newer than the oldest build that plays map files.
bool GameIsAvailable(const std::string& Folder);
// Starts the program of a command line; false when it could not be started.
bool StartCommandLine(const TProgramCommand& Line);
