/*
 * Sets MIRVO_POOL_ALLOCATOR to 0 in address, thread or memory sanitizer builds, as the compiler
 * reports them, and to 1 otherwise.
 */
#pragma once

// Sanitizer builds keep the sanitizer's own allocator.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MIRVO_POOL_ALLOCATOR 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define MIRVO_POOL_ALLOCATOR 0
#endif
#endif
#ifndef MIRVO_POOL_ALLOCATOR
#define MIRVO_POOL_ALLOCATOR 1
#endif
