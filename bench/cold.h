#pragma once
// "Cold" runs: before each timed operation (and each frame of an effect) a sweep reads a
// buffer more than twice the size of the last-level cache, a byte per cache line, so that
// the operation finds none of its pictures in any cache. Every figure comes with its ratio
// to a plain memcpy of the 640 x 480 frame between the same two pictures, timed the same
// way in the same run. Figures are medians.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "graphics/core/bitmap.h"

// The largest cache the first processor sees, in bytes; 64 MiB where none is told.
inline size_t LastLevelCacheBytes() {
    size_t largest = 0;
    for (int i = 0;; ++i) {
        std::ifstream in("/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(i) + "/size");
        std::string size;
        if (!(in >> size)) break;
        const size_t unit = size.back() == 'K' ? 1024 : size.back() == 'M' ? 1024 * 1024 : 1;
        largest = std::max(largest, size_t(std::stoull(size)) * unit);
    }
    return largest ? largest : size_t(64) << 20;
}

class TColdSweep {
public:
    const size_t CacheBytes = LastLevelCacheBytes();
    // Two and a quarter times the cache.
    const size_t SweepBytes = 2 * CacheBytes + CacheBytes / 4;

    TColdSweep() : Buffer(SweepBytes, 1) {}
    void Run() {
        uint64_t sum = 0;
        for (size_t i = 0; i < Buffer.size(); i += 64) sum += Buffer[i];
        Sink += sum;
        Buffer[Sink % Buffer.size()] ^= 1;
    }

private:
    std::vector<uint8_t> Buffer;
    uint64_t Sink = 0;
};

// A plain memcpy of From's pixel storage (a frame, bottom row first) onto To's.
inline void CopyFrame(TBitmapX& To, const TBitmapX& From) {
    std::memcpy(To.BottomRow, From.BottomRow, size_t(From.RowStride) * size_t(From.PixHeight));
}

// Microseconds of F().
template <class Fn>
double MicrosecondsOf(Fn&& F) {
    const auto T0 = std::chrono::steady_clock::now();
    F();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - T0).count();
}

inline double Median(std::vector<double> V) {
    if (V.empty()) return 0;
    std::nth_element(V.begin(), V.begin() + std::ptrdiff_t(V.size() / 2), V.end());
    return V[V.size() / 2];
}

// Runs of a cold operation in each repetition: each costs a sweep, so a few give the median.
constexpr int ColdIterations = 7;
