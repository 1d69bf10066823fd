/*
 * Read, seek, close and tell callbacks that let the decoder use a TOggMemoryStream as a file,
 * passed in as Source.
 */
#include "sound/ogg_stream.h"

#include <cstring>

size_t VorbisRead(void* Ptr, size_t Size, size_t Count, void* Source)
{
    auto* S = static_cast<TOggMemoryStream*>(Source);
    if (Size == 0 || Count == 0 || S->Position >= S->Data.size())
        return 0;
    // Remaining bytes when fewer than Size*Count are left: 10 left, Size 4, Count 3 gives 10/4 = 2
    // < 3, so 10 bytes. The return is a byte count.
    size_t Want = Count > (S->Data.size() - S->Position) / Size ? S->Data.size() - S->Position : Size * Count;
    std::memcpy(Ptr, S->Data.data() + S->Position, Want);
    S->Position += Want;
    return Want;
}

// Moves by the low 32 bits of Offset; a position before the start is refused (-1).
int VorbisSeek(void* Source, int64_t Offset, int Whence)
{
    auto* S = static_cast<TOggMemoryStream*>(Source);
    int64_t Base = Whence == 0 ? 0 : Whence == 1 ? int64_t(S->Position) : int64_t(S->Data.size());
    if (Whence < 0 || Whence > 2)
        return -1;
    // The low 32 bits are sign-extended: 0xFFFFFFFF moves back by 1.
    int64_t To = Base + int32_t(uint32_t(uint64_t(Offset)));
    if (To < 0)
        return -1;
    // Position may pass the end; reads there return 0.
    S->Position = size_t(To);
    return int(To > INT32_MAX ? INT32_MAX : To);
}

int VorbisClose(void* Source)
{
    delete static_cast<TOggMemoryStream*>(Source);
    return 0;
}

long VorbisTell(void* Source) { return long(static_cast<TOggMemoryStream*>(Source)->Position); }
