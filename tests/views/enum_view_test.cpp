// The enumeration and radio views on a real window: unlisted values kept or
// replaced, the mismatch rules, one reload for many list changes, error
// texts, "unknown" buttons and the counted disable of radio views.
#include <gtest/gtest.h>

#include <string>

#include "kwt/view/combo_view.h"
#include "kwt/view/enum_view.h"
#include "kwt/widget/text_edit.h"
#include "kwt/window/window_notifier.h"
#include "tests/kwt_edit/send_keys.h"
#include "views/enum_convertors.h"
#include "views/number_convertors.h"
#include "kwt/view/radio_view.h"
#include "kwt/widget/check_box.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/support/gui_pump.h"
#include "tests/views/view_fixture.h"

namespace {

// The title's colour carries the state of a view: red for an invalid value, which wins over
// modified, and blue for one that is valid but changed.
const Color RED(255, 0, 0);
const Color BLUE(0, 0, 255);

class EnumViewTest : public ::testing::Test {
protected:
    void SetUp() override { board = showBoard(); }
    // Messages are pumped after the board is cleared, so nothing left in the queue reaches the
    // next test.
    void TearDown() override
    {
        clearBoard(board.get());
        pumpPending();
    }
    // Creates the widgets of a view, places them on the next free row and loads the value. The
    // load comes last because it fills widgets that must exist by then. The caller keeps the view
    // alive.
    Placed add(IView* view)
    {
        Placed p;
        p.title = view->createTitle();
        p.editor = view->createEditor(p.title);
        // Rows are 34 apart: the first starts at 10, the second at 44. A view without an editor
        // gets a frame 60 high and so uses up two rows.
        int y = 10 + 34 * rows++;
        if (!p.editor) {
            place(board.get(), p.title, Rect(10, y, 480, y + 60));
            rows++;
        } else {
            place(board.get(), p.title, Rect(10, y, 130, y + 24));
            place(board.get(), p.editor, Rect(140, y, 480, y + 24));
        }
        view->load();
        pumpPending();
        return p;
    }

