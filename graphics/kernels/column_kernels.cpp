#include "graphics/kernels/column_kernels.h"

#include <initializer_list>

#include "graphics/kernels/column_kernels_x86.h"

namespace {

bool Allowed = true;

#if MIRVO_X86_LOOPS
const bool HaveSsse3 = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));
const bool HaveAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#else
const bool HaveSsse3 = false;
const bool HaveAvx2 = false;
#endif

}  // namespace

bool Ssse3ColumnsOn() { return HaveSsse3 && Allowed; }

bool Avx2ColumnsOn() { return HaveAvx2 && Allowed; }

void AllowVectorColumns(bool Value) { Allowed = Value; }

void ShuffleChunks(uint8_t* To, const uint8_t* From, const TShuffleChunk* Chunks, size_t N) {
    if constexpr (X86Loops) {
        if (Ssse3ColumnsOn()) return ShuffleChunksSsse3(To, From, Chunks, N);
    }
    for (const TShuffleChunk* c = Chunks; c != Chunks + N; ++c) {
        const uint8_t* f = From + c->Src;
        uint8_t* t = To + c->Dst;
        for (int b = 0; b < 16; ++b) t[b] = c->Lo[b] < 16 ? f[c->Lo[b]] : c->Hi[b] < 16 ? f[16 + c->Hi[b]] : 0;
    }
}

void HalfSpan(uint8_t* D, const uint8_t* S, const uint8_t* Once, const uint8_t* Twice, int32_t Count) {
    int32_t i = 0;
    if constexpr (X86Loops) {
        if (Avx2ColumnsOn()) i = HalfSpanAvx2(D, S, Once, Twice, Count);
    }
    for (; i < Count; ++i)
        for (const uint8_t* mask : {Once, Twice})
            if (mask && mask[i]) D[i] = uint8_t((S[i] >> 1) + (D[i] >> 1));
}
