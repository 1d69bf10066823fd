#include "graphics/kernels/pixel_kernels_loops.h"

#if MIRVO_X86_LOOPS
#include <tmmintrin.h>

#include <array>

#include "graphics/kernels/vector_bytes.h"

// Eight source pixels (24 bytes) become sixteen target pixels (48 bytes, three vectors
// "parts"). Part k shuffles the sixteen source bytes from byte 4k, which hold every pixel
// it needs; the same shuffles, taking each byte from channel c of its pixel, spread the
// source's key compare over the part, so the mask is worked out once for both rows.

namespace {

constexpr int Channels = 4;  // the byte itself, then channels 0, 1 and 2 of its pixel

// Index c of part K: for target byte j (byte g = 16K + j of the 48), the byte of source
// pixel g / 6 in the load from byte 4K: its own channel g mod 3 when c is 0, else c - 1.
constexpr std::array<uint8_t, 16> PartIndex(int K, int C) {
    std::array<uint8_t, 16> Index{};
    for (int j = 0; j < 16; ++j) {
        const int g = 16 * K + j;
        Index[size_t(j)] = uint8_t(3 * (g / 6) + (C == 0 ? g % 3 : C - 1) - 4 * K);
    }
    return Index;
}

constexpr std::array<std::array<uint8_t, 16>, 3 * Channels> Indexes = [] {
    std::array<std::array<uint8_t, 16>, 3 * Channels> All{};
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < Channels; ++c) All[size_t(Channels * k + c)] = PartIndex(k, c);
    return All;
}();

// The key's bytes (blue 255, green 0, red 255) where they fall in the load from byte 4K.
constexpr std::array<uint8_t, 16> KeyBytes(int K) {
    std::array<uint8_t, 16> Key{};
    for (int j = 0; j < 16; ++j) Key[size_t(j)] = (4 * K + j) % 3 == 1 ? 0 : 255;
    return Key;
}

constexpr std::array<std::array<uint8_t, 16>, 3> Keys = {KeyBytes(0), KeyBytes(1), KeyBytes(2)};

MIRVO_SSSE3_LOOP inline __m128i Table(const std::array<uint8_t, 16>& T) { return LoadBytes16(T.data()); }

// Part K of eight pixels from S into D0 and D1 (D1 may be null).
template <int K>
MIRVO_SSSE3_LOOP inline void PutPart(uint8_t* D0, uint8_t* D1, const uint8_t* S) {
    const __m128i s = LoadBytes16(S + 4 * K);
    const __m128i same = _mm_cmpeq_epi8(s, Table(Keys[K]));
    const __m128i v = _mm_shuffle_epi8(s, Table(Indexes[Channels * K]));
    const __m128i key = _mm_and_si128(_mm_and_si128(_mm_shuffle_epi8(same, Table(Indexes[Channels * K + 1])),
                                                    _mm_shuffle_epi8(same, Table(Indexes[Channels * K + 2]))),
                                      _mm_shuffle_epi8(same, Table(Indexes[Channels * K + 3])));
    const int keys = _mm_movemask_epi8(key);
    if (keys == 0xFFFF) return;
    for (uint8_t* D : {D0, D1}) {
        if (!D) continue;
        uint8_t* d = D + 16 * K;
        StoreBytes16(d, keys ? Choose(key, LoadBytes16(d), v) : v);
    }
}

}  // namespace

MIRVO_SSSE3_LOOP int32_t DoubleRowsSsse3(uint8_t* D0, uint8_t* D1, const uint8_t* S, int32_t Pixels) {
    int32_t i = 0;
    for (; i + 8 <= Pixels; i += 8) {
        const uint8_t* s = S + 3 * i;
        uint8_t *d0 = D0 + 6 * i, *d1 = D1 ? D1 + 6 * i : nullptr;
        PutPart<0>(d0, d1, s);
        PutPart<1>(d0, d1, s);
        PutPart<2>(d0, d1, s);
    }
    return i;
}
#endif
