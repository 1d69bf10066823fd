/*
 * Builds the command lines that start the game for a test play or a replay. It also finds map and
 * replay files whose extension may differ in case from the expected one. GameIsAvailable accepts
 * the game only as a regular file modified after a fixed build time, which OldestGameBuild works
 * out in local time.
 */
#include "editor/test_play.h"
#include <ctime>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>
#include "base/file_routines.h"
#include "platform/core/safe_file.h"
#include "platform/core/spawn.h"

namespace {

// 27 August 2001, 19:41:32 local time: game builds before it do not take a map file.
time_t OldestGameBuild()
{
    // tm_year counts from 1900 and tm_mon from 0; tm_isdst -1 lets mktime work out daylight
    // saving.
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

TProgramCommand TestPlayCommandLine(const std::string& ExeDir, const std::string& MapFile)
{
    return {ExeDir + GameProgramName, {MapFile}};
}

TProgramCommand ReplayCommandLine(const std::string& Program, const std::string& MapFile, const std::string& ReplayFile)
{
    return {Program, {MapFile, ReplayFile}};
}

std::string FileWithExtension(const std::string& Base, const std::string& Ext)
{
    const std::string Exact = Base + Ext;
    if (PlainFileExists(Exact))
        return Exact;
    const std::string Folder = FolderOf(Base);
    // Name is Base without its folder. For Base "m/stage1" and Ext ".DID", a file "stage1.did"
    // matches, but "stage1x.did" fails the size check.
    const std::string Name = Base.substr(Folder.size());
    // Errors go into Error, so an unreadable folder ends the loop at once and the result is empty
    // instead of an exception.
    std::error_code Error;
    for (const auto& Entry : std::filesystem::directory_iterator(Folder, Error)) {
        const std::string Candidate = Entry.path().filename().string();
        if (Candidate.size() == Name.size() + Ext.size() && Candidate.compare(0, Name.size(), Name) == 0 &&
            strcasecmp(Candidate.c_str() + Name.size(), Ext.c_str()) == 0 && Entry.is_regular_file(Error))
            return Folder + Candidate;
    }
    return {};
}

std::string MapOfReplay(const std::string& Base)
{
    const std::string Map = FileWithExtension(Base, ".NBP");
    // Falls back to the exact name, so the caller always gets a path even when no map exists.
    return Map.empty() ? Base + ".NBP" : Map;
}

bool GameIsAvailable(const std::string& Folder)
{
    struct stat St;
    const std::string Game = Folder + GameProgramName;
    return stat(Game.c_str(), &St) == 0 && S_ISREG(St.st_mode) && St.st_mtime > OldestGameBuild();
}

bool StartCommandLine(const TProgramCommand& Line) { return StartProgram(Line.Program, Line.Args); }
