#include "foundation/sized_block.h"

#include <stdlib.h>

namespace {

void* stamped(void* raw, size_t bytes)
{
    if (!raw)
        return nullptr;
    size_t* words = static_cast<size_t*>(raw);
    words[1] = bytes;
    return static_cast<char*>(raw) + sizedBlockHeader;
}

void* rawOf(void* block) { return static_cast<char*>(block) - sizedBlockHeader; }

} // namespace

void* sizedBlockAllocate(size_t bytes)
{
    if (bytes > static_cast<size_t>(-1) - sizedBlockHeader)
        return nullptr;
    return stamped(malloc(sizedBlockHeader + bytes), bytes);
}

void* sizedBlockResize(void* block, size_t bytes)
{
    if (!block)
        return sizedBlockAllocate(bytes);
    if (bytes > static_cast<size_t>(-1) - sizedBlockHeader)
        return nullptr;
    return stamped(realloc(rawOf(block), sizedBlockHeader + bytes), bytes);
}

void sizedBlockFree(void* block)
{
    if (block)
        free(rawOf(block));
}
