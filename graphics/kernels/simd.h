#pragma once

// Which vector loops this build has. The build option MIRVO_NO_SIMD turns them all off,
// leaving the plain loops, which every processor runs and which give the same bytes.

// SSE2, there on every x86-64 processor: chosen when the program is built.
#if defined(__SSE2__) && !defined(MIRVO_NO_SIMD)
#define MIRVO_SSE2 1
#else
#define MIRVO_SSE2 0
#endif

// The loops of later x86 instruction sets, chosen once the processor has been asked.
#if defined(__x86_64__) && !defined(MIRVO_NO_SIMD)
#define MIRVO_X86_LOOPS 1
#else
#define MIRVO_X86_LOOPS 0
#endif

inline constexpr bool Sse2Loops = MIRVO_SSE2;
inline constexpr bool X86Loops = MIRVO_X86_LOOPS;
