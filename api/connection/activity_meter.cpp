#include "api/connection/activity_meter.h"

bool ActivityMeter::tick(uint32_t& level)
{
    if (lastFrameCount != frameCount) {
        // Counted modulo 2^32, so a wrapped counter still reads as activity.
        uint32_t d = frameCount + 1 - lastFrameCount;
        level = d <= 201 ? d / 2 : 100;
        busy = true;
        lastFrameCount = frameCount;
        return true;
    }
    if (busy) {
        level = 0;
        busy = false;
        return true;
    }
    return false;
}
