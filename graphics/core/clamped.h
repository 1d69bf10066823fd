#pragma once
#include <climits>
#include <cstdint>

// Coordinates are worked out in 64 bits and kept within 32: one pushed past the limits
// lies off every picture either way, so clipping gives the same pixels.
inline int32_t Clamp32(int64_t V) { return V < INT32_MIN ? INT32_MIN : V > INT32_MAX ? INT32_MAX : int32_t(V); }
inline int32_t Shifted(int32_t P, int64_t D) { return Clamp32(int64_t(P) + D); }
