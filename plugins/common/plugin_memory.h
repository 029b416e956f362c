#pragma once
// Every block of the support library comes from the C runtime's malloc and
// goes back through free, so the host and any plug-in may free what the
// other made (they share msvcrt). A failed allocation is fatal: the text is
// kept in the last-fatal-message variable and the process aborts.
#include <stddef.h>

#include "plugins/common/plugin_namespace.h"

PLUGIN_BEGIN

// Allocates size bytes, or stores fatalText and aborts.
void* pluginAlloc(size_t size, const char* fatalText);
void pluginFree(void* block);

// Stores the text and ends the process with the runtime's abort.
[[noreturn]] void pluginFatal(const char* text);
const char* lastFatalMessage();

// Tests watch allocations through this hook (null: none); it sees the size
// of every block that pluginAlloc hands out.
typedef void (*AllocationHook)(size_t size);
void setAllocationHook(AllocationHook hook);

PLUGIN_END
