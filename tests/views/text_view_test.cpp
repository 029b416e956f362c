// The text views on a real window: title colours through loads, keystrokes
// (SendInput) and stores, the counters of disable and hide, error texts,
// the string view's live text, the read-only views and Hide Passwords.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kwt/view/convertor_view.h"
#include "kwt/view/field_title.h"
#include "kwt/view/hide_passwords_value.h"
#include "kwt/view/password_view.h"
#include "kwt/view/secret_edit_view.h"
#include "kwt/view/string_view.h"
#include "kwt/view/text_edit_view.h"
#include "kwt/model/empty_event.h"
#include "kwt/widget/text_edit.h"
#include "tests/kwt_edit/send_keys.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/support/gui_pump.h"
#include "tests/views/view_fixture.h"
#include "views/hide_passwords.h"
#include "views/number_convertors.h"

namespace {

// A title turns red when the shown text is refused and blue when it is edited but valid. Red wins
// when both apply.
const Color RED(255, 0, 0);
const Color BLUE(0, 0, 255);

// Gives each test a board window to lay views out on. Tests work with raw view pointers, which
// stay usable because the list of references here keeps the views alive until it is cleared.
class TextViewTest : public ::testing::Test {
protected:
    void SetUp() override { board = showBoard(); }
    void TearDown() override
    {
        // The references go first and the windows after them. An editor may still hold its view
        // for tooltips, so a view can live on until its windows are gone, and the pump at the end
        // lets pending messages run out.
        views.clear();
        clearBoard(board.get());
        pumpPending();
    }
    // Places the view's title and editor in the next row and loads it.
    Placed add(IView* view, bool loadIt = true)
    {
        // The reference is taken before the view is used, so that a view created with plain new
        // has an owner from here on.
        views.push_back(Reference<IView>(view));
        Placed p;
        p.title = view->createTitle();
        p.editor = view->createEditor(p.title);
        // Rows are 30 pixels apart and 24 high: the first runs from 10 to 34, the second from 40
        // to 64, so neighbouring fields do not overlap.
        int y = 10 + 30 * rows++;
        // Some views have no editor apart from the title: they return null or the TITLE_IS_FIELD
        // marker, which is not a window and must not be placed. The title then takes the whole
        // width of the row.
        if (p.editor == nullptr || p.editor == TITLE_IS_FIELD) {
            place(board.get(), p.title, Rect(10, y, 480, y + 24));
        } else {
            if (p.title)
                place(board.get(), p.title, Rect(10, y, 130, y + 24));
            place(board.get(), p.editor, Rect(140, y, 480, y + 24));
        }
        if (loadIt)
            view->load();
        pumpPending();
        return p;
    }
    // Keys typed into the editor as a user types them.
    void type(IWindow* editor, const std::vector<WORD>& keys)
    {
        // Injected keys go to whatever window has the keyboard, so the board must be in front and
        // the editor focused before they are sent. The wait at the end lets the keystrokes arrive
        // before the caller checks their effect.
        bringToFront(board->getHandle());
        editor->requestFocus();
        pumpPending();
        sendKeys(keys);
        settleInput();
    }

