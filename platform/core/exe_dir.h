#pragma once
#include <string>

// The folder of the running program file (/proc/self/exe), always ending in "/".
std::string ExecutableDir();
// The folder part of a file path with a trailing "/"; "/" for a file in the root.
std::string FolderWithSlash(const std::string& Path);
