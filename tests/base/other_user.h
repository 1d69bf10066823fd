#pragma once
#include <functional>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs Work and gives back the text it returns. Root reads every file whatever its
// mode, so as root Work runs in a child that has become user 65534 (nobody); it
// reports through its text, as checks made in the child do not reach the test.
inline std::string AsOtherUser(const std::function<std::string()>& Work)
{
    if (geteuid() != 0)
        return Work();
    int Pipe[2];
    if (pipe(Pipe) != 0)
        return "no pipe";
    const pid_t Child = fork();
    if (Child == 0) {
        close(Pipe[0]);
        const bool Dropped = setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
        const std::string Text = Dropped ? Work() : "no other user";
        (void)!write(Pipe[1], Text.data(), Text.size());
        _exit(0);
    }
    close(Pipe[1]);
    std::string Text = Child < 0 ? "no child" : "";
    char Buffer[512];
    for (ssize_t N; Child > 0 && (N = read(Pipe[0], Buffer, sizeof Buffer)) > 0;)
        Text.append(Buffer, size_t(N));
    close(Pipe[0]);
    if (Child > 0)
        waitpid(Child, nullptr, 0);
    return Text;
}