    Reference<Board> board;
    std::vector<Reference<IView>> views;
    // Starts at 0 for each test, because googletest builds a new fixture object every time.
    int rows = 0;
};

TEST_F(TextViewTest, TitleColourFollowsLoadEditAndStore)
{
    string record("ab");
    Reference<StringConvertor> conv(new StringConvertor());
    IView* view = textView("Name", &record, conv.get(), 0, 1);
    Placed p = add(view);
    EXPECT_EQ("Name:", textOf(p.title));
    EXPECT_EQ("ab", textOf(p.editor));
    EXPECT_EQ(SysColor(COLOR_WINDOWTEXT), p.title->getForeground());
    EXPECT_FALSE(view->isModified());

    // End moves the caret behind the loaded text, so that the letter is appended. The key codes
    // carry no Shift, which is why 'C' arrives as a small c.
    type(p.editor, {VK_END, 'C'});
    EXPECT_EQ("abc", textOf(p.editor));
    EXPECT_EQ(BLUE, p.title->getForeground());
    EXPECT_TRUE(view->isModified());
    EXPECT_TRUE(view->isValid());
    EXPECT_EQ("ab", std::string(record.c_str())); // nothing written before store

    // The text is now abcx, edited and refused at once, and the title shows the refusal. Backspace
    // makes it valid again before the store.
    type(p.editor, {'X'});
    EXPECT_EQ(RED, p.title->getForeground());
    EXPECT_FALSE(view->isValid());

    type(p.editor, {VK_BACK});
    view->store();
    EXPECT_EQ("abc", std::string(record.c_str()));
    EXPECT_EQ(SysColor(COLOR_WINDOWTEXT), p.title->getForeground());
    EXPECT_FALSE(view->isModified());

    // A stored value that does not read is red on load, but not modified.
    record = "box";
    view->load();
    EXPECT_EQ(RED, p.title->getForeground());
    EXPECT_FALSE(view->isModified());
    EXPECT_FALSE(view->isValid());
}

TEST_F(TextViewTest, LoadIsNoEditAndUpdateKeepsEdits)
{
    string record("one");
    Reference<StringConvertor> conv(new StringConvertor());
    Reference<Recorder> live(new Recorder());
    IView* view = stringView("Live", &record, conv.get(), 0);
    // The listener is registered before add, so that the event of the first load is counted too.
    view->addValueListener(live.get());
    Placed p = add(view);
    EXPECT_EQ(1u, live->events.size()); // told after the load
    // The value of this view is its live text and not the record: further down it reads twoab
    // while the record still holds two.
    EXPECT_EQ("one", std::string(static_cast<string*>(view->getValue())->c_str()));

    record = "two";
    view->update(); // unedited: reloads
    EXPECT_EQ("two", textOf(p.editor));
    EXPECT_FALSE(view->isModified());
    EXPECT_EQ(2u, live->events.size());

    // The live text follows every keystroke.
    type(p.editor, {VK_END, 'A', 'B'});
    // Two events came before the typing and each letter adds one; moving the caret with End adds
    // none.
    EXPECT_EQ(4u, live->events.size());
    EXPECT_EQ("twoab", std::string(static_cast<string*>(view->getValue())->c_str()));

    record = "three";
    view->update(); // edited: left alone
    EXPECT_EQ("twoab", textOf(p.editor));
    EXPECT_TRUE(view->isModified());

    // Loading the text the editor already shows touches nothing.
    record = "twoab";
    view->load();
    EXPECT_FALSE(view->isModified());
    view->removeValueListener(live.get());
    type(p.editor, {'C'});
    // Four events were counted earlier and the fifth came before the listener was removed. The
    // last letter, typed after the removal, adds nothing.
    EXPECT_EQ(5u, live->events.size());
}

TEST_F(TextViewTest, StoreOfADisabledOrHiddenViewReloads)
{
    struct Case {
        const char* what;
        bool disable;
        bool hide;
    };
    // Either state alone must keep the edit out of the record, and so must the two together.
    const Case cases[] = {{"disabled", true, false}, {"hidden", false, true}, {"both", true, true}};
    for (const Case& c : cases) {
        string record("kept");
        Reference<StringConvertor> conv(new StringConvertor());
        IView* view = textView("F", &record, conv.get(), 0, 1);
        Placed p = add(view);
        type(p.editor, {VK_END, 'Z'});
        ASSERT_EQ("keptz", textOf(p.editor)) << c.what;
        if (c.disable)
            view->disable();
        if (c.hide)
            view->hide();
        // The store throws the edit away: the editor goes back to the record's text, and the parse
        // count of 0 shows that the convertor was not asked to write at all.
        view->store();
        EXPECT_EQ("kept", std::string(record.c_str())) << c.what;
        EXPECT_EQ("kept", textOf(p.editor)) << c.what;
        EXPECT_EQ(0, conv->parses) << c.what;
    }
}

TEST_F(TextViewTest, DisableAndHideNestAndASharedTitleGreysLast)
{
    string a("a"), b("b");
    Reference<StringConvertor> conv(new StringConvertor());
    IView* first = textView("Pair", &a, conv.get(), 0, 1);
    IView* second = textView("Pair", &b, conv.get(), 0, 1);
    Placed p = add(first);
    // The second view shares the first one's title.
    views.push_back(Reference<IView>(second));
    // The second view gets the first one's title window in place of creating its own. That is what
    // ties the two together, so that the title has to weigh the state of both.
    IWindow* secondEditor = second->createEditor(p.title);
    place(board.get(), secondEditor, Rect(140, 200, 480, 224));
    second->load();

    const Color grey = SysColor(COLOR_GRAYTEXT);
    first->disable();
    // The second view is still enabled, so the title keeps its normal colour. It greys when both
    // are disabled, and one of them coming back is enough to restore it.
    EXPECT_NE(grey, p.title->getForeground());
    EXPECT_FALSE(p.editor->isEnabled());
    second->disable();
    EXPECT_EQ(grey, p.title->getForeground());
    second->enable();
    EXPECT_EQ(SysColor(COLOR_WINDOWTEXT), p.title->getForeground());

    // Nested: two disables need two enables.
    first->disable();
    first->enable();
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(p.editor->isEnabled());
    first->enable();
    EXPECT_TRUE(first->isEnabled());
    EXPECT_TRUE(p.editor->isEnabled());

    // A disabled editor still takes a load, and stays disabled.
    first->disable();
    a = "new";
    first->load();
    EXPECT_EQ("new", textOf(p.editor));
    EXPECT_FALSE(p.editor->isEnabled());
    first->enable();

    // Hiding counts in the same way: after two hides and one show the view is still hidden. The
    // shared title disappears with it even though the second view was not hidden.
    first->hide();
    first->hide();
    first->show();
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(p.title->isVisible());
    first->show();
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(p.title->isVisible());
}

TEST_F(TextViewTest, ReportErrorTextsAndFocus)
{
    struct Case {
        const char* description;
        const char* text;
    };
    // An empty description is put in as it is, which leaves two spaces in a row before
    // "expected!".
    const Case cases[] = {
        {"text without x", "Error in Host - text without x expected!"},
        {"", "Error in Host -  expected!"},
    };
    for (const Case& c : cases) {
        string record("fine");
        Reference<StringConvertor> conv(new StringConvertor());
        conv->description = c.description;
        IView* view = textView("Host", &record, conv.get(), 0, 1);
        Placed p = add(view);
        // A second field on the board gives the focus another place to be, so that the check below
        // means something.
        add(textView("Other", &record, conv.get(), 0, 1));
        string title, text;
        // Both strings are filled in by the call, and the focus moves to the editor of the view
        // that reports. The pump lets that move finish before it is checked.
        view->reportError(title, text);
        pumpPending();
        EXPECT_EQ("Wrong Host", std::string(title.c_str()));
        EXPECT_EQ(c.text, std::string(text.c_str()));
        EXPECT_TRUE(p.editor->hasFocus());
    }
}

TEST_F(TextViewTest, ConvertorChangeRederivesTheState)
{
    string record("abc");
    // The argument gives the convertor a notifier, through which announce tells the view that the
    // rules have changed.
    Reference<StringConvertor> conv(new StringConvertor(true));
    IView* view = textView("N", &record, conv.get(), 0, 1);
    Placed p = add(view);
    conv->rejected = "b";
    // Neither the text nor the record changes here. The view checks the text it already shows
    // again, and abc now contains a refused letter.
    conv->announce();
    EXPECT_FALSE(view->isValid());
    EXPECT_EQ(RED, p.title->getForeground());
    conv->rejected = "x";
    conv->announce();
    EXPECT_TRUE(view->isValid());
    // An edited field stays modified.
    type(p.editor, {VK_END, 'D'});
    // A change of the convertor renews the verdict on the text but must not forget the user's
    // edit, so the title stays blue.
    conv->announce();
    EXPECT_TRUE(view->isModified());
    EXPECT_EQ(BLUE, p.title->getForeground());
    // Once its windows are gone the editor drops the view it asked for
    // tooltips, and the last release takes the view off the notifier.
    clearBoard(board.get());
    pumpPending();
    views.clear();
    EXPECT_EQ(0u, conv->changes->size());
}

TEST_F(TextViewTest, OneLineGivesTheEditFieldMoreTheMultiLineEditor)
{
    string record("a");
    Reference<StringConvertor> conv(new StringConvertor());
    // The number is the count of lines, and 0 behaves like 1. The change to the multi-line editor
    // lies between 1 and 2.
    for (unsigned int lines : {0u, 1u, 2u, 5u}) {
        Placed p = add(textView("L", &record, conv.get(), 0, lines));
        // The multi-line editor is a native window of its own; the edit
        // field paints into its parent's.
        EXPECT_EQ(lines >= 2, p.editor->getHandle() != board->getHandle()) << lines;
    }
}

TEST_F(TextViewTest, ReadOnlyViews)
{
    string record("a\nb\r\nc");
    Reference<StringConvertor> conv(new StringConvertor());
    Reference<Recorder> told(new Recorder());
    // Shows the record without letting it be edited, so its value is the record itself and not a
    // live copy as in the string view. Lone line feeds become carriage return and line feed on the
    // way into the editor.
    ConvertorView* view = new ConvertorView("RO", &record, conv.get(), 0, 3, false);
    view->addValueListener(told.get());
    Placed p = add(view);
    EXPECT_EQ("RO:", textOf(p.title));
    EXPECT_EQ("a\r\nb\r\nc", textOf(p.editor));
    EXPECT_EQ(1u, told->events.size());
    EXPECT_EQ(&record, view->getValue());
    EXPECT_EQ(p.editor, view->cast(TYPE_ID_WINDOW));
    EXPECT_TRUE(view->isValid() && !view->isModified() && view->isEnabled());
    // The editor still shows the old three lines, so a store that wrote would overwrite the z.
    record = "z";
    view->store(); // never writes
    EXPECT_EQ("z", std::string(record.c_str()));
    view->update(); // never modified: always reloads
    EXPECT_EQ("z", textOf(p.editor));

    // Without a title the editor is the title window, placed once.
    IView* bare = convertorView("", &record, conv.get(), 10, 1, false);
    views.push_back(Reference<IView>(bare));
    // The title comes first because createEditor takes it as its argument. A null editor then says
    // that there is nothing more to place, the case that add handles by giving the title the full
    // row.
    IWindow* titleWindow = bare->createTitle();
    EXPECT_NE(nullptr, titleWindow);
    EXPECT_EQ(nullptr, bare->createEditor(titleWindow));

    // A number without a value shows nothing, not the convertor's placeholder.
    unsigned int number = 0;
    Reference<IConvertor> numbers(numberConvertor(10, 0, 100, 0, 0));
    Placed n = add(numberTextView("Count", &number, numbers.get(), 6));
    EXPECT_EQ("", textOf(n.editor));
    // The view reads the number through its pointer at each load, so changing the variable shows
    // nothing until then. It is the last in the list because add appends.
    number = 42;
    views.back()->load();
    EXPECT_EQ("42", textOf(n.editor));

    // A line feed that already follows a carriage return is left alone, and just the lone ones
    // gain one.
    EXPECT_EQ("\r\n\r\nx\r\n", std::string(withCarriageReturns(string("\n\r\nx\n")).c_str()));
}

// A switch the test flips, as the main window's Hide Passwords.
class TestSwitch : public HidePasswordsSwitch {
public:
    TestSwitch() : source(createEventSource()) {}
    bool hidden() override { return on; }
    EventSource* notifier() override { return source.get(); }
    void flip(bool hide)
    {
        // The state is set before the event goes out, so that a listener asking hidden() while it
        // is being told gets the new answer.
        on = hide;
        Reference<IEvent> e(createEmptyEvent());
        source->fire(e.get());
    }
    bool on = true;
    Reference<EventSource> source;
};

TEST_F(TextViewTest, HidePasswordsMasksEveryOpenSecretField)
{
    TestSwitch hide;
    // Installed before the fields are created, so that they attach to this switch, and put back at
    // the end because the object lives on this stack frame.
    HidePasswordsSwitch* previous = setHidePasswordsSwitch(&hide);
    string one("secret"), two("other");
    Reference<StringConvertor> conv(new StringConvertor());
    Placed a = add(secretEditView("S1", &one, conv.get(), false, getHidePasswordsValue()));
    Placed b = add(secretEditView("S2", &two, conv.get(), true, getHidePasswordsValue()));
    EXPECT_EQ(2u, hide.source->size());

    // The text of a masked field reads the same as that of an open one, so masking can only be
    // seen in the pixels. This copies the editor's rectangle out of a capture of the board, row by
    // row, for comparison as a whole.
    auto picture = [&](IWindow* w) {
        Capture c(board.get());
        Rect r = w->getBounds();
        std::vector<uint32_t> px;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                px.push_back(c.pixel(x, y));
        return px;
    };
    auto maskedA = picture(a.editor), maskedB = picture(b.editor);
    hide.flip(false);
    pumpPending();
    EXPECT_NE(maskedA, picture(a.editor));
    EXPECT_NE(maskedB, picture(b.editor));
    hide.flip(true);
    pumpPending();
    // Hiding again must give back exactly the first picture, pixel for pixel.
    EXPECT_EQ(maskedA, picture(a.editor));
    EXPECT_EQ(maskedB, picture(b.editor));
    EXPECT_EQ("secret", textOf(a.editor));

    // A destroyed field stops listening.
    clearBoard(board.get());
    pumpPending();
    // Checked while the views are still alive: destroying the windows alone is what takes the
    // fields off the switch.
    EXPECT_EQ(0u, hide.source->size());
    views.clear();
    setHidePasswordsSwitch(previous);
}

TEST_F(TextViewTest, PasswordViewMasks)
{
    string record("pw");
    Placed p = add(passwordView("Password", &record));
    // The same record in an ordinary field serves as the comparison. The temporary Reference ends
    // with this statement, so the convertor then lives by whatever reference the view holds.
    Placed plain = add(textView("Plain", &record, Reference<StringConvertor>(new StringConvertor()).get(), 0, 1));
    Capture c(board.get());
    // The two editors stand in different rows but have the same size, so pixels are compared by
    // their offset from each top left corner. One difference is enough and ends both loops.
    Rect r = p.editor->getBounds(), q = plain.editor->getBounds();
    bool differs = false;
    for (int y = 0; y < r.bottom - r.top && !differs; ++y)
        for (int x = 0; x < r.right - r.left && !differs; ++x)
            differs = c.pixel(r.left + x, r.top + y) != c.pixel(q.left + x, q.top + y);
    EXPECT_TRUE(differs);
    EXPECT_EQ("pw", textOf(p.editor));
}

} // namespace
