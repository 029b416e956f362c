/*
 * Turns a height into whole segments and a percentage into lit ones.
 */
#include "kwt/widget/meter_segments.h"

#include <stdint.h>

unsigned int meterSegments(int height) { return height > 0 ? (unsigned int)height / 3 : 0; }

unsigned int meterLitSegments(unsigned int percent, unsigned int segments)
{
    // Multiplied in 64 bits so a huge percentage cannot wrap before the cap below.
    uint64_t lit = (uint64_t)percent * segments / 100;
    if (lit > segments)
        lit = segments;
    if (percent != 0 && lit == 0 && segments != 0)
        lit = 1;
    return (unsigned int)lit;
}
