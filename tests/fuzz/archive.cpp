// Opens arbitrary bytes as an archive and reads every entry it lists.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "base/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const int Fd = memfd_create("fuzz-archive", 0);
    static const std::string Path = "/proc/self/fd/" + std::to_string(Fd);
    if (Fd < 0 || ftruncate(Fd, 0) != 0 || pwrite(Fd, Data, Size, 0) != ssize_t(Size))
        return 0;

    TSAF Saf(Path);
    for (int32_t I = -1; I <= Saf.Count(); ++I) {
        std::string Name, Kind;
        uint32_t Offset = 0, EntrySize = 0;
        if (Saf.GetEntryInfoByIndex(I, Name, Kind, Offset, EntrySize) && Saf.IndexOfEntry(Name) < I)
            __builtin_trap();
        uint32_t Loaded = 0;
        auto Stream = Saf.LoadEntryByIndex(I, Loaded);
        if (Stream && Stream->size() != EntrySize)
            __builtin_trap();
        uint8_t Buf[16];
        Saf.ReadEntryByIndex(I, Buf, sizeof Buf);
    }
    Saf.IndexOfEntry(std::string(reinterpret_cast<const char*>(Data), Size < 24 ? Size : 24));
    return 0;
}
