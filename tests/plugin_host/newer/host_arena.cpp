#include "tests/plugin_host/newer/host_arena.h"

#include <stdlib.h>
#include <string.h>

namespace host_arena {

namespace {

const size_t CHUNK = 256 * 1024;

struct Chunks {
    std::vector<char*> full;      // chunks of CHUNK bytes, in order of use
    std::vector<char*> oversized; // one block each, freed at the rewind
    size_t current = 0;           // the chunk blocks come from (cursor and limit lie in it)
};

Chunks& chunks()
{
    static Chunks* c = new Chunks;
    return *c;
}

char* newBlock(size_t bytes)
{
    char* block = static_cast<char*>(malloc(bytes));
    if (!block)
        abort();
    return block;
}

} // namespace

namespace {
// The room before the first chunk: none, at an address aligned to 16.
alignas(16) char noRoom[16];
} // namespace

char* cursor = noRoom;
char* limit = noRoom;

void* takeFromNewChunk(size_t bytes, size_t align)
{
    Chunks& c = chunks();
    if (bytes > CHUNK / 4) {
        c.oversized.push_back(newBlock(bytes));
        return c.oversized.back();
    }
    // The current chunk (if any) has no room left: the next one, made when
    // no earlier registration made it.
    if (limit != noRoom)
        ++c.current;
    if (c.current == c.full.size())
        c.full.push_back(newBlock(CHUNK));
    // malloc's blocks are aligned to 16, so the chunk's start is aligned
    // to `align`.
    (void)align;
    char* start = c.full[c.current];
    cursor = start + bytes;
    // Aligned down to 16 (a heap block may be aligned to 8 only).
    limit = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(start + CHUNK) & ~static_cast<uintptr_t>(15));
    return start;
}

void rewind()
{
    Chunks& c = chunks();
    for (char* block : c.oversized)
        free(block);
    c.oversized.clear();
    c.current = 0;
    cursor = limit = noRoom; // the first block taken starts the first chunk again
}

} // namespace host_arena
