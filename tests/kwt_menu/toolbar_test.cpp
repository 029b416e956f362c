// The toolbar: automatic ids, sorted groups, the "More..." overflow of a
// vertical bar, toggles, the default button and listeners.
#include <gtest/gtest.h>

#include <vector>

#include "kwt/app/default_button.h"
#include "kwt/gdi/dpi.h"
#include "kwt/menu/toolbar.h"
#include "tests/support/top_window.h"

namespace {

// Keeps one entry per event in three parallel vectors, so index i describes the same event in each
// of them. Attach it to toolbars only, because onEvent casts without checking the event's type.
class Recorder : public EventListener {
public:
    void onEvent(IEvent* event) override
    {
        ToolbarEvent* e = static_cast<ToolbarEvent*>(event);
        ids.push_back(e->getButtonId());
        commands.push_back(e->getCommand());
        sources.push_back(e->getSource());
    }
    std::vector<unsigned int> ids;
    std::vector<int> commands;
    std::vector<IToolbar*> sources;
};

// The height expected of a text button, built from getEMSize so that the sizes tested below follow
// its result instead of a fixed pixel count.
int buttonHeight() { return getEMSize(1.0f) + 2 * getEMSize(0.1f) + 9; }

// A toolbar inside a shown top-level window, so that mouse capture and
// focus are real.
struct Shown {
    // The bar joins the window before the window is created and sized. The pending messages are
    // handled last, so a test starts with the window already shown.
    explicit Shown(bool vertical, const Rect& bounds) : top(new TopWindow()), bar(createToolbar(vertical))
    {
        top->add(bar);
        top->create(nullptr);
        top->setBounds(nullptr, bounds, 0);
        top->setVisible(true);
        dispatchPending();
    }
    // Runs before the two references are dropped, so the window is destroyed while both objects
    // are still held.
    ~Shown() { top->destroy(); }
    Reference<TopWindow> top;
    Reference<IToolbar> bar;
};

} // namespace

TEST(Toolbar, AutomaticIdsStartAt16384)
{
    Reference<IToolbar> bar(createToolbar(false));
    EXPECT_EQ(bar->addButton(IToolbar::AUTOMATIC_ID, string("a"), nullptr, string()), 16384u);
    EXPECT_EQ(bar->addButton(IToolbar::AUTOMATIC_ID, string("b"), nullptr, string()), 16385u);
    EXPECT_EQ(bar->cast(3), static_cast<void*>(bar.get()));
}

// The ids go in as 5, 3, 9 and 20, 10, but the expected order from left to right is 3, 5, 9 and
// then 10, 20 against the right edge. With an inset of 2 in a bar 600 wide, the last button ends
// at 598.
TEST(Toolbar, GroupsAreSortedByIdAndTrailingStaysRight)
{
    Reference<IToolbar> bar(createToolbar(false));
    bar->addTextButton(5, string("Five"), nullptr);
    bar->addTextButton(3, string("Three"), nullptr);
    bar->addTextButton(9, string("Nine"), nullptr);
    bar->addTrailingButton(20, string("Twenty"), nullptr, string());
    bar->addTrailingButton(10, string("Ten"), nullptr, string());
    bar->setBounds(nullptr, Rect(0, 0, 600, 40), 0);
    Rect b3 = bar->getButton(3)->getBounds();
    Rect b5 = bar->getButton(5)->getBounds();
    Rect b9 = bar->getButton(9)->getBounds();
    Rect t10 = bar->getButton(10)->getBounds();
    Rect t20 = bar->getButton(20)->getBounds();
    EXPECT_EQ(b3.left, 2);
    EXPECT_EQ(b5.left, b3.right + 2);
    EXPECT_EQ(b9.left, b5.right + 2);
    EXPECT_EQ(t20.right, 598);
    EXPECT_EQ(t10.right + 2, t20.left);
    EXPECT_EQ(bar->getMoreMenu(), nullptr);
    // Removing a leading button leaves the trailing group where it was.
    bar->removeButton(5);
    EXPECT_EQ(bar->getButton(5), nullptr);
    // No setBounds comes in between: removeButton itself has to close the gap, moving button 9 to
    // where button 5 began.
    EXPECT_EQ(bar->getButton(9)->getBounds().left, b3.right + 2);
    EXPECT_EQ(bar->getButton(10)->getBounds(), t10);
    EXPECT_EQ(bar->getButton(20)->getBounds(), t20);
}

TEST(Toolbar, HorizontalBarNeverOverflows)
{
    Reference<IToolbar> bar(createToolbar(false));
    for (int i = 0; i < 6; ++i)
        bar->addTextButton(IToolbar::AUTOMATIC_ID, string("Button"), nullptr);
    // Far too narrow for six labelled buttons, yet neither a menu nor a "More..." button may
    // appear.
    bar->setBounds(nullptr, Rect(0, 0, 40, 30), 0);
    EXPECT_EQ(bar->getMoreMenu(), nullptr);
    EXPECT_EQ(bar->getButton(IToolbar::MORE_ID), nullptr);
}

