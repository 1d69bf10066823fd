/*
 * Sets up and tears down the editor's part of the base library state: FlagBoard, created only when
 * absent, and ExeDir. Small path helpers treat '/' as the only separator.
 */
#include "editor/editor_base.h"
#include <sys/stat.h>
#include "base/flags.h"
#include "base/startup.h"
#include "platform/core/exe_dir.h"

void EditorBaseStartUp()
{
    // A second start-up keeps the board that already exists.
    if (!FlagBoard)
        FlagBoard = new TFlag(FlagBoardSize);
    ExeDir = ExecutableDir();
}

void EditorBaseShutDown()
{
    delete FlagBoard;
    // Resetting the pointer to null lets a later EditorBaseStartUp create a new board.
    FlagBoard = nullptr;
    ExeDir.clear();
}

std::string AddBackslash(const std::string& Path)
{
    // An empty path gives "/".
    return !Path.empty() && Path.back() == '/' ? Path : Path + "/";
}

bool FolderExists(const std::string& Path)
{
    struct stat St;
    // An empty path answers false without calling stat.
    return !Path.empty() && stat(Path.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

std::string ExtractFileName(const std::string& FileName)
{
    const size_t Slash = FileName.find_last_of('/');
    return Slash == std::string::npos ? FileName : FileName.substr(Slash + 1);
}

std::string ChangeFileExt(const std::string& FileName, const std::string& Ext)
{
    const size_t Slash = FileName.find_last_of('/');
    const size_t Dot = FileName.find_last_of('.');
    // A dot in a folder name does not count: "/a.b/c" with ".txt" gives "/a.b/c.txt", while
    // "/x/map.nbp" with ".bmp" gives "/x/map.bmp".
    if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash))
        return FileName + Ext;
    return FileName.substr(0, Dot) + Ext;
}
