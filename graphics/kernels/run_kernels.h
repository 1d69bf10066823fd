#pragma once
#include <cstdint>
#include <cstring>

// Copies Bytes bytes (at least 3) from From to To, which do not overlap, in moves of 16, 8
// or 4 bytes that the compiler makes single vector or integer moves on every processor;
// the last move of each size ends at the run's end, so no byte outside the run is read or
// written. For the short runs of the column copies, where a call to memcpy would cost more
// than the copy.
inline void CopyRun(uint8_t* To, const uint8_t* From, int32_t Bytes) {
    if (Bytes >= 16) {
        for (int32_t o = 0; o + 16 < Bytes; o += 16) std::memcpy(To + o, From + o, 16);
        std::memcpy(To + Bytes - 16, From + Bytes - 16, 16);
    } else if (Bytes >= 8) {
        std::memcpy(To, From, 8);
        std::memcpy(To + Bytes - 8, From + Bytes - 8, 8);
    } else if (Bytes >= 4) {
        std::memcpy(To, From, 4);
        std::memcpy(To + Bytes - 4, From + Bytes - 4, 4);
    } else {
        for (int32_t i = 0; i < Bytes; ++i) To[i] = From[i];
    }
}