TEST(Toolbar, VerticalBarMovesWhatDoesNotFitIntoMore)
{
    Reference<IToolbar> bar(createToolbar(true));
    bar->addTextButton(1, string("One"), nullptr);
    bar->addTextButton(2, string("Two"), nullptr);
    bar->addSeparator(3);
    bar->addTextButton(4, string("Four"), nullptr);
    bar->addTextButton(5, string("Five"), nullptr);
    bar->addSeparator(6);
    bar->addTextButton(7, string("Seven"), nullptr);
    int h = buttonHeight();
    // With h = 20 this is 4 + 154 / 2 = 81. Rows of 22, the separator counted as one, start at 2,
    // 24, 46 and 68; the fourth, button 4, would end at 88, past the bottom inset at 79, so it has
    // to go into the menu.
    int height = 4 + (7 * (h + 2)) / 2; // three and a half buttons
    // As short as its first three buttons (one of them a separator) and "More...".
    EXPECT_EQ(bar->computeSize(100, 0).y, 4 - 2 + 3 * (h + 2) + getEMSize(0.2f) + 2);
    bar->setBounds(nullptr, Rect(0, 0, 120, height), 0);
    IWindow* more = bar->getButton(IToolbar::MORE_ID);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->getBounds().bottom, height - 2);
    EXPECT_EQ(bar->getButton(1)->getBounds().top, 2);
    EXPECT_FALSE(bar->getButton(2)->getBounds().isEmpty());
    EXPECT_TRUE(bar->getButton(4)->getBounds().isEmpty());
    // The menu items carry the ids of the hidden buttons, so the checks below can look for 4 and
    // 5, a separator in third place, and 7.
    IMenu* menu = bar->getMoreMenu();
    ASSERT_NE(menu, nullptr);
    HMENU h2 = menu->getHandle();
    // The hidden separator before the first item is left out.
    ASSERT_EQ(GetMenuItemCount(h2), 4);
    EXPECT_EQ(GetMenuItemID(h2, 0), 4u);
    EXPECT_EQ(GetMenuItemID(h2, 1), 5u);
    EXPECT_EQ(GetMenuState(h2, 2, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuItemID(h2, 3), 7u);
}

TEST(Toolbar, ClicksReachTheListenerAndToggleFlips)
{
    Shown shown(false, Rect(40, 40, 400, 120));
    Reference<Recorder> recorder(new Recorder());
    IToolbar* bar = shown.bar;
    bar->addTextButton(30, string("Toggle"), recorder);
    bar->setToggle(30);
    // The button was added after the window got its size, so it is laid out here before its bounds
    // are read to find a point to click.
    bar->layout();
    IWindow* button = bar->getButton(30);
    Rect r = button->getBounds();
    Point inside(r.left + 3, r.top + 3);
    for (int i = 0; i < 2; ++i) {
        button->onLButtonDown(0, inside);
        button->onLButtonUp(0, inside);
        // The first click (i = 0) checks the button and the second unchecks it.
        EXPECT_EQ(bar->isChecked(30), i == 0);
    }
    ASSERT_EQ(recorder->ids.size(), 2u);
    EXPECT_EQ(recorder->ids[0], 30u);
    EXPECT_EQ(recorder->commands[0], -1);
    EXPECT_EQ(recorder->sources[0], bar);
    // Releasing outside the button is no click.
    button->onLButtonDown(0, inside);
    button->onLButtonUp(0, Point(r.right + 50, r.top));
    EXPECT_EQ(recorder->ids.size(), 2u);
    // The release has to give up the mouse capture even when it is outside the button and counts
    // as no click.
    EXPECT_EQ(IWindow::getCaptureWindow(), nullptr);
    // The two clicks left the button unchecked, so this sets the state it already has, and no
    // event may follow.
    bar->setChecked(30, false);
    EXPECT_EQ(recorder->ids.size(), 2u);
    EXPECT_FALSE(bar->isChecked(30));
    // An id without a button answers false.
    EXPECT_FALSE(bar->isChecked(999));
}

TEST(Toolbar, DefaultButtonIsPressedThroughItsInterface)
{
    Reference<IToolbar> bar(createToolbar(false));
    Reference<Recorder> recorder(new Recorder());
    bar->addTextButton(1, string("OK"), recorder);
    bar->addTextButton(2, string("Cancel"), recorder);
    EXPECT_FALSE(bar->hasDefaultButton());
    bar->setDefaultButton(1);
    // Only one button is the default at a time: choosing 2 takes the mark from 1, as the isDefault
    // checks show.
    bar->setDefaultButton(2);
    IDefaultButton* first = static_cast<IDefaultButton*>(bar->getButton(1)->cast(IDefaultButton::TYPE_ID));
    IDefaultButton* second = static_cast<IDefaultButton*>(bar->getButton(2)->cast(IDefaultButton::TYPE_ID));
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first->isDefault());
    EXPECT_TRUE(second->isDefault());
    // Pressing through the interface reaches the same listener as a click. It gives the first 2 in
    // the expected list, clickButton(2) gives the second, and the disabled button 1 adds nothing.
    second->press();
    bar->setButtonEnabled(1, false);
    bar->clickButton(1); // disabled: nothing
    bar->clickButton(2);
    EXPECT_EQ(recorder->ids, (std::vector<unsigned int>{2, 2}));
    bar->removeAllListeners();
    bar->clickButton(2);
    EXPECT_EQ(recorder->ids.size(), 2u);
}

TEST(Toolbar, EmptyTextHidesTheButton)
{
    Reference<IToolbar> bar(createToolbar(false));
    bar->addTextButton(1, string("Name"), nullptr);
    // An empty text both hides the button and makes its computed size zero, even when the
    // preferred size is asked for.
    bar->setButtonText(1, string());
    EXPECT_FALSE(bar->getButton(1)->isVisible());
    EXPECT_EQ(bar->getButton(1)->computeSize(-1, -1), Point(0, 0));
}
