// Reads arbitrary bytes as a replay file.
#include <cstdint>
#include "stage/core/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const TReplay R = DecodeReplay({Data, Size});
    // Moves can never outnumber the input bytes.
    if (R.Moves.size() > Size)
        __builtin_trap();
    for (uint8_t Move : R.Moves)
        if (Move > dirPause)
            __builtin_trap();
    // A decoded trailer must fit in the bytes after the moves and carry the end mark -1.
    if (R.HasTrailer && (Size - R.Moves.size() < size_t(DidTrailerSize) || R.Trailer.EndMark != -1))
        __builtin_trap();
    return 0;
}
