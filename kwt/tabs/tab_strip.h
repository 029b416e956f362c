#pragma once
// The arithmetic of a strip of tabs: where each tab sits, which run of tabs
// is shown when they do not all fit beside the "..." button, what a point
// hits, where cycling lands and how much room the strip asks for.
#include <stdint.h>

#include "foundation/geometry.h"
#include "foundation/vector.h"
#include "kwt/panes/size_request.h"

// One tab as the strip sees it: its title's size in the strip's font.
struct StripTab {
    StripTab() : visible(true), empty(false) {}
    StripTab(Point text, bool visible, bool empty) : textSize(text), visible(visible), empty(empty) {}

    Point textSize;
    bool visible;
    // The page asks for no room at all; its tab takes none either.
    bool empty;
};

// The room around a title; em is getEMSize(0.2).
Insets tabMargin(int em);

// One rectangle per tab, then the "..." button's after the last tab, for a
// client area starting at origin. The selected tab stands out by em / 2 at
// the sides and em at the top; hidden and empty tabs are 0 wide.
void computeTabRects(const vector<StripTab>& tabs, int selected, Point dotsText, int em, Point origin,
                     vector<Rect>& out);

struct StripLayout {
    StripLayout() : firstShown(0), lastShown(-1) {}

    // One per tab, then the "..." button's only when the strip overflows.
    vector<Rect> rects;
    int firstShown;
    int lastShown;
};

// Fits the strip into the client area: when the tabs overflow it, a run that
// keeps the selected tab in view (at least two tabs), slid to where tab 0
// starts, and the "..." button right after it.
void layoutTabStrip(const vector<StripTab>& tabs, int selected, Point dotsText, int em, const Rect& client,
                    StripLayout& out);

// The tab under the point, the tab count for the "..." button, or -1.
int hitTestTabStrip(const StripLayout& strip, uint32_t count, int selected, Point point);

// The next visible tab from the selected one, wrapping; -1 when none is.
int cycleTab(const vector<StripTab>& tabs, int selected, bool forward);

// The room the strip asks for, as (width, height), for a width request
// (0 minimum, -1 preferred, SIZE_NO_LIMIT): a strip of many tabs that may
// not have its full width settles for three tabs and the "..." button.
// rects are computeTabRects' answer for the same origin.
Point tabStripExtent(const vector<Rect>& rects, uint32_t count, Point origin, int width);

// A size request passed on to a page inside a frame of the given thickness:
// real lengths shrink (never below 0), the special ones (0, -1, SIZE_NO_LIMIT) pass.
int reduceSizeRequest(int length, int by);
