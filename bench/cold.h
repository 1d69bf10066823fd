#pragma once
// "Cold" runs: before each timed operation, other full-screen work runs in turn over
// pictures of its own, as the rest of a game frame would, so that the operation finds its
// pictures in the shared cache and not in the core's own. Figures are medians, and each
// comes with its ratio to a plain copy of the frame measured the same way in the same run.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

class TColdWork {
public:
    // Four screens' worth of pixels: more than a core's own caches hold.
    TColdWork() : Pictures(4, std::vector<uint8_t>(640 * 480 * 3, 1)) {}
    // Copies each picture onto the next, reading and writing all of them.
    void Run() {
        for (size_t i = 0; i + 1 < Pictures.size(); ++i)
            std::copy(Pictures[i].begin(), Pictures[i].end(), Pictures[i + 1].begin());
        Pictures.front()[Turn++ % Pictures.front().size()] ^= 1;
    }

private:
    std::vector<std::vector<uint8_t>> Pictures;
    size_t Turn = 0;
};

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
