#pragma once
#include <cstdio>
#include <initializer_list>
#include <string>
#include <sys/wait.h>

// What a program said on stdout (and stderr, where the command sends it there) and its
// exit status (-1 when it did not exit by itself).
struct TProgramRun {
    int Status = -1;
    std::string Output;
};

// Runs Command through the shell and reads what it prints; add "2>&1" for its errors too.
inline TProgramRun RunCommand(const std::string& Command)
{
    TProgramRun R;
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

// Runs Program with the arguments, each in single quotes, its errors with its output.
inline TProgramRun RunProgram(const std::string& Program, std::initializer_list<std::string> Args)
{
    std::string Command = Program;
    for (const std::string& A : Args)
        Command += " '" + A + "'";
    return RunCommand(Command + " 2>&1");
}
