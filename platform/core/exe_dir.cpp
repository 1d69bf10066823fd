/*
 * Finds the running program's folder through the /proc/self/exe link, falling back to "./" when
 * the link cannot be read or the path has no slash.
 */
#include "platform/core/exe_dir.h"
#include <filesystem>
#include <system_error>

std::string FolderWithSlash(const std::string& Path) {
    const size_t Slash = Path.find_last_of('/');
    if (Slash == std::string::npos) return "./";
    return Path.substr(0, Slash + 1);
}

std::string ExecutableDir() {
    std::error_code Error;
    const std::filesystem::path Exe = std::filesystem::read_symlink("/proc/self/exe", Error);
    if (Error) return "./";
    return FolderWithSlash(Exe.string());
}
