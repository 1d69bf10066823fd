// This program's rename, flock and fsync: the system's own, behind the hooks of
// system_faults.h.
#include "system_faults.h"
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Finds the next definition of Name after this program's own, which is the system function these
// overrides hide, and casts it to the given pointer type.
template <typename TCall>
TCall Real(const char* Name)
{
    return reinterpret_cast<TCall>(dlsym(RTLD_NEXT, Name));
}

// Reports a hooked failure the way the system calls do: errno is set to Code and -1 is returned.
int Fail(int Code)
{
    errno = Code;
    return -1;
}

}  // namespace

extern "C" int rename(const char* Old, const char* New) noexcept
{
    // The system function is resolved only once, on the first call, through a function-local
    // static.
    static const auto System = Real<int (*)(const char*, const char*)>("rename");
    // A hook that returns nonzero stops the call before the system sees it; a hook that returns 0
    // lets it through.
    if (system_faults::BeforeRename)
        if (const int Code = system_faults::BeforeRename(Old, New))
            return Fail(Code);
    return System(Old, New);
}

extern "C" int flock(int Fd, int Operation) noexcept
{
    static const auto System = Real<int (*)(int, int)>("flock");
    if (system_faults::BeforeFlock)
        if (const int Code = system_faults::BeforeFlock(Fd, Operation))
            return Fail(Code);
    return System(Fd, Operation);
}

extern "C" int fsync(int Fd)
{
    static const auto System = Real<int (*)(int)>("fsync");
    // The fsync hook runs after the real call and only when that call succeeded, so it never
    // changes the result.
    const int Result = System(Fd);
    if (Result == 0 && system_faults::AfterFsync)
        system_faults::AfterFsync(Fd);
    return Result;
}
