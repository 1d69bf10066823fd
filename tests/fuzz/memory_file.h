#pragma once
#include <fcntl.h>
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <string>

// One file in shared memory (/dev/shm) that each input is written into, for readers
// that take a file name; it is unlinked when the fuzzer ends.
class TMemoryFile {
public:
    explicit TMemoryFile(const char* Name)
        : Path("/dev/shm/" + std::string(Name) + "-" + std::to_string(getpid())),
          Fd(open(Path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600))
    {
    }
    ~TMemoryFile()
    {
        close(Fd);
        unlink(Path.c_str());
    }
    // False when the file could not take the bytes.
    bool Hold(const uint8_t* Data, size_t Size) const
    {
        return Fd >= 0 && ftruncate(Fd, 0) == 0 && pwrite(Fd, Data, Size, 0) == ssize_t(Size);
    }
    const std::string Path;
    const int Fd;
};
