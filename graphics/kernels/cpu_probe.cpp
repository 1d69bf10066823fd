/*
 * Asks the processor once and keeps the answer in a static: AVX2 first, then SSSE3, else the
 * build's SSE2 or plain.
 */
#include "graphics/kernels/cpu_probe.h"

TIsa ProcessorIsa() {
    static const TIsa Isa = [] {
#if MIRVO_X86_LOOPS
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx2")) return TIsa::Avx2;
        if (__builtin_cpu_supports("ssse3")) return TIsa::Ssse3;
#endif
        return MIRVO_SSE2 ? TIsa::Sse2 : TIsa::Plain;
    }();
    return Isa;
}
