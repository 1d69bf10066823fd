/*
 * Shared command-line plumbing for the tools. RunTool checks the arguments against a TToolUsage
 * before it calls the tool's Body, and turns any std::exception out of Body into one "NAME: what"
 * line and FailStatus. The file and folder helpers report failure by throwing std::runtime_error,
 * so a Body that uses them needs no error handling of its own.
 */
#include "tools/cli/tool_cli.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "platform/core/safe_file.h"

namespace {

// Larger than any source or picture a tool reads.
constexpr int64_t MaxToolInput = int64_t(1) << 30;

// A lone "-" is not an option, so it counts as a plain argument.
bool IsOption(const std::string& Arg) { return Arg.size() > 1 && Arg[0] == '-'; }

} // namespace

int ShowUsage(const TToolUsage& Tool)
{
    std::fprintf(stderr, "usage: %s %s\n", Tool.Name, Tool.Usage);
    return 2;
}

int RunTool(const TToolUsage& Tool, int argc, char** argv,
            const std::function<int(const std::vector<std::string>& Args)>& Body, int FailStatus)
{
    // std::min(argc, 1) skips the program name and gives an empty list when argc is 0.
    const std::vector<std::string> Args(argv + std::min(argc, 1), argv + argc);
    const int Count = int(Args.size());
    // Any option not listed in Tool.Options forces the usage, including "--help" when it is not
    // listed.
    const bool Unknown = std::any_of(Args.begin(), Args.end(), [&](const std::string& A) {
        return IsOption(A) && std::find(Tool.Options.begin(), Tool.Options.end(), A) == Tool.Options.end();
    });
    // Options are counted with the plain arguments against MinArgs and MaxArgs.
    if (Unknown || Count < Tool.MinArgs || Count > Tool.MaxArgs)
        return ShowUsage(Tool);
    try {
        return Body(Args);
    } catch (const std::exception& E) {
        std::fprintf(stderr, "%s: %s\n", Tool.Name, E.what());
        return FailStatus;
    }
}

std::string ReadToolFile(const std::string& Path)
{
    std::vector<uint8_t> Bytes;
    std::string Error;
    // Reads at most MaxToolInput bytes, so an oversized input fails here rather than filling
    // memory.
    if (!ReadWholeFile(Path, MaxToolInput, Bytes, Error))
        throw std::runtime_error("cannot read " + Error);
    return {Bytes.begin(), Bytes.end()};
}

void WriteToolFile(const std::string& Path, std::span<const uint8_t> Bytes)
{
    if (const TSaveResult Saved = ReplaceFileContents(Path, Bytes); !Saved)
        throw std::runtime_error("cannot write " + Saved.Told());
}

void WriteToolFile(const std::string& Path, std::string_view Text)
{
    WriteToolFile(Path, {reinterpret_cast<const uint8_t*>(Text.data()), Text.size()});
}

void MakeToolFolder(const std::string& Folder)
{
    // An empty folder name means the current directory, so there is nothing to make.
    if (Folder.empty())
        return;
    std::error_code Error;
    std::filesystem::create_directories(Folder, Error);
    if (Error)
        throw std::runtime_error("cannot make the folder " + ShownPath(Folder) + ": " + Error.message());
    // Checked even when no error came back, so a plain file already at that path is refused.
    if (!std::filesystem::is_directory(Folder))
        throw std::runtime_error("cannot make the folder " + ShownPath(Folder) + ": a file of that name is there");
}
