/*
 * Holds the one backend pointer that SetPlatform sets; Platform() writes to stderr and aborts when
 * none was set.
 */
#include "platform/core/platform.h"
#include <cstdio>
#include <cstdlib>

namespace {
TPlatform* Current = nullptr;
}

void SetPlatform(TPlatform* Backend) { Current = Backend; }

bool HasPlatform() { return Current != nullptr; }

TPlatform& Platform() {
    if (!Current) {
        std::fputs("no platform backend was set\n", stderr);
        std::abort();
    }
    return *Current;
}
