#include "kwt/table/table_ticks.h"

#include "foundation/platform.h"

static uint32_t (*tickSource)() = nullptr;

uint32_t tableTickCount() { return tickSource ? tickSource() : platformTickCount(); }

void setTableTickCount(uint32_t (*ticks)()) { tickSource = ticks; }
