/*
 * Checks that ParseCommandLine picks a play kind from the number of parameters and from whether
 * the second parameter names an existing regular file. It also checks that the parameters are kept
 * exactly as given. A real replay file is created in the working directory for the run and removed
 * at the end.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/command_line.h"

namespace {

TCommandLine Parse(std::vector<std::string> Args) {
    // Prepends the program name as argv[0]. The c_str pointers stay valid because Args outlives
    // the call.
    Args.insert(Args.begin(), "mirvo");
    std::vector<const char*> Argv;
    for (const std::string& A : Args) Argv.push_back(A.c_str());
    return ParseCommandLine(int(Argv.size()), Argv.data());
}

TEST(CommandLine, TheNumberOfParametersAndTheReplayFileDecide) {
    // The process id keeps concurrent test processes from sharing one file.
    const std::string Replay = "cmdline-" + std::to_string(getpid()) + ".DID";
    std::ofstream(Replay) << "x";
    struct {
        std::vector<std::string> Args;
        TCommandPlay Play;
    } Cases[] = {
        {{}, cpNone},
        {{"MAP.NBP"}, cpTestPlay},
        {{"a map with spaces; rm -rf x.NBP"}, cpTestPlay},
        {{"MAP.NBP", Replay}, cpReplay},
        {{"MAP.NBP", "missing.DID"}, cpNone},
        {{"MAP.NBP", "."}, cpNone},  // a folder is not a replay file
        {{"MAP.NBP", Replay, "third"}, cpNone},
    };
    for (const auto& C : Cases) {
        const TCommandLine L = Parse(C.Args);
        EXPECT_EQ(L.Play, C.Play) << (C.Args.empty() ? "" : C.Args[0]) << " / " << C.Args.size();
        EXPECT_EQ(L.Params, C.Args);
    }
    std::remove(Replay.c_str());
}

} // namespace
