/*
 * Divides a span of 100-nanosecond units by 10000, limited to 32 bits: 25000 units give 2.
 */
#include "app/start/process_age.h"

uint32_t millisecondsBetween(uint64_t created, uint64_t now)
{
    if (now <= created)
        return 0;
    const uint64_t ms = (now - created) / 10000;
    return ms > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(ms);
}
