#include "tests/plugin_host/newer/host_arena.h"

#include <stdlib.h>
#include <string.h>

namespace host_arena {

namespace {

const size_t CHUNK = 256 * 1024;

struct Chunks {
    std::vector<char*> full;      // chunks of CHUNK bytes, in order of use
    std::vector<char*> oversized; // one block each, freed at the rewind
    size_t current = 0;           // the chunk blocks come from
    size_t used = 0;              // bytes of it taken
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

void* take(size_t bytes, size_t align)
{
    Chunks& c = chunks();
    if (bytes > CHUNK / 4) {
        c.oversized.push_back(newBlock(bytes));
        return c.oversized.back();
    }
    // malloc's blocks are aligned to 16, so an offset aligned to `align`
    // is an address aligned to it.
    size_t at = (c.used + align - 1) & ~(align - 1);
    if (c.full.empty() || at + bytes > CHUNK) {
        if (!c.full.empty())
            ++c.current;
        if (c.current == c.full.size())
            c.full.push_back(newBlock(CHUNK));
        at = 0;
    }
    c.used = at + bytes;
    return c.full[c.current] + at;
}

const char* copyText(const char* text)
{
    if (!text)
        return "";
    const size_t bytes = strlen(text) + 1;
    // Texts need no alignment: the common case, room left in the chunk, is
    // taken here without take's alignment and size checks.
    Chunks& c = chunks();
    char* copy;
    if (!c.full.empty() && bytes <= CHUNK - c.used) {
        copy = c.full[c.current] + c.used;
        c.used += bytes;
    } else {
        copy = static_cast<char*>(take(bytes, 1));
    }
    memcpy(copy, text, bytes);
    return copy;
}

void rewind()
{
    Chunks& c = chunks();
    for (char* block : c.oversized)
        free(block);
    c.oversized.clear();
    c.current = 0;
    c.used = 0;
}

} // namespace host_arena
