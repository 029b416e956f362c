/*
 * Turns values into pixel rows and places the two readout boxes, in integers and without any
 * state. Bar heights go through scaleDown, whose preconditions graphBarTop establishes first.
 */
#include "kwt/graph/graph_geometry.h"

namespace {

// floor(a * b / m) for a < 2^32 and b < m, exact: the product is formed in
// 128 bits and divided bit by bit.
uint64_t scaleDown(uint64_t a, uint64_t b, uint64_t m)
{
    // As a is below 2^32, each partial product fits in 64 bits.
    uint64_t low = a * (b & 0xFFFFFFFFu);
    uint64_t middle = a * (b >> 32);
    uint64_t lo = low + (middle << 32);
    uint64_t hi = (middle >> 32) + (lo < low ? 1 : 0);
    uint64_t quotient = 0;
    uint64_t rest = hi;
    for (int bit = 63; bit >= 0; --bit) {
        // A bit shifted out stands for 2^64, which exceeds m, so m must be subtracted even if the
        // remaining bits look smaller.
        bool carry = (rest >> 63) != 0;
        rest = (rest << 1) | ((lo >> bit) & 1);
        quotient <<= 1;
        if (carry || rest >= m) {
            rest -= m;
            quotient |= 1;
        }
    }
    return quotient;
}

} // namespace

int32_t graphBarTop(int32_t h, uint64_t value, uint64_t maximum)
{
    int32_t full = h - 2;
    if (full <= 0)
        return 0;
    if (maximum == 0 || value >= maximum)
        return 0;
    // With h = 102, 25 of 100 takes 25 of the 100 pixels and the top is row 75.
    return full - static_cast<int32_t>(scaleDown(uint64_t(full), value, maximum));
}

Rect graphValueBox(const Point& crosshair, const Point& box, int32_t w, int32_t h)
{
    int32_t left = w - box.x;
    // A box 40 wide in a window of 200 starts at 160; a line at 170 moves it to 127.
    if (left < crosshair.x)
        left = crosshair.x - box.x - 3;
    int32_t top = crosshair.y + 1;
    if (top + box.y > h)
        top = crosshair.y - box.y;
    return Rect(Point(left, top), box);
}

Rect graphTimeBox(const Point& crosshair, const Point& box, int32_t h)
{
    int32_t left = crosshair.x - box.x;
    if (left < 0)
        left = crosshair.x + 1;
    int32_t top = box.y > crosshair.y ? h - box.y : 0;
    return Rect(Point(left, top), box);
}
