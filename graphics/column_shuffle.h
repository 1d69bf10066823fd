#pragma once
#include <cstddef>
#include <cstdint>

// Five target pixels (fifteen bytes, and a sixteenth that the next pixel writes again)
// picked by two byte shuffles from the 32 source bytes at Src: byte b takes source byte
// Lo[b] where Lo[b] < 16, else byte 16 + Hi[b] where Hi[b] < 16, else zero.
struct alignas(16) TShuffleChunk {
    uint8_t Lo[16], Hi[16];
    int32_t Dst, Src;  // target and source byte of the row
};

// Whether the column copies make chunks: the processor can shuffle bytes (AVX2, asked
// once) and the chunks are allowed. Tests forbid them to check the other path.
bool ShuffleChunksOn();
void AllowShuffleChunks(bool Allowed);

// Writes the N chunks into the row To from the row From, in order.
void ShuffleChunks(uint8_t* To, const uint8_t* From, const TShuffleChunk* Chunks, size_t N);
