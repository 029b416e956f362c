/*
 * Computes the rectangles of a strip of tabs, finds the tab under a point and picks the next tab
 * when cycling. layoutTabStrip gets its rectangles from computeTabRects, which puts one for the
 * dots behind those of the tabs; if the tabs do not fit, it slides them left as needed and sets
 * the dots after the last tab shown. hitTestTabStrip reads that result, so it needs the same tab
 * count and selection. Nothing is kept between calls.
 */
#include "kwt/tabs/tab_strip.h"

namespace {

int largest(int a, int b) { return a > b ? a : b; }

} // namespace

Insets tabMargin(int em) { return Insets(em + 4, em + 2, em + 4, em + 2); }

void computeTabRects(const vector<StripTab>& tabs, int selected, Point dotsText, int em, Point origin,
                     vector<Rect>& out)
{
    out.clear();
    out.reserve(tabs.size() + 1);
    Point frame = tabMargin(em).size();
    int x = origin.x + em;
    int top = origin.y + em + 1;
    for (uint32_t i = 0; i < tabs.size(); ++i) {
        const StripTab& tab = tabs[i];
        Point size = tab.textSize + frame;
        if (!tab.visible || tab.empty) {
            // A tab not shown still gets a rectangle, of zero width, so that rectangle i belongs
            // to tab i.
            out.add(Rect(x, top, x, top + size.y));
            continue;
        }
        Rect r(Point(x, top), size);
        x += size.x;
        // With em 8 the selected tab grows by 4 on either side and 8 upwards. As x has already
        // moved by the plain width, it overlaps its neighbours instead of pushing them.
        if (static_cast<int>(i) == selected) {
            r.left -= em / 2;
            r.right += em / 2;
            r.top -= em;
        }
        out.add(r);
    }
    out.add(Rect(Point(x, top), dotsText + frame));
}

void layoutTabStrip(const vector<StripTab>& tabs, int selected, Point dotsText, int em, const Rect& client,
                    StripLayout& out)
{
    out.rects.clear();
    out.firstShown = 0;
    out.lastShown = -1;
    int count = static_cast<int>(tabs.size());
    if (count == 0)
        return;
    vector<Rect>& r = out.rects;
    computeTabRects(tabs, selected, dotsText, em, client.origin(), r);
    Rect dots = r.back();
    r.pop_back();
    out.lastShown = count - 1;
    // Right edges are compared with the pane's own right edge, so the strip
    // fits the same wherever the pane sits in its parent.
    if (r[count - 1].right <= client.right)
        return;
    int room = client.right - dots.width();

    // Starts one tab before the selected one, so the way back stays in view, and steps over tabs
    // of zero width.
    int first = largest(selected - 1, 0);
    while (first > 0 && r[first].width() == 0)
        --first;
    int base = r[first].left - r[0].left;
    int last = count - 1;
    // The first tab and the one after it are kept even if they do not fit. With first 0, room 200
    // and right edges 90, 170 and 260, the last shown is 1.
    for (int j = first + 2; j < count; ++j) {
        if (r[j].right - base > room) {
            last = j - 1;
            break;
        }
    }
    // When the end of the strip is in view, spare room is filled with earlier tabs.
    if (last == count - 1)
        while (first > 0 && r[0].left + r[count - 1].right - r[first - 1].left <= room)
            --first;
    if (first > 0) {
        int shift = r[first].left - r[0].left;
        for (Rect& tab : r)
            tab.moveBy(-shift, 0);
    }
    dots.moveBy(r[last].right - dots.left, 0);
    r.add(dots);
    out.firstShown = first;
    out.lastShown = last;
}

int hitTestTabStrip(const StripLayout& strip, uint32_t count, int selected, Point point)
{
    const vector<Rect>& r = strip.rects;
    // A layout made for another number of tabs is refused, which keeps the indexes below in range.
    if (r.size() < count || strip.lastShown >= static_cast<int>(count))
        return -1;
    bool selectedShown = selected >= strip.firstShown && selected <= strip.lastShown;
    // Tested first because the enlarged selected tab overlaps its neighbours.
    if (selectedShown && r[selected].includes(point))
        return selected;
    for (int i = strip.firstShown; i <= strip.lastShown; ++i)
        if (i != selected && r[i].includes(point))
            return i;
    if (r.size() > count && r[count].includes(point))
        return static_cast<int>(count);
    return -1;
}

int cycleTab(const vector<StripTab>& tabs, int selected, bool forward)
{
    int count = static_cast<int>(tabs.size());
    int i = selected;
    // Wraps at both ends and reaches the starting tab last; -1 if no tab is visible.
    for (int step = 0; step < count; ++step) {
        i += forward ? 1 : -1;
        if (i >= count)
            i = 0;
        if (i < 0)
            i = count - 1;
        if (tabs[i].visible)
            return i;
    }
    return -1;
}

Point tabStripExtent(const vector<Rect>& rects, uint32_t count, Point origin, int width)
{
    if (count == 0 || rects.size() < count + 1)
        return Point(0, 0);
    const Rect& last = rects[count - 1];
    int strip = last.right - origin.x;
    int height = last.bottom - origin.y;
    // Four adjacent tabs 50 wide at the origin need 200. A width of 120 falls short of the third
    // tab's edge at 150, so the answer becomes the widest three neighbours, 154, plus the dots; a
    // width of 180 still answers 200.
    if (count > 3 && (width < strip || width == -1) && (width <= 0 || width < rects[count - 2].right - origin.x)) {
        int widest = 0;
        for (uint32_t i = 0; i + 2 < count; ++i)
            widest = largest(widest, rects[i + 2].right - rects[i].left + 4);
        strip = widest + rects[count].width();
    }
    return Point(strip, height);
}

int reduceSizeRequest(int length, int by)
{
    // Lengths outside 1 to 16383 pass unchanged; within, the result stops at 0, so 100 reduced by
    // 120 gives 0.
    if (length < 1 || length > 16383)
        return length;
    return largest(length - by, 0);
}
