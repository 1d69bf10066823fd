/*
 * POSIX file helpers. Each call opens the file afresh through OpenPlainFile and closes it before
 * returning. Callers get byte counts, or -1 or 0, instead of error codes.
 */
#include "base/file_routines.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/safe_file.h"

namespace {

// A plain file open for reading, or -1: the callers tell no reason.
int OpenForReading(const std::string& FileName)
{
    std::string Error;
    return OpenPlainFile(FileName, Error);
}

} // namespace

int64_t ReadFileAt(const std::string& FileName, void* Buffer, int64_t Count, int64_t Offset)
{
    // A zero or negative Count returns 0 without opening the file.
    if (Offset < 0 || Count <= 0)
        return 0;
    int Fd = OpenForReading(FileName);
    if (Fd < 0)
        return 0;
    auto* Out = static_cast<uint8_t*>(Buffer);
    int64_t Done = 0;
    while (Done < Count) {
        // pread reads at an absolute offset and may return fewer bytes, so the loop goes on. EINTR
        // is retried; end of file or an error stops with the bytes read so far. Asking for 100
        // bytes at offset 950 of a 1000-byte file gives 50.
        ssize_t N = pread(Fd, Out + Done, static_cast<size_t>(Count - Done), Offset + Done);
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            break;
        Done += N;
    }
    close(Fd);
    return Done;
}

int64_t FileSizeOf(const std::string& FileName)
{
    int Fd = OpenForReading(FileName);
    if (Fd < 0)
        return -1;
    struct stat St;
    int64_t Size = fstat(Fd, &St) == 0 ? static_cast<int64_t>(St.st_size) : -1;
    close(Fd);
    return Size;
}

bool PlainFileExists(const std::string& FileName)
{
    struct stat St;
    // stat follows symbolic links, so a link to a plain file counts. An empty name is refused
    // before stat.
    return !FileName.empty() && stat(FileName.c_str(), &St) == 0 && S_ISREG(St.st_mode);
}
