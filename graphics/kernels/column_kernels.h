#pragma once
#include <cstddef>
#include <cstdint>

// Row loops of the column copies. The copies plan their chunks only where ShuffleChunks
// runs on vectors, and their spans only where HalfSpan does: on the plain loops those
// plans run two to ten times slower than the plans they replace.
bool ChunksOnVectors();
bool SpansOnVectors();

// Five target pixels (fifteen bytes, and a sixteenth that the next pixel writes again)
// picked by two byte shuffles from the 32 source bytes at Src: byte b takes source byte
// Lo[b] where Lo[b] < 16, else byte 16 + Hi[b] where Hi[b] < 16, else zero.
struct alignas(16) TShuffleChunk {
    uint8_t Lo[16], Hi[16];
    int32_t Dst, Src;  // target and source byte of the row
};

// Writes the N chunks into the row To from the row From, in order.
void ShuffleChunks(uint8_t* To, const uint8_t* From, const TShuffleChunk* Chunks, size_t N);

// D[i] takes S[i] in by half, (s shr 1) + (d shr 1), where Once[i] is 255, and again where
// Twice[i] is 255 (bytes of the masks are 0 or 255; Twice may be null), for Count bytes.
void HalfSpan(uint8_t* D, const uint8_t* S, const uint8_t* Once, const uint8_t* Twice, int32_t Count);
