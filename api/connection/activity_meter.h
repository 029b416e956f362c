#pragma once
// Turns the frames delivered between two activity ticks into the level that
// the activity indicator shows: about half the frame count, at most 100, and
// one 0 when a busy stream falls quiet.
#include <stdint.h>

class ActivityMeter {
public:
    ActivityMeter() : frameCount(0), lastFrameCount(0), busy(false) {}

    void countFrame() { ++frameCount; }
    // One tick: answers true with the level when one is to be reported.
    bool tick(uint32_t& level);
    void setBusy(bool b) { busy = b; }

    uint32_t getFrameCount() const { return frameCount; }
    bool isBusy() const { return busy; }

private:
    uint32_t frameCount;
    uint32_t lastFrameCount;
    bool busy;
};
