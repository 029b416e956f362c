#include "kwt/gdi/dpi_step.h"

#include <stdint.h>

#include "foundation/stream.h"

namespace {

const int STEPS[] = {72, 96, 120, 144, 192};
const int STEP_COUNT = 5;

int64_t distance(int64_t a, int64_t b) { return a > b ? a - b : b - a; }

} // namespace

int dpiStep(int dpi)
{
    // The nearest step (the later one of two at the same distance): the
    // walk stops at the first step farther away than the best so far.
    int nearest = 0;
    int64_t best = INT64_MAX;
    for (int i = 0; i < STEP_COUNT; ++i) {
        const int64_t d = distance(dpi, STEPS[i]);
        if (d > best)
            break;
        best = d;
        nearest = i;
    }
    if (STEPS[nearest] == dpi)
        return dpi;
    if (STEPS[nearest] > dpi)
        return STEPS[nearest > 0 ? nearest - 1 : 0];
    return STEPS[nearest < STEP_COUNT - 1 ? nearest + 1 : STEP_COUNT - 1];
}

unsigned int rescaleDPI(unsigned int startDpi, int zoom)
{
    int value = dpiStep(startDpi > 0x7FFFFFFFu ? 0x7FFFFFFF : (int)startDpi);
    // Past the first or last step nothing changes, so the walk may stop.
    for (int64_t n = zoom > 0 ? zoom : -(int64_t)zoom; n > 0; --n) {
        const int next = dpiStep(zoom > 0 ? value + 1 : value - 1);
        if (next == value)
            break;
        value = next;
    }
    logStream << "rescaleDPI starting-dpi=" << startDpi << ", zoom=" << zoom << " result=" << value << endl;
    return (unsigned int)value;
}

int zoomStepsBetween(unsigned int base, unsigned int current)
{
    const int b = dpiStep(base > 0x7FFFFFFFu ? 0x7FFFFFFF : (int)base);
    int c = current > 0x7FFFFFFFu ? 0x7FFFFFFF : (int)current;
    int n = 0;
    while (b < c) {
        c = dpiStep(c - 1);
        ++n;
    }
    while (b > c) {
        c = dpiStep(c + 1);
        --n;
    }
    return n;
}
