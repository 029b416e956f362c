/*
 * Both inputs move forward by exact counts, and a memory skip past the end stops at the end.
 */
#include "kwt/png/png_input.h"

#include <string.h>

bool FilePngInput::read(void* buffer, uint32_t n) { return n == 0 || fread(buffer, 1, n, file) == n; }

void FilePngInput::skip(uint32_t n)
{
    // long is 32 bits on Windows: step in pieces that always fit.
    while (n > 0) {
        uint32_t step = n > 0x40000000u ? 0x40000000u : n;
        if (fseek(file, (long)step, SEEK_CUR) != 0)
            return;
        n -= step;
    }
}

bool MemoryPngInput::read(void* buffer, uint32_t n)
{
    // Testing before copying keeps the read inside the block; a short read uses up the rest, so
    // later non-empty reads fail too.
    if (n > left) {
        data += left;
        left = 0;
        return false;
    }
    memcpy(buffer, data, n);
    data += n;
    left -= n;
    return true;
}

void MemoryPngInput::skip(uint32_t n)
{
    if (n > left)
        n = left;
    data += n;
    left -= n;
}
