#include "graphics/kernels/column_kernels.h"

#include <initializer_list>

#if defined(__x86_64__)
#include <immintrin.h>

#include "graphics/kernels/sse_bytes.h"
#endif

namespace {

bool Allowed = true;

// Bytes From..Count-1 of HalfSpan, one at a time.
void HalfBytes(uint8_t* D, const uint8_t* S, const uint8_t* Once, const uint8_t* Twice, int32_t From, int32_t Count) {
    for (int32_t i = From; i < Count; ++i)
        for (const uint8_t* mask : {Once, Twice})
            if (mask && mask[i]) D[i] = uint8_t((S[i] >> 1) + (D[i] >> 1));
}

#if defined(__x86_64__)
const bool HaveAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

__attribute__((target("avx2"))) void ShuffleAvx2(uint8_t* To, const uint8_t* From, const TShuffleChunk* C,
                                                  size_t N) {
    for (size_t i = 0; i < N; ++i) {
        const uint8_t* f = From + C[i].Src;
        const __m128i lo = _mm_shuffle_epi8(LoadBytes16(f), _mm_load_si128(reinterpret_cast<const __m128i*>(C[i].Lo)));
        const __m128i hi =
            _mm_shuffle_epi8(LoadBytes16(f + 16), _mm_load_si128(reinterpret_cast<const __m128i*>(C[i].Hi)));
        StoreBytes16(To + C[i].Dst, _mm_or_si128(lo, hi));
    }
}

__attribute__((target("avx2"))) __m256i Load32(const uint8_t* P) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P));
}

template <bool Again>
__attribute__((target("avx2"))) void HalfSpanAvx2(uint8_t* D, const uint8_t* S, const uint8_t* Once,
                                                   const uint8_t* Twice, int32_t Count) {
    const __m256i low7 = _mm256_set1_epi8(0x7F);
    int32_t i = 0;
    for (; i + 32 <= Count; i += 32) {
        const __m256i s = _mm256_and_si256(_mm256_srli_epi16(Load32(S + i), 1), low7);
        __m256i d = Load32(D + i);
        d = _mm256_blendv_epi8(d, _mm256_add_epi8(s, _mm256_and_si256(_mm256_srli_epi16(d, 1), low7)), Load32(Once + i));
        if constexpr (Again)
            d = _mm256_blendv_epi8(d, _mm256_add_epi8(s, _mm256_and_si256(_mm256_srli_epi16(d, 1), low7)),
                                   Load32(Twice + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + i), d);
    }
    // The compiler leaves out the clearing before a call in tail position; without it
    // every SSE instruction after this runs many times slower.
    _mm256_zeroupper();
    HalfBytes(D, S, Once, Twice, i, Count);
}
#else
const bool HaveAvx2 = false;
#endif

}  // namespace

bool Avx2ColumnsOn() { return HaveAvx2 && Allowed; }

void AllowAvx2Columns(bool Value) { Allowed = Value; }

void ShuffleChunks(uint8_t* To, const uint8_t* From, const TShuffleChunk* Chunks, size_t N) {
#if defined(__x86_64__)
    ShuffleAvx2(To, From, Chunks, N);
#endif
}

void HalfSpan(uint8_t* D, const uint8_t* S, const uint8_t* Once, const uint8_t* Twice, int32_t Count) {
#if defined(__x86_64__)
    Twice ? HalfSpanAvx2<true>(D, S, Once, Twice, Count) : HalfSpanAvx2<false>(D, S, Once, Twice, Count);
#endif
}
