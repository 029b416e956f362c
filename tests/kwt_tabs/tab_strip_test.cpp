// The tab strip's arithmetic with em 4: every title 40 x 13, so a tab is
// 56 x 25 and "..." (9 x 13) 25 x 25; tab i starts at origin + 4 + 56 i.
#include <gtest/gtest.h>

#include <vector>

#include "kwt/tabs/tab_strip.h"

namespace {

// Checks the tab strip's calculations on fixed sizes, so each expected rectangle can be worked out
// by hand. tabsOf() builds the tab list, computeTabRects() places the tabs in one unbroken row,
// and layoutTabStrip() picks the run of tabs that fits the client area and slides it to the left
// edge. hitTestTabStrip() reads the StripLayout that results, so a layout has to come before a hit
// test. Rectangles are indexed by tab, hidden ones included, and when there is a "..." button its
// rectangle follows the last tab's.
const int EM = 4;
const Point DOTS(9, 13);

// Both lists hold tab indexes, not numbers of tabs, and are used unchecked, so each entry must lie
// in 0 to count - 1: tabsOf(4, {2}) hides the third of four tabs.
vector<StripTab> tabsOf(int count, std::vector<int> hidden = {}, std::vector<int> empty = {})
{
    vector<StripTab> tabs;
    for (int i = 0; i < count; ++i)
        tabs.add(StripTab(Point(40, 13), true, false));
    for (int i : hidden)
        tabs[i].visible = false;
    for (int i : empty)
        tabs[i].empty = true;
    return tabs;
}

// The unqualified vector is not std::vector; the copy gives EXPECT_EQ a type it can compare and
// print rectangle by rectangle.
std::vector<Rect> toStd(const vector<Rect>& rects) { return std::vector<Rect>(rects.begin(), rects.end()); }

} // namespace

