/*
 * Reads the platform's tick count unless a replacement function has been set.
 */
#include "kwt/table/table_ticks.h"

#include "foundation/hook.h"
#include "foundation/platform.h"

static uint32_t (*tickSource)() = nullptr;

uint32_t tableTickCount() { return tickSource ? tickSource() : platformTickCount(); }

TableTickSource setTableTickCount(TableTickSource ticks) { return exchangeHook(tickSource, ticks); }
