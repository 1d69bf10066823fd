// Loaded into a program under test with LD_PRELOAD: its flock calls fail as on a file
// system that cannot lock them. MIRVO_FLOCK_FAULT names the error (EBADF, as NFS gives
// for a folder, or ENOLCK, as it gives without a lock manager); MIRVO_FLOCK_FAULT_ON=all
// fails them on every file, else only on folders.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/file.h>
#include <sys/stat.h>

extern "C" int flock(int Fd, int Operation) noexcept {
    static const auto System = reinterpret_cast<int (*)(int, int)>(dlsym(RTLD_NEXT, "flock"));
    const char* Fault = std::getenv("MIRVO_FLOCK_FAULT");
    const char* On = std::getenv("MIRVO_FLOCK_FAULT_ON");
    struct stat St;
    const bool Fails = Fault && ((On && std::strcmp(On, "all") == 0) || (fstat(Fd, &St) == 0 && S_ISDIR(St.st_mode)));
    if (!Fails) return System(Fd, Operation);
    errno = std::strcmp(Fault, "EBADF") == 0 ? EBADF : ENOLCK;
    return -1;
}
