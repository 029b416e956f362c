#pragma once
// Wall-clock texts of graph indexes: a device time stamp carried over to the
// device's clock as the session keeps it.
#include <stdint.h>

#include "foundation/string.h"

// deviceDate() + deviceClock() + stamp - deviceTime(), in 32-bit arithmetic.
uint32_t graphWallClock(uint32_t stamp);
