/*
 * Shifts a device stamp to the wall clock; unsigned wraparound allows stamps before deviceTime().
 */
#include "kwt/graph/graph_labels.h"

#include "views/device_clock.h"

uint32_t graphWallClock(uint32_t stamp)
{
    return static_cast<uint32_t>(deviceDate()) + static_cast<uint32_t>(deviceClock()) + stamp -
           static_cast<uint32_t>(deviceTime());
}
