/*
 * Wraps malloc and free so that a failed allocation ends the process instead of handing null to
 * the caller.
 */
#include "plugins/common/plugin_memory.h"

#include <stdlib.h>

PLUGIN_BEGIN

namespace {
const char* lastFatal = nullptr;
AllocationHook allocationHook = nullptr;
} // namespace

void* pluginAlloc(size_t size, const char* fatalText)
{
    // malloc(0) may return null, which would look like a failure, so one byte is requested.
    void* block = malloc(size ? size : 1);
    if (!block)
        pluginFatal(fatalText);
    if (allocationHook)
        allocationHook(size);
    return block;
}

void pluginFree(void* block) { free(block); }

void pluginFatal(const char* text)
{
    lastFatal = text;
    abort();
}

const char* lastFatalMessage() { return lastFatal; }

void setAllocationHook(AllocationHook hook) { allocationHook = hook; }

PLUGIN_END
