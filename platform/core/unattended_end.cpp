/*
 * Process-wide atomic flag and last-save hook, read and written without locks so that EndAtOnce
 * may run from any thread.
 */
#include "platform/core/unattended_end.h"
#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace {

std::atomic<bool> Unattended{false};
std::atomic<void (*)()> LastSave{nullptr};

}  // namespace

void BeginUnattendedEnd() { Unattended = true; }

bool EndingUnattended() { return Unattended; }

void SetLastSave(void (*Save)()) { LastSave = Save; }

void EndAtOnce(const std::string& Why, bool WithLastSave)
{
    BeginUnattendedEnd();
    // Written past stdio, whose lock a stuck thread may hold.
    const std::string Line = std::string(program_invocation_short_name) + ": " + Why + "\n";
    [[maybe_unused]] const ssize_t Written = write(STDERR_FILENO, Line.data(), Line.size());
    // exchange empties the hook before the test, so at most one caller ever runs the save, and the
    // hook is gone even when WithLastSave is false.
    if (void (*Save)() = LastSave.exchange(nullptr); Save && WithLastSave)
        Save();
    _exit(1);
}
