#pragma once
#include <cstddef>
#include <cstdint>

// Sound entries of the archive are stored delta-coded: each stored byte is the
// difference of a wave file's byte and the byte before it. Both steps work in place
// and keep the length.

// Turns a stored sound entry back into the in-memory wave image.
void PrepareWaveEntry(uint8_t* Data, size_t Size);

// The inverse, used when an archive is built: a wave image into its stored form.
void StoreWaveEntry(uint8_t* Data, size_t Size);
