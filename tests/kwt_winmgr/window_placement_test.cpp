// Where new work windows go: centred at their preferred size, kept inside
// the area at their minimum size, stepped by the caption height past
// windows of the same type, restarting at the left or top edge.
#include <gtest/gtest.h>

#include "kwt/winmgr/window_placement.h"
#include "kwt/winmgr/window_state_values.h"
#include "tests/kwt_widget/vector_of.h"

namespace {

// Lets a table row write its taken corners as a braced list; an empty list means there is no
// window to step past.
vector<Point> cornersOf(std::initializer_list<Point> points) { return vectorOf<Point>(points); }

TEST(WindowPlacement, Cases)
{
    const Rect area(0, 0, 800, 600);
    // An empty stored rectangle stands for no remembered place, so the preferred size decides.
    // Centring 400 by 300 in 800 by 600 gives left (800 - 400) / 2 = 200 and top (600 - 300) / 2 =
    // 150.
    const struct {
        const char* what;
        Rect stored;
        Point preferred, minimum;
        vector<Point> corners;
        Rect expected;
    } cases[] = {
        {"centred", Rect(), Point(400, 300), Point(100, 80), cornersOf({}), Rect(200, 150, 600, 450)},
        {"larger than the area: at the top-left, cut to it", Rect(), Point(1000, 700), Point(100, 80), cornersOf({}),
         Rect(0, 0, 800, 600)},
        {"stored place kept", Rect(30, 40, 330, 240), Point(400, 300), Point(100, 80), cornersOf({}),
         Rect(30, 40, 330, 240)},
        {"stored place pulled inside", Rect(700, 500, 1000, 700), Point(400, 300), Point(100, 80), cornersOf({}),
         Rect(500, 400, 800, 600)},
        {"grown to the minimum", Rect(10, 10, 50, 30), Point(400, 300), Point(100, 80), cornersOf({}),
         Rect(10, 10, 110, 90)},
        {"one step past a window at the same corner", Rect(), Point(400, 300), Point(100, 80),
         cornersOf({Point(200, 150)}), Rect(220, 170, 620, 470)},
        {"two steps", Rect(), Point(400, 300), Point(100, 80), cornersOf({Point(200, 150), Point(220, 170)}),
         Rect(240, 190, 640, 490)},
        {"past the right edge: restarts at left 0", Rect(), Point(790, 300), Point(100, 80), cornersOf({Point(5, 150)}),
         Rect(0, 170, 790, 470)},
        {"past the bottom edge: restarts at top 0", Rect(), Point(400, 590), Point(100, 80), cornersOf({Point(200, 5)}),
         Rect(220, 0, 620, 590)},
    };
    for (const auto& c : cases) {
        // The 3 bounds the number of steps and the 20 is the distance of one step on both axes.
        // With a width of 790, the step from (5, 150) gives left 25 and right edge 815, past 800,
        // so left returns to 0 while top keeps its 170.
        const Rect got = placeManagedWindow(c.stored, c.preferred, c.minimum, area, c.corners, 3, 20);
        EXPECT_EQ(c.expected, got) << c.what << ": " << got.left << "," << got.top << "," << got.right << ","
                                   << got.bottom;
    }
}

TEST(WindowPlacement, StepsAreBoundedByTheNumberOfWindows)
{
    // Every corner taken: at most as many steps as there are windows.
    const vector<Point> corners = cornersOf({Point(200, 150), Point(220, 170), Point(240, 190), Point(260, 210)});
    // The count of 2 ends the search at (240, 190), although that corner is in the list too.
    EXPECT_EQ(Rect(240, 190, 640, 490),
              placeManagedWindow(Rect(), Point(400, 300), Point(1, 1), Rect(0, 0, 800, 600), corners, 2, 20));
}

TEST(WindowStateValues, IdListsAndKindKeys)
{
    vector<unsigned int> ids;
    ids.add(1);
    // Four different bytes make the byte order visible.
    ids.add(0x01020304);
    const string packed = packIds(ids);
    ASSERT_EQ(8u, packed.length());
    // Each id takes four bytes, lowest first. The packed string holds zero bytes, so it is
    // compared by length and memcmp, not as C text.
    EXPECT_EQ(0, memcmp(packed.c_str(), "\x01\x00\x00\x00\x04\x03\x02\x01", 8));
    vector<unsigned int> back;
    ASSERT_TRUE(unpackIds(&packed, back));
    ASSERT_EQ(2u, back.size());
    EXPECT_EQ(0x01020304u, back[1]);

    // Seven bytes hold one whole id and three left-over bytes; unpacking still succeeds, with one
    // id.
    const string ragged(packed.c_str(), 7); // a partial id at the end is ignored
    vector<unsigned int> partial;
    ASSERT_TRUE(unpackIds(&ragged, partial));
    EXPECT_EQ(1u, partial.size());
    vector<unsigned int> none;
    // A null string reports failure, which tells an absent value from a list that was read.
    EXPECT_FALSE(unpackIds(nullptr, none));
    // The key is both parts joined in order, with no separator.
    EXPECT_EQ(string("srvcdhcp"), kindKey(string("srvc"), string("dhcp")));
}

} // namespace
