#pragma once
#include <cstdint>

// Which vector loops this build has, and which of them the processor runs. The build
// option MIRVO_NO_SIMD turns them all off, leaving the plain loops, which every processor
// runs and which give the same bytes.

// SSE2, there on every x86-64 processor: built where the compiler targets it.
#if defined(__SSE2__) && !defined(MIRVO_NO_SIMD)
#define MIRVO_SSE2 1
#else
#define MIRVO_SSE2 0
#endif

// The loops of later x86 instruction sets, run once the processor has been asked.
#if defined(__x86_64__) && !defined(MIRVO_NO_SIMD)
#define MIRVO_X86_LOOPS 1
#else
#define MIRVO_X86_LOOPS 0
#endif

// The one way the loops of a later set are marked for the compiler.
#define MIRVO_SSSE3_LOOP __attribute__((target("ssse3")))
#define MIRVO_AVX2_LOOP __attribute__((target("avx2")))

// The instruction sets the loops are written for, each narrower than the next: a processor
// that has one has those before it.
enum class TIsa : uint8_t { Plain, Sse2, Ssse3, Avx2 };

// The widest set that this build has loops for.
inline constexpr TIsa BuiltIsa = MIRVO_X86_LOOPS ? TIsa::Avx2 : MIRVO_SSE2 ? TIsa::Sse2 : TIsa::Plain;

// The widest set that this build has loops for and the processor runs, asked once.
TIsa ProcessorIsa();
