/*
 * Byte-at-a-time loops for the chunk shuffles and half blends of the column copies.
 */
#include "graphics/kernels/column_kernels.h"

#include <initializer_list>

#include "graphics/kernels/column_kernels_loops.h"

// The plain loops, one byte at a time.

void ShuffleChunksPlain(uint8_t* To, const uint8_t* From, const TShuffleChunk* Chunks, size_t N) {
    for (const TShuffleChunk* c = Chunks; c != Chunks + N; ++c) {
        const uint8_t* f = From + c->Src;
        uint8_t* t = To + c->Dst;
        // Lo wins over Hi, so a byte with both below 16 takes the low source half; both 16 or more
        // gives zero.
        for (int b = 0; b < 16; ++b) t[b] = c->Lo[b] < 16 ? f[c->Lo[b]] : c->Hi[b] < 16 ? f[16 + c->Hi[b]] : 0;
    }
}

void HalfSpanPlain(uint8_t* D, const uint8_t* S, const uint8_t* Once, const uint8_t* Twice, int32_t Count) {
    // Where both masks are set, the byte is halved in twice.
    for (int32_t i = 0; i < Count; ++i)
        for (const uint8_t* mask : {Once, Twice})
            if (mask && mask[i]) D[i] = uint8_t((S[i] >> 1) + (D[i] >> 1));
}
