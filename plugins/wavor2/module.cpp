/*
 * Holds the one module handle, null until it is set.
 */
#include "plugins/wavor2/module.h"

WAVOR2_BEGIN

namespace {
void* module = nullptr;
} // namespace

void* moduleHandle() { return module; }
void setModuleHandle(void* m) { module = m; }

WAVOR2_END
