// The dashboard strip's window-free rules: right-to-left places that hide
// what does not fit, the drop position and the move it makes, and the
// saved applets restored in order with what no longer resolves skipped.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/dashboard/dashboard_layout.h"
#include "api/dashboard/dashboard_settings.h"
#include "foundation/member_type.h"
#include "kwt/persist/persistent.h"
#include "kwt/persist/settings_message.h"
#include "kwt/persist/settings_store.h"
#include "kwt/persist/settings_values.h"

namespace {

std::vector<Rect> visibleBounds(const vector<AppletPlace>& places)
{
    std::vector<Rect> out;
    for (const AppletPlace& p : places)
        if (p.visible)
            out.push_back(p.bounds);
    return out;
}

// From the right edge (minus 4) leftwards with 4 pixels between; an applet
// that would pass the left edge hides while later, narrower ones still
// show; each is centred vertically.
TEST(DashboardLayout, RightToLeftHidingWhatDoesNotFit)
{
    struct Case {
        const char* what;
        int32_t width;
        std::vector<Point> sizes;
        std::vector<bool> visible;
        std::vector<Rect> bounds;
    } cases[] = {
        {"all fit", 200, {{50, 10}, {40, 20}}, {true, true}, {Rect(146, 5, 196, 15), Rect(102, 0, 142, 20)}},
        {"the second is too wide", 100, {{50, 10}, {60, 20}}, {true, false}, {Rect(46, 5, 96, 15)}},
        {"a narrower one after a hidden one",
         100,
         {{50, 10}, {60, 20}, {30, 20}},
         {true, false, true},
         {Rect(46, 5, 96, 15), Rect(12, 0, 42, 20)}},
        {"none fits", 20, {{50, 10}}, {false}, {}},
        {"nothing shown", 100, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vector<Point> sizes;
        for (const Point& p : c.sizes)
            sizes.add(p);
        vector<AppletPlace> places = layoutApplets(Rect(0, 0, c.width, 20), sizes);
        ASSERT_EQ(c.visible.size(), places.size());
        for (uint32_t i = 0; i < places.size(); ++i)
            EXPECT_EQ(c.visible[i], places[i].visible) << i;
        EXPECT_EQ(c.bounds, visibleBounds(places));
    }
    vector<Point> none;
    EXPECT_EQ(16, dashboardHeight(0, none));
    vector<Point> two;
    two.add(Point(10, 18));
    two.add(Point(10, 22));
    EXPECT_EQ(22, dashboardHeight(20, two));
    EXPECT_EQ(30, dashboardHeight(30, two));
}

// Applets at [146,196), [102,142), [58,98) (list order, right to left).
TEST(DashboardLayout, DropPositionAndTheMoveItMakes)
{
    vector<Rect> b;
    b.add(Rect(146, 0, 196, 20));
    b.add(Rect(102, 0, 142, 20));
    b.add(Rect(58, 0, 98, 20));
    struct Case {
        int32_t x;
        uint32_t position;
    } cases[] = {
        {10, 3},  // left of the leftmost's middle: after it
        {77, 3},  // just left of the leftmost's middle
        {78, 2},  // right of its middle, inside it: before it
        {100, 2}, // in the gap right of it: its right neighbour's middle decides
        {121, 2}, // left of the middle applet's middle
        {130, 1}, {170, 1}, {180, 0}, {199, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.position, dropPosition(c.x, b)) << "x " << c.x;
    EXPECT_EQ(DASHBOARD_NONE, dropPosition(10, vector<Rect>()));
    EXPECT_EQ(196, dropLineX(0, b, 200));
    EXPECT_EQ(143, dropLineX(1, b, 200));
    EXPECT_EQ(55, dropLineX(3, b, 200));

    struct Move {
        uint32_t from, to;
        std::vector<int> order;
        uint32_t index;
    } moves[] = {
        {0, 0, {0, 1, 2}, 0}, {0, 1, {0, 1, 2}, 0}, // onto its own place: unchanged
        {0, 2, {1, 0, 2}, 1}, {0, 3, {1, 2, 0}, 2}, {2, 0, {2, 0, 1}, 0},
        {1, 3, {0, 2, 1}, 2}, {2, 9, {0, 1, 2}, 2}, // past the end: refused
    };
    for (const Move& m : moves) {
        vector<int> order;
        for (int i = 0; i < 3; ++i)
            order.add(i);
        const uint32_t index = moveEntry(order, m.from, m.to);
        EXPECT_EQ(m.order, std::vector<int>(order.begin(), order.end())) << m.from << " to " << m.to;
        EXPECT_EQ(m.index, index);
    }
}

struct KeepsWidth : IPersistent {
    void restoreState(IMessage*) override {}
    void saveState(IMessage* message, unsigned int) override { message->set("w", packData(width)); }
    unsigned int width = 0;
};

std::string nameIn(IMessage* m)
{
    string name;
    return unpackData(m->get("name"), name) ? std::string(name.data(), name.length()) : "<none>";
}

// A dashboard saved with three applets comes back in that order under the
// names registered now; a name no longer registered and an id no longer in
// the store are skipped. Saving fewer applets removes the others' messages.
TEST(DashboardSettings, SavedAppletsComeBackInOrderSkippingWhatNoLongerResolves)
{
    resetSettings();
    Reference<IMessage> board(createMessage());
    KeepsWidth wide;
    wide.width = 77;
    vector<SavedApplet> shown;
    shown.add(SavedApplet{string("CPU"), nullptr});
    shown.add(SavedApplet{string("Memory"), &wide});
    shown.add(SavedApplet{string("Disk"), nullptr});
    saveDashboard(board.get(), 0, shown);
    vector<uint32_t> ids;
    ASSERT_NE(nullptr, board->get("dboard"));
    mbr_type_Array.fromBytes(&mbr_type_Array, &ids, *board->get("dboard"));
    ASSERT_EQ(3u, ids.size());
    unsigned int w = 0;
    ASSERT_TRUE(getU32(getSettings(ids[1], nullptr, 0)->get("w"), &w));
    EXPECT_EQ(77u, w) << "the window's own keys join its message";

    struct Case {
        const char* what;
        std::vector<const char*> registered;
        bool dropSecondMessage;
        std::vector<uint32_t> restored;
    } cases[] = {
        {"all registered, in another order", {"Disk", "Memory", "CPU"}, false, {2, 1, 0}},
        {"the first name is gone", {"Memory", "Disk"}, false, {0, 1}},
        {"nothing registered", {}, false, {}},
        {"the second message left the store", {"CPU", "Memory", "Disk"}, true, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.dropSecondMessage)
            removeSettings(ids[1]);
        vector<string> registered;
        for (const char* n : c.registered)
            registered.add(string(n));
        vector<RestoredApplet> back = savedApplets(board.get(), registered);
        std::vector<uint32_t> got;
        for (const RestoredApplet& r : back) {
            got.push_back(r.registered);
            EXPECT_EQ(c.registered[r.registered], nameIn(r.message));
        }
        EXPECT_EQ(c.restored, got);
    }

    // Saved again with one applet: the same first id, the others' messages
    // leave the store.
    shown.erase(shown.begin() + 1, shown.end());
    saveDashboard(board.get(), 0, shown);
    vector<uint32_t> now;
    mbr_type_Array.fromBytes(&mbr_type_Array, &now, *board->get("dboard"));
    EXPECT_EQ((std::vector<uint32_t>{ids[0]}), std::vector<uint32_t>(now.begin(), now.end()));
    EXPECT_EQ(nullptr, getSettings(ids[2], nullptr, 0));
    resetSettings();
}

} // namespace
