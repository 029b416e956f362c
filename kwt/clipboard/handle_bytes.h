#pragma once
// The bytes of a native window handle as the private clipboard formats carry
// it: the handle's value in the width of a pointer of the build that wrote it.
#include <stddef.h>
#include <stdint.h>

enum { HANDLE_BYTES = sizeof(void*) };

// Writes the value into HANDLE_BYTES bytes, in the machine's byte order.
void encodeHandleBytes(uintptr_t handle, unsigned char* out);

// Reads a handle only from a block of exactly HANDLE_BYTES bytes: a build of
// the other pointer width wrote anything else, and its handle means nothing
// here.
[[nodiscard]] bool decodeHandleBytes(const unsigned char* bytes, size_t size, uintptr_t* handle);
