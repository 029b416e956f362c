#pragma once
// Every block of the older support library comes from the C runtime's malloc
// and goes back through free, so the host and the plug-in may free what the
// other made (they share msvcrt). A failed allocation, or a size that cannot
// be met, ends the process at once with the runtime's abort: this build
// stores no text first.
#include <stddef.h>

#include "plugins/wavor2/support/support_namespace.h"

WAVOR2_BEGIN

// Allocates size bytes, or aborts.
void* pluginAlloc(size_t size);
void pluginFree(void* block);

// Out of memory: the runtime's abort.
[[noreturn]] void pluginAbort();

// Tests watch allocations through this hook (null: none); it sees the size
// of every block that pluginAlloc hands out.
typedef void (*AllocationHook)(size_t size);
void setAllocationHook(AllocationHook hook);

WAVOR2_END