// gtest finds PrintTo by argument-dependent lookup, which would not see it inside the unnamed
// namespace above. Without it a failed comparison would not show the four edges.
void PrintTo(const Rect& r, std::ostream* out)
{
    *out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

TEST(TabStrip, MarginFollowsTheEm)
{
    Insets m = tabMargin(EM);
    EXPECT_EQ(m.left, 8);
    EXPECT_EQ(m.top, 6);
    EXPECT_EQ(m.right, 8);
    EXPECT_EQ(m.bottom, 6);
}

// With origin (10, 20) tab 0 runs from 10 + 4 = 14 to 14 + 56 = 70. Tab 1 would span 70 to 126;
// being selected it grows by 2 on both sides, to 68 and 128, and its top rises from 25 to 21. Its
// neighbours keep their places, so the rectangles overlap by 2. The fifth one is "...", ending at
// 182 + 25 = 207.
TEST(TabStrip, RectanglesExtendTheSelectedTabAndSkipHiddenOnes)
{
    vector<Rect> rects;
    computeTabRects(tabsOf(4, {2}), 1, DOTS, EM, Point(10, 20), rects);
    // Tab 1 stands out; the hidden tab 2 is 0 wide and tab 3 takes its place.
    std::vector<Rect> expected = {Rect(14, 25, 70, 50), Rect(68, 21, 128, 50), Rect(126, 25, 126, 50),
                                  Rect(126, 25, 182, 50), Rect(182, 25, 207, 50)};
    EXPECT_EQ(toStd(rects), expected);
}

// A client 200 wide holds three tabs and the button: 4 + 3 * 56 + 25 = 197. When the last shown
// tab is the selected one, its overhang pushes the button on by 2, to 174 + 25 = 199. A zero-width
// tab inside the run costs no room, which is why the case with tab 5 hidden shows indexes 4 to 7.
TEST(TabStrip, LayoutOfStripsThatFitOrOverflow)
{
    struct Case {
        const char* what;
        int count;
        std::vector<int> hidden;
        std::vector<int> empty;
        int selected;
        Rect client;
        int first;
        int last;
        std::vector<Rect> rects; // the shown run's tabs, then "..." when present
    } cases[] = {
        {"three tabs fit",
         3,
         {},
         {},
         0,
         Rect(0, 0, 300, 100),
         0,
         2,
         {Rect(2, 1, 62, 30), Rect(60, 5, 116, 30), Rect(116, 5, 172, 30)}},
        {"ten tabs, tab 7 selected",
         10,
         {},
         {},
         7,
         Rect(0, 0, 200, 100),
         6,
         8,
         {Rect(4, 5, 60, 30), Rect(58, 1, 118, 30), Rect(116, 5, 172, 30), Rect(172, 5, 197, 30)}},
        {"last tab selected, earlier tabs fill the room",
         10,
         {},
         {},
         9,
         Rect(0, 0, 200, 100),
         7,
         9,
         {Rect(4, 5, 60, 30), Rect(60, 5, 116, 30), Rect(114, 1, 174, 30), Rect(174, 5, 199, 30)}},
        {"a hidden tab before the selected one",
         10,
         {5},
         {},
         6,
         Rect(0, 0, 200, 100),
         4,
         7,
         {Rect(4, 5, 60, 30), Rect(60, 5, 60, 30), Rect(58, 1, 118, 30), Rect(116, 5, 172, 30), Rect(172, 5, 197, 30)}},
        {"an empty page's tab takes no room",
         3,
         {},
         {1},
         2,
         Rect(0, 0, 300, 100),
         0,
         2,
         {Rect(4, 5, 60, 30), Rect(60, 5, 60, 30), Rect(58, 1, 118, 30)}},
        {"a pane away from its parent's left edge",
         5,
         {},
         {},
         0,
         Rect(100, 50, 400, 150),
         0,
         4,
         {Rect(102, 51, 162, 80), Rect(160, 55, 216, 80), Rect(216, 55, 272, 80), Rect(272, 55, 328, 80),
          Rect(328, 55, 384, 80)}},
        {"nothing selected",
         6,
         {},
         {},
         -1,
         Rect(0, 0, 150, 100),
         0,
         1,
         {Rect(4, 5, 60, 30), Rect(60, 5, 116, 30), Rect(116, 5, 141, 30)}},
    };
    for (const Case& c : cases) {
        StripLayout strip;
        layoutTabStrip(tabsOf(c.count, c.hidden, c.empty), c.selected, DOTS, EM, c.client, strip);
        EXPECT_EQ(strip.firstShown, c.first) << c.what;
        EXPECT_EQ(strip.lastShown, c.last) << c.what;
        // The run is cut out with the expected indexes, so rects must hold at least c.last + 1
        // entries.
        std::vector<Rect> shown(strip.rects.begin() + c.first, strip.rects.begin() + c.last + 1);
        bool more = strip.rects.size() > static_cast<uint32_t>(c.count);
        if (more)
            shown.push_back(strip.rects.back());
        EXPECT_EQ(shown, c.rects) << c.what;
        // Tabs outside the shown run keep their entries too: ten tabs with a button give 11
        // rectangles, though only four are compared above.
        EXPECT_EQ(strip.rects.size(), static_cast<uint32_t>(c.count + (more ? 1 : 0))) << c.what;
    }
}

// With a count of 0 the button's index would also be 0, so the hit test has to answer -1 here
// rather than 0.
TEST(TabStrip, NoTabsNoStrip)
{
    StripLayout strip;
    layoutTabStrip(tabsOf(0), -1, DOTS, EM, Rect(0, 0, 100, 100), strip);
    EXPECT_TRUE(strip.rects.empty());
    EXPECT_EQ(hitTestTabStrip(strip, 0, -1, Point(10, 10)), -1);
}

TEST(TabStrip, HitTestOnlyFindsShownTabsAndTheButton)
{
    StripLayout fits;
    layoutTabStrip(tabsOf(3, {}, {1}), 0, DOTS, EM, Rect(0, 0, 300, 100), fits);
    StripLayout narrow;
    // This is the "ten tabs, tab 7 selected" layout from above: tabs 6 to 8 from x 4 to 172, then
    // "..." up to 197. A hit on the button answers the tab count, here 10, which no tab index can
    // equal.
    layoutTabStrip(tabsOf(10), 7, DOTS, EM, Rect(0, 0, 200, 100), narrow);
    struct Case {
        StripLayout* strip;
        int count;
        int selected;
        Point p;
        int expected;
    } cases[] = {
        {&fits, 3, 0, Point(61, 10), 0},   // the selected tab overlaps its neighbour
        {&fits, 3, 0, Point(70, 10), 2},   // after the empty tab 1
        {&fits, 3, 0, Point(3, 1), 0},     // the raised top of the selected tab
        {&fits, 3, 0, Point(70, 2), -1},   // above an unselected tab
        {&fits, 3, 0, Point(180, 10), -1}, // where "..." would be: there is none
        {&narrow, 10, 7, Point(20, 10), 6},   {&narrow, 10, 7, Point(100, 10), 7},  {&narrow, 10, 7, Point(130, 10), 8},
        {&narrow, 10, 7, Point(180, 10), 10}, {&narrow, 10, 7, Point(0, 10), -1}, // tab 5 slid out to the left
        {&narrow, 10, 7, Point(199, 10), -1}, {&narrow, 10, 7, Point(100, 40), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitTestTabStrip(*c.strip, c.count, c.selected, c.p), c.expected) << c.p.x << "," << c.p.y;
}

// With nothing selected, going forward starts at the first visible tab and going back at the last.
// A lone visible tab is its own successor, and -1 comes back only when no tab is visible.
TEST(TabStrip, CyclingSkipsHiddenTabsAndWraps)
{
    vector<StripTab> some = tabsOf(4, {1});
    vector<StripTab> none = tabsOf(3, {0, 1, 2});
    vector<StripTab> one = tabsOf(3, {0, 2});
    vector<StripTab> zero = tabsOf(0);
    vector<StripTab> withEmpty = tabsOf(3, {}, {1}); // an empty page's tab is still chosen
    struct Case {
        vector<StripTab>* tabs;
        int selected;
        bool forward;
        int expected;
    } cases[] = {
        {&some, 0, true, 2},  {&some, 3, true, 0},   {&some, 0, false, 3},     {&some, 2, false, 0},
        {&some, -1, true, 0}, {&some, -1, false, 3}, {&none, 1, true, -1},     {&one, 1, true, 1},
        {&one, 1, false, 1},  {&zero, -1, true, -1}, {&withEmpty, 0, true, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cycleTab(*c.tabs, c.selected, c.forward), c.expected) << c.selected << (c.forward ? " on" : " back");
}

TEST(TabStrip, ExtentSettlesForThreeTabsWhenCramped)
{
    vector<Rect> three;
    computeTabRects(tabsOf(3), 0, DOTS, EM, Point(0, 0), three);
    vector<Rect> ten;
    computeTabRects(tabsOf(10), 0, DOTS, EM, Point(0, 0), ten);
    // The origin given to tabStripExtent() must be the one the rectangles were computed with, as
    // the extent is measured from it: the tenth tab ends at 30 + 4 + 560 = 594, less 30 is 564.
    vector<Rect> tenAway;
    computeTabRects(tabsOf(10), 0, DOTS, EM, Point(30, 40), tenAway);
    // The answer is either the short or the full strip, nothing between. For ten tabs the switch
    // lies between widths 500 and 510, so a request for 510 is answered with 564, more than was
    // asked.
    struct Case {
        vector<Rect>* rects;
        uint32_t count;
        Point origin;
        int width;
        Point expected;
    } cases[] = {
        {&three, 3, Point(0, 0), -1, Point(172, 30)}, // three tabs are never squeezed
        {&three, 3, Point(0, 0), 0, Point(172, 30)},
        // Tabs 0 to 2 with the selected tab's overhang: 170 + 4, and "...".
        {&ten, 10, Point(0, 0), -1, Point(199, 30)},
        {&ten, 10, Point(0, 0), 0, Point(199, 30)},
        {&ten, 10, Point(0, 0), 500, Point(199, 30)},
        {&ten, 10, Point(0, 0), 510, Point(564, 30)},
        {&ten, 10, Point(0, 0), 600, Point(564, 30)},
        {&ten, 10, Point(0, 0), 16384, Point(564, 30)},
        {&tenAway, 10, Point(30, 40), 510, Point(564, 30)},
        {&tenAway, 10, Point(30, 40), -1, Point(199, 30)},
    };
    for (const Case& c : cases) {
        Point extent = tabStripExtent(*c.rects, c.count, c.origin, c.width);
        EXPECT_EQ(extent.x, c.expected.x) << c.count << " tabs, width " << c.width;
        EXPECT_EQ(extent.y, c.expected.y) << c.count << " tabs, width " << c.width;
    }
    vector<Rect> none;
    computeTabRects(tabsOf(0), -1, DOTS, EM, Point(0, 0), none);
    EXPECT_EQ(tabStripExtent(none, 0, Point(0, 0), -1), Point(0, 0));
}

// Lengths 0, -1 and 16384 come back untouched, while 16383 still shrinks: 16383 - 33 = 16350.
// Results stop at 0, since 3 - 4 = -1 would otherwise read as one of the untouched values.
TEST(TabStrip, SizeRequestsShrinkOnlyRealLengths)
{
    struct Case {
        int length;
        int by;
        int expected;
    } cases[] = {
        {0, 4, 0}, {-1, 4, -1}, {16384, 4, 16384}, {100, 4, 96}, {3, 4, 0}, {1, 4, 0}, {16383, 33, 16350},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reduceSizeRequest(c.length, c.by), c.expected) << c.length;
}
