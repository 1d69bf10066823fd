#pragma once
#include <cstdio>
#include <string>
#include <sys/wait.h>

// What a program run through the shell printed and how it ended.
struct TToolRun {
    int Status;  // the exit status; -1 when it did not exit
    std::string Output;
};

// Runs Command through the shell and reads what it prints; add "2>&1" for its errors too.
inline TToolRun RunCommand(const std::string& Command)
{
    TToolRun R{-1, ""};
    FILE* Pipe = popen(Command.c_str(), "r");
    if (!Pipe)
        return R;
    char Buffer[256];
    while (std::fgets(Buffer, sizeof Buffer, Pipe))
        R.Output += Buffer;
    const int Raw = pclose(Pipe);
    R.Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
    return R;
}
