#pragma once
// The one seam between the pure layers and the operating system. Everything in
// foundation/ and the other pure layers reaches the system only through these
// calls; platform_win32.cpp implements them for Windows, platform_posix.cpp for
// the native build (tests with sanitizers, fuzzers, benchmarks).
#include <stddef.h>
#include <stdint.h>

enum PlatformStream { PLATFORM_STDOUT = 1, PLATFORM_STDERR = 2 };

// Writes the bytes with one system write; answers whether all were written.
bool platformWrite(PlatformStream stream, const void* data, uint32_t length);

// Fills the buffer from the system's cryptographic random generator; answers
// false (and leaves the buffer unspecified) when the generator failed.
bool platformRandomBytes(void* buffer, uint32_t length);

// Milliseconds since an arbitrary start, wrapping at 2^32.
uint32_t platformTickCount();

// The size of a heap block obtained from malloc/realloc, as the heap reports it
// (0 for null).
size_t platformBlockSize(const void* block);

// The colour (0x00BBGGRR) of the system's colour scheme for a colour index;
// 0 where the system has no colour scheme.
uint32_t platformSysColor(int index);
