// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TALLY_SANITIZER_ALLOCATOR: 1 where a sanitizer that brings its own allocator is on, so the
// program's operator new stays out (GCC defines __SANITIZE_*, clang answers __has_feature).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TALLY_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer) || __has_feature(hwaddress_sanitizer)
#define TALLY_SANITIZER_ALLOCATOR 1
#endif
#endif
#ifndef TALLY_SANITIZER_ALLOCATOR
#define TALLY_SANITIZER_ALLOCATOR 0
#endif
