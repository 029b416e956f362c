#pragma once
// The arithmetic of a scroll bar, written for a vertical bar (x across, y
// along); a horizontal bar swaps x and y before and after. Positions run
// from the minimum to the last position, the largest one the thumb can
// take; products of positions and lengths are formed in 64 bits, so long
// tables cannot overflow them.
#include <stdint.h>

#include "foundation/geometry.h"

class ScrollRange {
public:
    ScrollRange() : minimum(0), last(0), page(0), position(0) {}

    // maximum is the last value the content has: a page of 0 leaves
    // nothing to scroll (last position 0, position 0).
    void setRange(int32_t minimum, int32_t maximum, int32_t page);
    // Clamped to [minimum, last position]; a last position below the
    // minimum yields the minimum.
    void setPosition(int32_t value);

    int32_t getMinimum() const { return minimum; }
    int32_t getLast() const { return last; }
    int32_t getPage() const { return page; }
    int32_t getPosition() const { return position; }
    int32_t getMaximum() const { return last + page - 1; }

private:
    int32_t minimum;
    int32_t last;
    int32_t page;
    int32_t position;
};

// Parts in the order presses test them; the last that holds a point wins.
enum ScrollPart {
    SCROLL_NONE = 0,
    SCROLL_FIRST_ARROW = 1,
    SCROLL_SECOND_ARROW = 2,
    SCROLL_TRACK_BEFORE = 3,
    SCROLL_TRACK_AFTER = 4,
    SCROLL_THUMB = 5,
};

enum { SCROLL_MIN_THUMB = 12 };

class ScrollGeometry {
public:
    // c: the bar's client rectangle in axis coordinates; t: its thickness.
    ScrollGeometry(const Rect& c, int32_t thickness, const ScrollRange& range);

    Rect part(int which) const;
    // The part under p, the last of 1 to 5 that holds it; SCROLL_NONE when none.
    int hit(const Point& p) const;
    // The position for a pointer at along-axis coordinate y while the thumb
    // is dragged by a point dragOffset below its start, clamped to the range.
    int32_t dragPosition(int32_t y, int32_t dragOffset) const;

    int32_t trackStart() const { return client.top + thickness; }
    int32_t trackEnd() const { return client.bottom - thickness; }
    int32_t thumbStart() const { return thumbTop; }
    int32_t thumbLength() const { return thumbSize; }

private:
    Rect client;
    int32_t thickness;
    ScrollRange range;
    int32_t thumbTop;
    int32_t thumbSize;
};
