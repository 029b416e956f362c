#pragma once
// The tick count that the table's timing reads (the scroll while something
// is dragged over it). Tests put a clock of their own here.
#include <stdint.h>

typedef uint32_t (*TableTickSource)();

uint32_t tableTickCount();
// Null goes back to the system's tick count.
TableTickSource setTableTickCount(TableTickSource ticks);
