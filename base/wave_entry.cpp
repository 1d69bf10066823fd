/*
 * Decodes and encodes delta-coded bytes in place, modulo 256. Encoding runs from the end so each
 * subtraction reads an unchanged previous byte.
 */
#include "base/wave_entry.h"

void PrepareWaveEntry(uint8_t* Data, size_t Size)
{
    for (size_t I = 1; I < Size; ++I)
        Data[I] = static_cast<uint8_t>(Data[I] + Data[I - 1]);
}

void StoreWaveEntry(uint8_t* Data, size_t Size)
{
    for (size_t I = Size; I > 1; --I)
        Data[I - 1] = static_cast<uint8_t>(Data[I - 1] - Data[I - 2]);
}
