#include "platform/core/unattended_end.h"
#include <atomic>
#include <cerrno>
#include <cstdio>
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
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, Why.c_str());
    if (void (*Save)() = LastSave.exchange(nullptr); Save && WithLastSave)
        Save();
    std::fflush(nullptr);
    _exit(1);
}
