#include "base/file_routines.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens a plain file for reading; -1 for anything else. O_NONBLOCK keeps a FIFO from
// blocking the open; it changes nothing for plain files.
int OpenPlainFile(const std::string& FileName)
{
    int Fd = open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (Fd < 0)
        return -1;
    struct stat St;
    if (fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode)) {
        close(Fd);
        return -1;
    }
    return Fd;
}

} // namespace

int64_t ReadFileAt(const std::string& FileName, void* Buffer, int64_t Count, int64_t Offset)
{
    if (Offset < 0 || Count <= 0)
        return 0;
    int Fd = OpenPlainFile(FileName);
    if (Fd < 0)
        return 0;
    auto* Out = static_cast<uint8_t*>(Buffer);
    int64_t Done = 0;
    while (Done < Count) {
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
    int Fd = OpenPlainFile(FileName);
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
    return !FileName.empty() && stat(FileName.c_str(), &St) == 0 && S_ISREG(St.st_mode);
}
