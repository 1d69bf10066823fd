#include "platform/core/shared_library.h"
#include <dlfcn.h>

TSharedLibrary::~TSharedLibrary() { Unload(); }

bool TSharedLibrary::Load(const std::string& Path) {
    Unload();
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
