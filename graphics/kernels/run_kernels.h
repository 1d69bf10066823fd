#pragma once
#include <cstdint>
#include <cstring>

// Copies Bytes bytes (at least 16) from From to To, which do not overlap, in moves of 16
// bytes that the compiler makes single vector moves on every processor; the last move ends
// at the run's end, so no byte outside the run is read or written. For the short runs of
// the column copies, where a call to memcpy would cost more than the copy.
inline void CopyRun(uint8_t* To, const uint8_t* From, int32_t Bytes) {
    for (int32_t o = 0; o + 16 < Bytes; o += 16) std::memcpy(To + o, From + o, 16);
    std::memcpy(To + Bytes - 16, From + Bytes - 16, 16);
}
