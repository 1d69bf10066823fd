#include "platform/core/shared_library.h"
#include <dlfcn.h>
#include <unistd.h>
#include "platform/core/safe_file.h"

TSharedLibrary::~TSharedLibrary() { Unload(); }

bool TSharedLibrary::Load(const std::string& Path) {
    Unload();
    // dlopen would wait on a FIFO for ever: a file named by its path is looked at first.
    if (Path.find('/') != std::string::npos) {
        const int Fd = OpenPlainFile(Path, LastError);
        if (Fd < 0) return false;
        close(Fd);
    }
    Handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!Handle) {
        const char* E = dlerror();
        LastError = E ? E : Path + ": cannot be loaded";
        return false;
    }
    LastError.clear();
    return true;
}

void TSharedLibrary::Unload() {
    if (Handle) dlclose(Handle);
    Handle = nullptr;
}

void* TSharedLibrary::Symbol(const char* Name) const { return Handle ? dlsym(Handle, Name) : nullptr; }
