#include "editor/test_play.h"
#include <ctime>
#include <sys/stat.h>
#include "platform/core/spawn.h"

namespace {

// 27 August 2001, 19:41:32 local time: game builds before it do not take a map file.
time_t OldestGameBuild()
{
    std::tm T{};
    T.tm_year = 2001 - 1900;
    T.tm_mon = 7;
    T.tm_mday = 27;
    T.tm_hour = 19;
    T.tm_min = 41;
    T.tm_sec = 32;
    T.tm_isdst = -1;
    return std::mktime(&T);
}

}  // namespace

TCommandLine TestPlayCommandLine(const std::string& ExeDir, const std::string& MapFile)
{
    return {ExeDir + GameProgramName, {MapFile}};
}

TCommandLine ReplayCommandLine(const std::string& Program, const std::string& MapFile, const std::string& ReplayFile)
{
    return {Program, {MapFile, ReplayFile}};
}

bool GameIsAvailable(const std::string& Folder)
{
    struct stat St;
    const std::string Game = Folder + GameProgramName;
    return stat(Game.c_str(), &St) == 0 && S_ISREG(St.st_mode) && St.st_mtime > OldestGameBuild();
}

bool StartCommandLine(const TCommandLine& Line) { return StartProgram(Line.Program, Line.Args); }
