/*
 * Builds, copies and frees id arrays closed by PATH_END, with one allocator that adds room for the
 * end mark.
 */
#include "gen/slots/slot_path.h"

#include <string.h>

#include "foundation/base.h"
#include "foundation/jsnode.h"
#include "foundation/sized_block.h"
#include "foundation/append_path.h"

namespace {

uint32_t* pathOf(uint32_t ids)
{
    void* block = sizedBlockOfOpenSet((static_cast<size_t>(ids) + 1) * sizeof(uint32_t));
    if (!block)
        fatalStop("slot path: out of memory");
    return static_cast<uint32_t*>(block);
}

} // namespace

uint32_t* readSlotPath(const JSNode* list)
{
    uint32_t* path = pathOf(list->childCount());
    list->toU32List(path);
    return path;
}

uint32_t* copySlotPath(const uint32_t* path)
{
    uint32_t n = 0;
    while (path[n] != PATH_END)
        ++n;
    uint32_t* copy = pathOf(n);
    // n stops before the end mark, so n + 1 entries are copied to include it: three ids copy four
    // entries.
    memcpy(copy, path, (static_cast<size_t>(n) + 1) * sizeof *copy);
    return copy;
}

void freeSlotPath(uint32_t* path) { sizedBlockFree(path); }
