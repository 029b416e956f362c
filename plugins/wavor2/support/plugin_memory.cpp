/*
 * Passes the support library's allocations through one checked malloc, so callers get a usable
 * block or the process ends.
 */
#include "plugins/wavor2/support/plugin_memory.h"

#include <stdlib.h>

WAVOR2_BEGIN

namespace {
AllocationHook allocationHook = nullptr;
} // namespace

void* pluginAlloc(size_t size)
{
    // malloc(0) may return null, which would look like exhausted memory.
    void* block = malloc(size ? size : 1);
    if (!block)
        pluginAbort();
    if (allocationHook)
        allocationHook(size);
    return block;
}

void pluginFree(void* block) { free(block); }

void pluginAbort() { abort(); }

void setAllocationHook(AllocationHook hook) { allocationHook = hook; }

WAVOR2_END
