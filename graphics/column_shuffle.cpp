/*
 * Fills a target row from a source row by a list of 16-byte shuffle chunks. An AVX2 path, chosen
 * by a processor check made once at start-up, does each chunk with two byte shuffles. A scalar
 * loop follows the same Lo/Hi rules otherwise.
 */
#include "graphics/column_shuffle.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include "graphics/sse_bytes.h"
#endif

namespace {

// Only ShuffleChunksOn reads this; ShuffleChunks itself picks its path from HaveAvx2 alone.
bool Allowed = true;

#if defined(__x86_64__)
const bool HaveAvx2 = __builtin_cpu_supports("avx2");

__attribute__((target("avx2"))) void ShuffleAvx2(uint8_t* To, const uint8_t* From, const TShuffleChunk* C,
                                                  size_t N) {
    for (size_t i = 0; i < N; ++i) {
        const uint8_t* f = From + C[i].Src;
        // A shuffle byte with its high bit set gives zero, so OR-ing the two shuffled halves
        // merges the picks; the aligned loads rely on alignas(16) on the chunk.
        const __m128i lo = _mm_shuffle_epi8(LoadBytes16(f), _mm_load_si128(reinterpret_cast<const __m128i*>(C[i].Lo)));
        const __m128i hi =
            _mm_shuffle_epi8(LoadBytes16(f + 16), _mm_load_si128(reinterpret_cast<const __m128i*>(C[i].Hi)));
        // Writes 16 bytes at Dst, one more than the five pixels need.
        StoreBytes16(To + C[i].Dst, _mm_or_si128(lo, hi));
    }
}
#else
const bool HaveAvx2 = false;
#endif

}  // namespace

bool ShuffleChunksOn() { return HaveAvx2 && Allowed; }

void AllowShuffleChunks(bool Value) { Allowed = Value; }

void ShuffleChunks(uint8_t* To, const uint8_t* From, const TShuffleChunk* Chunks, size_t N) {
#if defined(__x86_64__)
    if (HaveAvx2) return ShuffleAvx2(To, From, Chunks, N);
#endif
    for (size_t i = 0; i < N; ++i) {
        const TShuffleChunk& c = Chunks[i];
        // When both Lo[b] and Hi[b] are below 16, the Lo pick wins.
        for (int b = 0; b < 16; ++b)
            To[c.Dst + b] = c.Lo[b] < 16 ? From[c.Src + c.Lo[b]] : c.Hi[b] < 16 ? From[c.Src + 16 + c.Hi[b]] : 0;
    }
}
