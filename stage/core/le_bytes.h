/*
 * Reads and appends little-endian integers: the getters build a value from the raw pointer with no
 * bounds check, and the putters append the low byte first to a vector.
 */
#pragma once
#include <cstdint>
#include <vector>

// Little-endian integers in byte buffers of the stage files.
inline int32_t GetInt32LE(const uint8_t* P)
{
    // Built as unsigned, so the bytes FF FF FF FF come back as -1.
    return int32_t(uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24);
}

inline int16_t GetInt16LE(const uint8_t* P) { return int16_t(uint16_t(P[0] | P[1] << 8)); }

inline void PutInt32LE(std::vector<uint8_t>& Out, int32_t Value)
{
    const uint32_t V = uint32_t(Value);
    for (int Shift = 0; Shift < 32; Shift += 8)
        Out.push_back(uint8_t(V >> Shift));
}

inline void PutInt16LE(std::vector<uint8_t>& Out, int16_t Value)
{
    const uint16_t V = uint16_t(Value);
    Out.push_back(uint8_t(V));
    Out.push_back(uint8_t(V >> 8));
}
