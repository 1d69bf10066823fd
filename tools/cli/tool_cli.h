#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A tool's command line: its name, its usage after the name, how many arguments it
// takes (options included) and the options it knows.
struct TToolUsage {
    const char* Name;
    const char* Usage;
    int MinArgs;
    int MaxArgs;
    std::vector<std::string_view> Options = {};
};

// Prints "usage: NAME USAGE" to stderr; returns 2, the status of a wrong command line.
int ShowUsage(const TToolUsage& Tool);

// Runs Body on the arguments after the program name. "--help", an option the tool
// does not know, or a count of arguments outside the usage shows the usage (status 2)
// before Body runs, so nothing is written; an exception out of Body is printed as
// "NAME: what" and gives FailStatus.
int RunTool(const TToolUsage& Tool, int argc, char** argv,
            const std::function<int(const std::vector<std::string>& Args)>& Body, int FailStatus = 1);

// The whole of a plain file; throws naming the file and the system's reason.
std::string ReadToolFile(const std::string& Path);

// Replaces a file with Bytes, never leaving it half-written; throws naming the file
// and the system's reason.
void WriteToolFile(const std::string& Path, std::span<const uint8_t> Bytes);
void WriteToolFile(const std::string& Path, std::string_view Text);

// Creates Folder and its parents where missing; throws naming it and the system's reason.
void MakeToolFolder(const std::string& Folder);
