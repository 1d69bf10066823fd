/*
 * Each chunk's 16 bytes at To + Dst are the OR of the two halves at From + Src, each shuffled by
 * the chunk's Lo or Hi control.
 */
#include "graphics/kernels/column_kernels_loops.h"

#if MIRVO_X86_LOOPS
#include <tmmintrin.h>

#include "graphics/kernels/vector_bytes.h"

MIRVO_SSSE3_LOOP void ShuffleChunksSsse3(uint8_t* To, const uint8_t* From, const TShuffleChunk* C, size_t N) {
    for (size_t i = 0; i < N; ++i) {
        const uint8_t* f = From + C[i].Src;
        // An aligned load, so Lo and Hi must sit on 16-byte boundaries.
        const __m128i lo = _mm_shuffle_epi8(LoadBytes16(f), _mm_load_si128(reinterpret_cast<const __m128i*>(C[i].Lo)));
        const __m128i hi =
            _mm_shuffle_epi8(LoadBytes16(f + 16), _mm_load_si128(reinterpret_cast<const __m128i*>(C[i].Hi)));
        StoreBytes16(To + C[i].Dst, _mm_or_si128(lo, hi));
    }
}
#endif