    Reference<Board> board;
    int rows = 0;
};

TEST_F(EnumViewTest, UnlistedValuesKeptOrReplaced)
{
    struct Case {
        bool keepUnlisted;
        uint32_t stored;
        Color colour;
        bool valid, modified;
        uint32_t afterStore;
    };
    // Asked from the system at run time, so the expected colour follows the desktop's settings.
    const Color plain = SysColor(COLOR_WINDOWTEXT);
    const Case cases[] = {
        {false, 2, plain, true, false, 2},
        {true, 2, plain, true, false, 2},
        // Replaced by the first entry, shown blue, stored as the first entry.
        {false, 9, BLUE, true, true, 1},
        // Kept: nothing selected, invalid.
        {true, 9, RED, false, true, 9},
    };
    for (const Case& c : cases) {
        Reference<TestEnum> e(new TestEnum({{1, "one"}, {2, "two"}}));
        uint32_t record = c.stored;
        Reference<EnumView> view(new EnumView("Mode", &record, e.get(), false, c.keepUnlisted));
        Placed p = add(view.get());
        std::string what = std::to_string(c.stored) + (c.keepUnlisted ? " kept" : " replaced");
        EXPECT_EQ(c.colour, p.title->getForeground()) << what;
        EXPECT_EQ(c.valid, view->isValid()) << what;
        EXPECT_EQ(c.modified, view->isModified()) << what;
        // An invalid view is not stored, which is why the kept 9 is still in the record
        // afterwards.
        if (c.valid)
            view->store();
        EXPECT_EQ(c.afterStore, record) << what;
        if (!c.valid) {
            string title, text;
            view->reportError(title, text);
            EXPECT_EQ("Wrong Mode", std::string(title.c_str()));
            EXPECT_EQ(0u, std::string(text.c_str()).find("Error in Mode - ")) << text.c_str();
            // " expected!" with its leading space is 10 characters long. The part between the two
            // fixed ends is left open.
            EXPECT_EQ(" expected!", std::string(text.c_str()).substr(text.length() - 10));
            // With nothing selected the live value has all bits set, not the 9 that is in the
            // record.
            EXPECT_EQ(~0u, *static_cast<uint32_t*>(view->getValue()));
        }
    }
}

TEST_F(EnumViewTest, ChoicesAndTheMismatchRules)
{
    Reference<TestEnum> e(new TestEnum({{1, "one"}, {2, "two"}, {3, "three"}}));
    // 9 is not listed, so the view begins in mismatch: it shows entry 1 and counts as modified
    // without any action by the user.
    uint32_t record = 9;
    Reference<Recorder> told(new Recorder());
    Reference<EnumView> view(new EnumView("Mode", &record, e.get(), false, false));
    view->addValueListener(told.get());
    Placed p = add(view.get());
    ASSERT_TRUE(view->isModified()); // replaced by the first entry
    size_t loads = told->events.size();

    // A load that selects another value tells the form, as a choice would;
    // one that finds the stored value shown does not.
    Reference<Recorder> form(new Recorder());
    getWindowNotifier()->addListener(view->getComboBox(), form.get(), WM_COMMAND, 1);
    // update() reloads a mismatched view although it shows modified.
    record = 2;
    view->update();
    EXPECT_EQ(1u, form->events.size());
    view->load();
    EXPECT_EQ(1u, form->events.size());
    getWindowNotifier()->removeListener(view->getComboBox(), form.get(), WM_COMMAND, 1);
    loads = told->events.size();
    EXPECT_FALSE(view->isModified());
    EXPECT_EQ(2u, *static_cast<uint32_t*>(view->getValue()));

    // A user's choice: changed, and the listeners hear the new value.
    view->getComboBox()->setValue(3);
    EXPECT_TRUE(view->isModified());
    EXPECT_EQ(BLUE, p.title->getForeground());
    EXPECT_EQ(loads + 1, told->events.size());
    // Picking the stored value again stays changed (no mismatch).
    view->getComboBox()->setValue(2);
    EXPECT_TRUE(view->isModified());
    // Modified alone does not decide whether update reloads. The substituted entry earlier was
    // replaced, but an edit by the user is not. Only store ends the edited state.
    view->update(); // edited: left alone
    EXPECT_EQ(2u, *static_cast<uint32_t*>(view->getValue()));
    view->store();
    EXPECT_FALSE(view->isModified());
    EXPECT_EQ(2u, record);
    (void)p;
}

TEST_F(EnumViewTest, ManyListChangesReloadOnce)
{
    Reference<TestEnum> e(new TestEnum({{1, "one"}}));
    uint32_t record = 5;
    Reference<Recorder> told(new Recorder());
    Reference<EnumView> view(new EnumView("Late", &record, e.get(), false, false));
    view->addValueListener(told.get());
    Placed p = add(view.get());
    ASSERT_EQ(BLUE, p.title->getForeground()); // the first entry stands in
    // Taken after the first load, so only events caused by the list changes are counted.
    size_t before = told->events.size();
    // 5 is missing from the first list and present in the other two. Three changes in a row must
    // lead to a single reload, which works with the final list.
    e->set({{1, "one"}, {4, "four"}}); // still without the stored value
    e->set({{1, "one"}, {4, "four"}, {5, "five"}});
    e->set({{1, "one"}, {5, "five"}});
    EXPECT_EQ(before, told->events.size()); // nothing until the timer fires
    pumpFor(50);
    EXPECT_EQ(before + 1, told->events.size());
    // The reload finds the stored 5 in the list, so the substituted entry gives way and the view
    // no longer counts as changed.
    EXPECT_FALSE(view->isModified());
    EXPECT_EQ(SysColor(COLOR_WINDOWTEXT), p.title->getForeground());
    EXPECT_EQ(5u, *static_cast<uint32_t*>(view->getValue()));
}

TEST_F(EnumViewTest, DisabledOrHiddenStoreReloads)
{
    Reference<TestEnum> e(new TestEnum({{1, "one"}, {2, "two"}}));
    uint32_t record = 1;
    Reference<EnumView> view(new EnumView("M", &record, e.get(), false, false));
    Placed p = add(view.get());
    view->getComboBox()->setValue(2);
    view->disable();
    EXPECT_FALSE(p.editor->isEnabled());
    EXPECT_EQ(SysColor(COLOR_GRAYTEXT), p.title->getForeground());
    // Storing a disabled view goes the other way: the record keeps its 1, and the chosen 2 is
    // thrown away by loading the 1 again.
    view->store();
    EXPECT_EQ(1u, record);
    EXPECT_EQ(1u, *static_cast<uint32_t*>(view->getValue()));
    // Enabled again first, so that hiding is the only reason left for not storing.
    view->enable();
    view->hide();
    EXPECT_FALSE(p.title->isVisible());
    view->store();
    EXPECT_EQ(1u, record);
}

TEST_F(EnumViewTest, RadioButtonsPerValue)
{
    // Buttons are numbered by position and not by value: button 2 stands for the value 7.
    Reference<TestEnum> e(new TestEnum({{0, "off"}, {1, ""}, {7, "on"}}));
    uint32_t record = 7;
    Reference<Recorder> told(new Recorder());
    Reference<RadioView> view(new RadioView("Switch", &record, e.get(), true));
    view->addValueListener(told.get());
    Placed p = add(view.get());
    EXPECT_EQ(nullptr, p.editor); // the buttons sit inside the frame
    ASSERT_EQ(3u, view->buttonCount());
    EXPECT_EQ("unknown", textOf(view->button(1)));
    EXPECT_TRUE(view->button(2)->isChecked());
    EXPECT_EQ(7u, *static_cast<uint32_t*>(view->getValue()));
    EXPECT_EQ(1u, told->events.size());

    // Disabling counts and greys the buttons and the title.
    uint32_t plainRecord = 1;
    Reference<RadioView> plain(new RadioView("Plain", &plainRecord, e.get(), false));
    Placed q = add(plain.get());
    // Two calls of disable need two of enable: after the first one the view, its buttons and its
    // title are still disabled, and only the second one restores them.
    plain->disable();
    plain->disable();
    plain->enable();
    EXPECT_FALSE(plain->isEnabled());
    EXPECT_FALSE(plain->button(0)->isEnabled());
    EXPECT_EQ(SysColor(COLOR_GRAYTEXT), q.title->getForeground());
    plain->enable();
    EXPECT_TRUE(plain->button(0)->isEnabled());
    EXPECT_EQ(SysColor(COLOR_WINDOWTEXT), q.title->getForeground());

    // A change of the record shows only after a load, and a load does not make the view modified.
    record = 0;
    view->load();
    EXPECT_TRUE(view->button(0)->isChecked());
    EXPECT_FALSE(view->isModified());
    size_t loads = told->events.size();

    // A click on another button is the user's change.
    Rect r = view->button(2)->getClientAreaBounds();
    Point centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // Press and release are sent through the board at the middle of the button, so the board's own
    // mouse handling takes part and not just the button's.
    sendMouse(board.get(), WM_LBUTTONDOWN, centre);
    sendMouse(board.get(), WM_LBUTTONUP, centre);
    EXPECT_TRUE(view->button(2)->isChecked());
    EXPECT_TRUE(view->isModified());
    EXPECT_EQ(loads + 1, told->events.size());
    EXPECT_EQ(7u, *static_cast<uint32_t*>(view->getValue()));
    // The click changes the live value at once, from 0 to 7, but the record only follows with
    // store.
    EXPECT_EQ(0u, record);
    view->store();
    EXPECT_EQ(7u, record);
    EXPECT_FALSE(view->isModified());
    EXPECT_TRUE(view->isValid());

    // An empty enumeration: no buttons, and no value.
    Reference<TestEnum> none(new TestEnum(std::map<unsigned int, std::string>()));
    uint32_t other = 3;
    Reference<RadioView> empty(new RadioView("None", &other, none.get(), false));
    add(empty.get());
    EXPECT_EQ(0u, empty->buttonCount());
    // With no button to take a value from, the result has all bits set and not the 3 from the
    // record.
    empty->syncValue();
    EXPECT_EQ(~0u, *static_cast<uint32_t*>(empty->getValue()));
}

TEST_F(EnumViewTest, ComboViewStrictAndPlain)
{
    Reference<TestEnum> e(new TestEnum({{1, "one"}, {2, "two"}}));
    Reference<IConvertor> names(enumConvertor(e.get(), 0, false));
    Reference<IConvertor> numbers(numberConvertor(10, 0, 100, 0xFFFFFFFFu, 0));
    const Color plain = SysColor(COLOR_WINDOWTEXT);
    struct Case {
        const char* what;
        bool strict;
        IConvertor* convertor;
        uint32_t stored;
        const char* shown;
        Color colour;
        bool valid, modified;
    };
    // The strict form replaces an unlisted 9 by the first entry and counts as modified. The plain
    // form keeps showing 250, which is above the limit of 100: it is invalid but not modified,
    // since nobody changed it.
    const Case cases[] = {
        {"strict, named", true, names.get(), 2, "two", plain, true, false},
        {"strict, unlisted", true, names.get(), 9, "one", BLUE, true, true},
        {"plain, in range", false, numbers.get(), 2, "2", plain, true, false},
        {"plain, rejected", false, numbers.get(), 250, "250", RED, false, false},
    };
    for (const Case& c : cases) {
        uint32_t record = c.stored;
        Reference<IView> view(comboValueView("Port", &record, c.convertor, e.get(), false, 6, c.strict));
        Placed p = add(view.get());
        EXPECT_EQ(c.shown, textOf(p.editor)) << c.what;
        EXPECT_EQ(c.colour, p.title->getForeground()) << c.what;
        EXPECT_EQ(c.valid, view->isValid()) << c.what;
        EXPECT_EQ(c.modified, view->isModified()) << c.what;
    }

    // An edited combo keeps the user's text on update; an unedited reloads.
    uint32_t record = 5;
    Reference<Recorder> told(new Recorder());
    Reference<ComboView> view(new ComboView("Port", &record, numbers.get(), e.get(), false, 6, false, true));
    view->addValueListener(told.get());
    Placed p = add(view.get());
    EXPECT_EQ(5u, *static_cast<uint32_t*>(view->getValue()));
    record = 6;
    view->update();
    EXPECT_EQ("6", textOf(p.editor));
    // Simulated keys go to the window that has the keyboard focus, so the board must be in front
    // and its edit field focused before they are sent.
    bringToFront(board->getHandle());
    view->getComboBox()->getEditor()->requestFocus();
    pumpPending();
    // End puts the caret behind the 6, so the typed 0 makes 60, which is still within 0 to 100.
    sendKeys({VK_END, '0'});
    settleInput();
    EXPECT_EQ("60", textOf(p.editor));
    EXPECT_EQ(BLUE, p.title->getForeground());
    EXPECT_EQ(60u, *static_cast<uint32_t*>(view->getValue()));
    // The record changes behind an edited view. update must not replace the typed 60 by 7, and the
    // later store then overwrites the 7.
    record = 7;
    view->update();
    EXPECT_EQ("60", textOf(p.editor));
    view->store();
    EXPECT_EQ(60u, record);
    EXPECT_EQ(plain, p.title->getForeground());
    // The plain combo view keeps no live value.
    EXPECT_EQ(nullptr, Reference<IView>(comboView("P", &record, numbers.get(), e.get(), false, 0, false))->getValue());
}

} // namespace
