/*
 * Places the arrows, track and thumb along one axis and converts between scroll positions and
 * pixels. ScrollRange keeps the clamped position; ScrollGeometry takes a copy of it at
 * construction and computes the thumb there, so an object built before a range change still
 * describes the old thumb.
 */
#include "kwt/widget/scroll_geometry.h"

void ScrollRange::setRange(int32_t min, int32_t maximum, int32_t pageSize)
{
    minimum = min;
    last = pageSize > 0 ? (int32_t)((int64_t)maximum - pageSize + 1) : 0;
    page = pageSize;
    if (page == 0)
        position = 0;
    // Clamps the kept position to the new limits: position 70 becomes 30 when the last position
    // drops to 30.
    setPosition(position);
}

void ScrollRange::setPosition(int32_t value)
{
    const int32_t below = value < last ? value : last;
    position = below > minimum ? below : minimum;
}

ScrollGeometry::ScrollGeometry(const Rect& c, int32_t t, const ScrollRange& r)
    : client(c), thickness(t), range(r), thumbTop(0), thumbSize(0)
{
    // Travel L: the track plus the pixel the thumb shares with each arrow.
    const int64_t travel = (int64_t)c.height() - 2 * (int64_t)t + 2;
    const int64_t span = (int64_t)r.getLast() - r.getMinimum();
    int64_t length = travel;
    int64_t offset = 0;
    if (span >= 1) {
        const int64_t total = span + r.getPage();
        if (total > 0) {
            // Proportional and rounded to nearest: height 100, thickness 16, positions 0 to 80 and
            // page 20 give travel 70 and (20 * 70 + 50) / 100 = 14. At position 40 the offset is
            // then 56 * 40 / 80 = 28 and, with the client top at 0, the thumb starts at 43.
            length = ((int64_t)r.getPage() * travel + total / 2) / total;
            if (length < SCROLL_MIN_THUMB)
                length = SCROLL_MIN_THUMB;
        }
        // A bar shorter than the smallest thumb has no room to move it.
        const int64_t room = travel - length > 0 ? travel - length : 0;
        offset = room * ((int64_t)r.getPosition() - r.getMinimum()) / span;
    }
    const int64_t shown = travel - offset < length ? travel - offset : length;
    thumbTop = (int32_t)(c.top + offset + t - 1);
    thumbSize = (int32_t)(shown > 0 ? shown : 0);
}

Rect ScrollGeometry::part(int which) const
{
    const int32_t t = thickness;
    switch (which) {
    case SCROLL_FIRST_ARROW: return Rect(client.left, client.top, client.left + t, client.top + t);
    case SCROLL_SECOND_ARROW: return Rect(client.left, client.bottom - t, client.left + t, client.bottom);
    case SCROLL_TRACK_BEFORE: return Rect(client.left, trackStart(), client.right, thumbTop);
    case SCROLL_TRACK_AFTER: return Rect(client.left, thumbTop + thumbSize, client.right, trackEnd());
    case SCROLL_THUMB: return Rect(client.left, thumbTop, client.right, thumbTop + thumbSize);
    }
    return Rect();
}

int ScrollGeometry::hit(const Point& p) const
{
    int found = SCROLL_NONE;
    // The thumb is tested last because it overlaps an arrow by one pixel at either end of its
    // travel, and that pixel must drag the thumb.
    for (int which = SCROLL_FIRST_ARROW; which <= SCROLL_THUMB; ++which)
        if (part(which).includes(p))
            found = which;
    return found;
}

int32_t ScrollGeometry::dragPosition(int32_t y, int32_t dragOffset) const
{
    const int64_t travel = (int64_t)trackEnd() - trackStart() - thumbSize;
    const int64_t span = (int64_t)range.getLast() - range.getMinimum();
    // A thumb that fills its track has nowhere to go.
    if (travel <= 0 || span <= 0)
        return range.getPosition();
    const int64_t d = (int64_t)y - dragOffset - trackStart();
    // Half the travel is added for rounding: a 14-pixel thumb on a track from 16 to 84 has travel
    // 54, so y 48 with dragOffset 5 gives d = 27 and, over a span of 80, (27 + 27 * 80) / 54 = 40.
    int64_t p = range.getMinimum() + (travel / 2 + d * span) / travel;
    if (p > range.getLast())
        p = range.getLast();
    if (p < range.getMinimum())
        p = range.getMinimum();
    return (int32_t)p;
}
