#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A whole music file in memory with a read position: the decoder's data source.
struct TOggMemoryStream {
    std::vector<uint8_t> Data;
    size_t Position = 0;
};

// Callbacks of the decoder on a TOggMemoryStream (the close callback deletes it).
size_t VorbisRead(void* Ptr, size_t Size, size_t Count, void* Source);
int VorbisSeek(void* Source, int64_t Offset, int Whence);
int VorbisClose(void* Source);
long VorbisTell(void* Source);
