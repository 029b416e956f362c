/*
 * Converts a window handle to and from raw bytes, 8 in a 64-bit build and 4 in a 32-bit one; a
 * block of another size leaves the handle unwritten.
 */
#include "kwt/clipboard/handle_bytes.h"

#include <string.h>

void encodeHandleBytes(uintptr_t handle, unsigned char* out) { memcpy(out, &handle, HANDLE_BYTES); }

bool decodeHandleBytes(const unsigned char* bytes, size_t size, uintptr_t* handle)
{
    if (!bytes || size != HANDLE_BYTES)
        return false;
    memcpy(handle, bytes, HANDLE_BYTES);
    return true;
}
