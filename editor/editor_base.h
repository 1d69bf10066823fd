#pragma once
#include <string>

// The editor's start-up of the base library: FlagBoard and ExeDir. The editor
// shows no cursors of its own, switches no display mode and plays no sound.
void EditorBaseStartUp();
void EditorBaseShutDown();

// Path with a trailing "/".
std::string AddBackslash(const std::string& Path);
// Whether Path names an existing folder.
bool FolderExists(const std::string& Path);
// FileName with its extension (from the last "." of the name part) replaced by Ext.
std::string ChangeFileExt(const std::string& FileName, const std::string& Ext);
// The name part of a path.
std::string ExtractFileName(const std::string& FileName);
