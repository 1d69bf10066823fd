#include "platform/core/safe_file.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Reason(const std::string& FileName) { return FileName + ": " + std::strerror(errno); }

}  // namespace

bool WriteAt(int Fd, std::span<const uint8_t> Bytes, int64_t Offset)
{
    size_t Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t N = pwrite(Fd, Bytes.data() + Done, Bytes.size() - Done, off_t(Offset + int64_t(Done)));
        if (N < 0 && errno == EINTR)
            continue;
        if (N < 0)
            return false;
        if (N == 0) {
            errno = EIO;
            return false;
        }
        Done += size_t(N);
    }
    return true;
}

std::string FolderOf(const std::string& FileName)
{
    const size_t Slash = FileName.find_last_of('/');
    return Slash == std::string::npos ? std::string("./") : FileName.substr(0, Slash + 1);
}

int CreateUniqueFile(const std::string& Folder, const std::string& Prefix, std::string& Name, std::string& Error)
{
    std::random_device Seed;
    std::mt19937 Random(Seed());
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        char Unique[16];
        std::snprintf(Unique, sizeof Unique, "%04X", unsigned(Random() & 0xFFFF));
        const std::string Candidate = Folder + Prefix + Unique + ".TMP";
        const int Fd = open(Candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (Fd >= 0) {
            Name = Candidate;
            return Fd;
        }
        if (errno != EEXIST) {
            Error = Reason(Candidate);
            return -1;
        }
    }
    Error = Folder + Prefix + "*.TMP: no free name";
    return -1;
}

bool ReplaceFileContents(const std::string& FileName, std::span<const uint8_t> Bytes, std::string& Error)
{
    std::string TempName;
    const int Fd = CreateUniqueFile(FolderOf(FileName), "~", TempName, Error);
    if (Fd < 0)
        return false;
    bool Written = WriteAt(Fd, Bytes, 0) && fsync(Fd) == 0;
    if (!Written)
        Error = Reason(TempName);
    if (close(Fd) != 0 && Written) {
        Written = false;
        Error = Reason(TempName);
    }
    if (!Written) {
        unlink(TempName.c_str());
        return false;
    }
    if (rename(TempName.c_str(), FileName.c_str()) != 0) {
        Error = Reason(FileName);
        unlink(TempName.c_str());
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& FileName, int64_t MaxSize, std::vector<uint8_t>& Bytes, std::string& Error)
{
    const int Fd = open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (Fd < 0) {
        Error = Reason(FileName);
        return false;
    }
    struct stat St;
    if (fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode)) {
        Error = FileName + ": not a plain file";
        close(Fd);
        return false;
    }
    if (St.st_size > MaxSize) {
        Error = FileName + ": too large";
        close(Fd);
        return false;
    }
    std::vector<uint8_t> Data(size_t(St.st_size));
    size_t Done = 0;
    while (Done < Data.size()) {
        const ssize_t N = read(Fd, Data.data() + Done, Data.size() - Done);
        if (N < 0 && errno == EINTR)
            continue;
        if (N < 0) {
            Error = Reason(FileName);
            close(Fd);
            return false;
        }
        if (N == 0)
            break;
        Done += size_t(N);
    }
    close(Fd);
    Data.resize(Done);
    Bytes = std::move(Data);
    return true;
}
