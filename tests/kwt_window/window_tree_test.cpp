// The child list, realizing, visibility, geometry and hit-testing of windows.
#include <gtest/gtest.h>

#include "kwt/window/window_state.h"
#include "tests/kwt_window/window_fixtures.h"

namespace {

// Builds small window trees and checks their order, realizing, showing, geometry and hit-testing.
// This helper gathers the direct children by asking for the one after null and then after each
// child found, the walk the order checks rely on. Adding to a tree hands it a reference, so
// several tests keep bare pointers to boxes and need the frame to stay alive while they use them.
// Layout counters are set to zero just before the step under test, because creating and showing
// also lay windows out.
std::vector<IWindow*> childrenOf(IWindow* w)
{
    std::vector<IWindow*> out;
    for (IWindow* c = w->getChild(nullptr); c; c = w->getChild(c))
        out.push_back(c);
    return out;
}

TEST(WindowTree, AddBeforeRemoveAndZOrderKeepListAndIndexesInStep)
{
    Reference<Box> parent(new Box("p"));
    Reference<Box> a(new Box("a")), b(new Box("b")), c(new Box("c")), d(new Box("d"));
    parent->add(a);
    parent->add(c);
    // Inserting before c moves it from index 1 to 2, so the stored indexes have to be renumbered
    // along with the list.
    parent->addBefore(b, c);
    EXPECT_EQ(childrenOf(parent), (std::vector<IWindow*>{a, b, c}));
    EXPECT_EQ(a->getZOrder(), 0u);
    EXPECT_EQ(b->getZOrder(), 1u);
    EXPECT_EQ(c->getZOrder(), 2u);
    // One reference is the test's own, the other the list's.
    EXPECT_EQ(b->getReferenceCount(), 2) << "the list holds one reference";

    parent->add(d);
    // The list is a, b, c, d at this point; taking b out drops the list's reference but does not
    // reset the parent link.
    parent->remove(b);
    EXPECT_EQ(b->getReferenceCount(), 1);
    EXPECT_EQ(b->getParent(), parent.get()) << "a removed child keeps its parent";
    EXPECT_EQ(childrenOf(parent), (std::vector<IWindow*>{a, c, d}));
    EXPECT_EQ(parent->getChildrenCount(), 3u);
    EXPECT_EQ(parent->getLastChild(), d.get());
    // The hole was compacted because the entry before it was occupied.
    EXPECT_EQ(c->getZOrder(), 1u);

    // Moving d to the front shifts a and c up by one.
    EXPECT_TRUE(d->setZOrder(0));
    EXPECT_EQ(childrenOf(parent), (std::vector<IWindow*>{d, a, c}));
    // A position past the end is cut to the last one, so 99 means index 2 here.
    EXPECT_TRUE(a->setZOrder(99));
    EXPECT_EQ(childrenOf(parent), (std::vector<IWindow*>{d, c, a}));
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_EQ(childrenOf(parent)[i]->getZOrder(), i);
    EXPECT_FALSE(parent->setZOrder(0)) << "no parent";
}

TEST(WindowTree, VisibleChildrenSkipHiddenAndDisabledSubtreesDepthFirst)
{
    Reference<Frame> frame(new Frame());
    // Bare pointers: the frame's tree holds the references, so these stay usable as long as the
    // frame does.
    Box* a = new Box("a");
    Box* a1 = new Box("a1");
    Box* b = new Box("b");
    Box* b1 = new Box("b1");
    Box* c = new Box("c");
    Box* c1 = new Box("c1");
    frame->add(a);
    a->add(a1);
    frame->add(b);
    b->add(b1);
    frame->add(c);
    c->add(c1);
    frame->create(nullptr);
    // Hiding b takes out b and b1, disabling c takes out c and c1. The a branch remains, parent
    // before child, and the frame itself is not listed.
    b->setVisible(false);
    c->setEnabled(false);
    vector<IWindow*> visible;
    frame->getVisibleChildren(visible);
    ASSERT_EQ(visible.size(), 2u);
    EXPECT_EQ(visible[0], a);
    EXPECT_EQ(visible[1], a1);
    EXPECT_FALSE(b1->isShown()) << "shown follows the parents";
    // Being visible is the window's own setting and survives a hidden parent; being shown also
    // depends on the parents.
    EXPECT_TRUE(b1->isVisible());
    b->setVisible(true);
    EXPECT_TRUE(b1->isShown());
    frame->destroy();
    pumpPending();
}

TEST(WindowTree, ChildrenAreRealizedWithTheParentOrAtOnceUnderARealizedOne)
{
    Reference<Frame> frame(new Frame());
    Reference<Box> early(new Box("early"));
    // The frame has no native window yet, so the child waits for create.
    frame->add(early);
    EXPECT_FALSE(early->isRealized());
    frame->create(nullptr);
    EXPECT_TRUE(early->isRealized());
    EXPECT_TRUE(early->isLightweight());
    EXPECT_EQ(early->getHandle(), frame->getHandle()) << "a lightweight window draws into its host";
    // Both flags are set on the host, since it must paint on behalf of children that have no
    // native window.
    EXPECT_TRUE(frame->hasFlag(IWindow::FLAG_HAS_LIGHTWEIGHT_CHILDREN));
    EXPECT_TRUE(frame->hasFlag(IWindow::FLAG_OWN_PAINT));

    Reference<Box> late(new Box("late"));
    frame->add(late);
    EXPECT_TRUE(late->isRealized());
    EXPECT_TRUE(late->isShown());

    // An own-painting window answers WM_ERASEBKGND itself.
    EXPECT_EQ(SendMessageA(frame->getHandle(), WM_ERASEBKGND, 0, 0), 1);
    // A native window that found its IWindow through the property.
    EXPECT_EQ(IWindow::findWindow(frame->getHandle()), frame.get());
    EXPECT_EQ(frame->getClass(), string("quendrix_canvas"));

    Reference<Box> keep(late);
    frame->destroy();
    EXPECT_FALSE(frame->isRealized());
    EXPECT_FALSE(late->isRealized());
    EXPECT_TRUE(late->hasFlag(IWindow::FLAG_DESTROYED));
    // Destruction clears the parent link, unlike remove, which leaves it.
    EXPECT_EQ(late->getParent(), nullptr);
    EXPECT_EQ(IWindow::findWindow(nullptr), nullptr);
    EXPECT_EQ(frame->getReferenceCount(), 1) << "the native window's reference went with it";
}

TEST(WindowTree, SetBoundsCallsLayoutOnceForUnchangedSizeAndThroughPositionChangeOtherwise)
{
    Reference<Frame> frame(new Frame(Rect(10, 10, 210, 160)));
    frame->create(nullptr);
    frame->setVisible(true);
    // Showing queues messages that may lay the frame out, so they are dealt with before the bounds
    // are read and the counter is cleared.
    pumpPending();
    Rect r = frame->getBounds();

    frame->layouts = 0;
    // Moves the frame by 5 both ways and keeps its size.
    frame->setBounds(nullptr, Rect(r.left + 5, r.top + 5, r.right + 5, r.bottom + 5), 0);
    EXPECT_EQ(frame->layouts, 1) << "same size: layout now, none from WM_WINDOWPOSCHANGED";

    frame->layouts = 0;
    // Grows the frame by 40 by 20. A direct layout on top of the one from the position change
    // would make the count 2.
    frame->setBounds(nullptr, Rect(r.left, r.top, r.right + 40, r.bottom + 20), 0);
    EXPECT_EQ(frame->layouts, 1) << "new size: layout from WM_WINDOWPOSCHANGED only";
    EXPECT_EQ(frame->getBounds().size(), Point(r.width() + 40, r.height() + 20));

    // Lightweight: always exactly one layout.
    Reference<Box> box(new Box());
    frame->add(box);
    box->layouts = 0;
    box->setBounds(nullptr, Rect(1, 2, 30, 40), 0);
    // Repeats the same rectangle on purpose: a lightweight box is laid out even when nothing
    // changed, hence two layouts in all.
    box->setBounds(nullptr, Rect(1, 2, 30, 40), 0);
    EXPECT_EQ(box->layouts, 2);
    EXPECT_EQ(box->getBounds(), Rect(1, 2, 30, 40));
    frame->destroy();
}

// A box that keeps its bounds at the moment it was shown.
class ShownBox : public Box {
public:
    using Box::Box;
    void showingWindow(bool shown) override
    {
        // Reads the bounds during the call, because a later layout could change them and hide a
        // wrong order.
        if (shown)
            boundsWhenShown = getBounds();
    }
    // Starts empty, so a rectangle that is not empty proves the box was told of being shown after
    // it got its bounds.
    Rect boundsWhenShown = Rect(0, 0, 0, 0);
};

// Shared with the layout callback, which receives nothing but the frame. It must be set before the
// callback is installed.
ShownBox* placedChild = nullptr;
bool placedShownAtFrameLayout = false;

void placeChild(Frame* frame)
{
    // Sampled before the bounds are set: this records whether the child was already shown when its
    // parent laid out.
    placedShownAtFrameLayout = placedChild->isShown();
    Rect c = frame->getClientAreaBounds();
    placedChild->setBounds(nullptr, Rect(c.left + 4, c.top + 4, c.right / 2, c.bottom / 2), 0);
}

TEST(WindowTree, ShowingLaysEachWindowOutOnceAndBeforeItsChildrenAreShown)
{
    // The frame's layout places `placed` only; `loose` and `inner` are
    // placed by nobody and lay themselves out when shown.
    Reference<Frame> frame(new Frame(Rect(10, 10, 330, 250)));
    ShownBox* placed = new ShownBox("placed");
    Box* loose = new Box("loose");
    Box* inner = new Box("inner");
    frame->add(placed);
    frame->add(loose);
    placed->add(inner);
    placedChild = placed;
    frame->onLayout = placeChild;
    // Created hidden, so that the first showing happens inside the loop, after the counters are
    // cleared.
    frame->setVisible(false);
    frame->create(nullptr);
    // The second round shows the same windows again after hiding, and the rules must hold there
    // too.
    for (int round = 0; round < 2; ++round) {
        frame->layouts = placed->layouts = loose->layouts = inner->layouts = 0;
        // Set to the wrong answer first, so that false can come only from the callback having run.
        placedShownAtFrameLayout = true;
        frame->setVisible(true);
        EXPECT_TRUE(inner->isShown());
        EXPECT_EQ(frame->layouts, 1) << round;
        EXPECT_FALSE(placedShownAtFrameLayout) << round << ": the parent lays out before it shows its children";
        EXPECT_EQ(placed->layouts, 1) << round << ": placed by the parent's layout, not laid out again";
        EXPECT_EQ(loose->layouts, 1) << round << ": placed by nobody, it lays itself out";
        EXPECT_EQ(inner->layouts, 1) << round;
        EXPECT_EQ(placed->boundsWhenShown, placed->getBounds()) << round << ": shown at its final bounds";
        EXPECT_FALSE(placed->boundsWhenShown.isEmpty());
        frame->setVisible(false);
        EXPECT_FALSE(inner->isShown());
    }
    // Taken off before the pointer is cleared: a layout in between would call placeChild with a
    // null child.
    frame->onLayout = nullptr;
    placedChild = nullptr;
    frame->destroy();
}

TEST(WindowTree, HitTestingPicksFirstInListOrderAndDescendsOnlyThroughShownLightweights)
{
    Reference<Frame> frame(new Frame());
    Box* under = new Box("first");
    Box* over = new Box("second");
    Box* inner = new Box("inner");
    frame->add(under);
    frame->add(over);
    under->add(inner);
    frame->create(nullptr);
    // The first two boxes share the square 50..100, and the inner one is placed in the frame's
    // coordinates, not those of its parent.
    under->setBounds(nullptr, Rect(0, 0, 100, 100), 0);
    over->setBounds(nullptr, Rect(50, 50, 150, 150), 0);
    inner->setBounds(nullptr, Rect(10, 10, 40, 40), 0);

    // (60, 60) lies in both boxes and goes to the one added first. (45, 45) misses the inner box,
    // which ends at 40, and stays with its parent. (200, 200) hits no child, so the frame answers
    // for itself.
    struct Case {
        Point p;
        IWindow* expected;
    } cases[] = {
        {Point(60, 60), under}, {Point(120, 120), over},        {Point(20, 20), inner},
        {Point(45, 45), under}, {Point(200, 200), frame.get()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame->findChild(c.p), c.expected) << c.p.x << "," << c.p.y;

    under->setVisible(false);
    EXPECT_EQ(frame->findChild(Point(60, 60)), over);
    // The inner box keeps its own visible setting, but a hidden parent closes the way to it.
    EXPECT_EQ(frame->findChild(Point(20, 20)), frame.get());
    frame->destroy();
}

TEST(WindowTree, RelayoutGrowsToPreferredWithinMaximumAndParent)
{
    Reference<Frame> frame(new Frame(Rect(0, 0, 400, 300)));
    Box* box = new Box();
    frame->add(box);
    frame->create(nullptr);
    box->setBounds(nullptr, Rect(10, 10, 20, 20), 0);
    // The three sizes are chosen so that each limit shows: the width wants 80 but may not pass 70,
    // while the height of 60 is well under its maximum.
    box->minimum = Point(30, 15);
    box->preferred = Point(80, 60);
    box->maximum = Point(70, 500);
    box->relayout();
    EXPECT_EQ(frame->getBounds().size(), Point(400, 300)) << "relayout climbs to the top window";
    box->doRelayout();
    // The corner (10, 10) stays and the size grows from 10 by 10 to 30 by 15.
    EXPECT_EQ(box->getBounds(), Rect(10, 10, 40, 25)) << "without auto-expansion: the minimum";
    box->setAutoExpand(true);
    box->doRelayout();
    // 10 + 70 gives the right edge 80, and 10 + 60 the bottom 70.
    EXPECT_EQ(box->getBounds(), Rect(10, 10, 80, 70)) << "preferred, cut to the maximum width";
    // Blocking overrides auto-expansion without turning it off.
    box->blockAutoExpand(true);
    // Set back to the small size, so that the result cannot be left over from the expanded one.
    box->setBounds(nullptr, Rect(10, 10, 20, 20), 0);
    box->doRelayout();
    EXPECT_EQ(box->getBounds(), Rect(10, 10, 40, 25)) << "blocked: the minimum again";
    box->blockAutoExpand(false);
    // Kept inside the parent's client area.
    Rect client = frame->getClientAreaBounds();
    // Touches the right edge with a width of 10. The minimum of 30 does not fit to the right, so
    // the box has to move left by 20.
    box->setBounds(nullptr, Rect(client.right - 10, 10, client.right, 20), 0);
    box->setAutoExpand(false);
    box->doRelayout();
    EXPECT_EQ(box->getBounds(), Rect(client.right - 30, 10, client.right, 25));
    frame->destroy();
}

TEST(WindowTree, TextOfUnrealizedAndUnicodeWindows)
{
    Reference<Box> box(new Box());
    box->setText(string("  \thello world \t"));
    EXPECT_EQ(box->getTrimmedText(), string("hello world"));
    // Text made up of nothing but blanks trims to the empty string.
    box->setText(string(" \t "));
    EXPECT_EQ(box->getTrimmedText(), string());

    class Native : public IWindow {
    public:
        void realize(IWindow*) override { createWindow(nullptr, string("STATIC"), WS_POPUP, 0, nullptr, true); }
        // Treated as a top window because it is created without a parent.
        bool isTopWindow() override { return true; }
    };
    Reference<Native> native(new Native());
    // U+00E9 and U+4E2D in UTF-8: the window holds them as UTF-16.
    string text("caf\xC3\xA9 \xE4\xB8\xAD");
    // Set before there is a native window, so the object must keep the text and hand it over at
    // creation.
    native->setText(text);
    native->create(nullptr);
    ASSERT_TRUE(native->isRealized());
    EXPECT_EQ(native->getText(), text) << "given to the native window at creation";
    wchar_t wide[16] = {0};
    // Read through the wide call, past the toolkit's own conversion, to see what the window really
    // holds.
    GetWindowTextW(native->getHandle(), wide, 16);
    EXPECT_EQ(std::wstring(wide), std::wstring(L"caf\u00e9 \u4e2d"));
    // The UTF-8 form of U+0416, to check that a change after creation is converted as well.
    string other("\xD0\x96");
    native->setText(other);
    EXPECT_EQ(native->getText(), other);
    // The STATIC class was not subclassed: its messages never reach windowProc.
    DestroyWindow(native->getHandle());
    // Destroying the native window directly does not tell the object, so it is made to let go of
    // the handle here.
    native->detach();
}

} // namespace
