// The multi-line editor on Wine's EDIT control: Enter to the dialog or into
// the text, Escape to the dialog, read-only look and focus without a caret,
// setText keeping or restoring selection and scroll, a long text opening at
// its end, and its listeners on the window notifier.
#include <gtest/gtest.h>

#include <string>

#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"
#include "kwt/widget/multi_line_edit.h"
#include "tests/kwt_edit/send_keys.h"
#include "tests/kwt_widget/widget_board.h"

namespace {

std::string manyLines(int n)
{
    std::string t;
    for (int i = 0; i < n; ++i)
        t += "line " + std::to_string(i) + "\r\n";
    return t;
}

class MultiLineEditTest : public ::testing::Test {
protected:
    void SetUp() override { board = showBoard(); }
    void TearDown() override
    {
        // The board is destroyed before the pump, so that messages posted while it closes are
        // handled here and not in the next test.
        board->destroy();
        pumpPending();
    }
    // The text is set before the editor joins the board, so it is the text the editor opens with.
    // Two editors made in one test lie on the same spot; the focus decides which of them gets the
    // keys.
    Reference<ITextEdit> make(bool enterForDialog, const std::string& text = std::string())
    {
        Reference<ITextEdit> e(createTextEdit(true, enterForDialog, false));
        e->setColumns(30);
        e->setRows(5);
        if (!text.empty())
            e->setText(string(text.c_str()));
        board->add(e.get());
        place(board.get(), e.get(), Rect(Point(20, 20), e->computeSize(0, 0)));
        e->setVisible(true);
        pumpPending();
        return e;
    }
    void focusOn(ITextEdit* e)
    {
        bringToFront(board->getHandle());
        SetFocus(e->getHandle());
        pumpPending();
    }
    // Asks the control the way the dialog manager does, with the pending key message behind
    // lParam. An answer of 0 means the control does not claim the key, which leaves it to the
    // dialog.
    UINT dialogCode(ITextEdit* e, WPARAM key)
    {
        MSG m = {e->getHandle(), WM_KEYDOWN, key, 0, 0, {0, 0}};
        return static_cast<UINT>(SendMessageA(e->getHandle(), WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&m)));
    }

    Reference<Board> board;
};

} // namespace

TEST_F(MultiLineEditTest, EnterGoesToTheDialogOrIntoTheTextAsTheFlagSays)
{
    Reference<ITextEdit> dialogEnter = make(true);
    Reference<ITextEdit> textEnter = make(false);
    EXPECT_EQ(dialogCode(dialogEnter.get(), VK_RETURN), 0u);
    EXPECT_EQ(dialogCode(dialogEnter.get(), VK_ESCAPE), 0u);
    EXPECT_EQ(dialogCode(textEnter.get(), VK_ESCAPE), 0u);
    // The control decides about Enter when it wants it.
    EXPECT_NE(dialogCode(textEnter.get(), VK_RETURN), 0u);
    EXPECT_TRUE(textEnter->getStyle() & ES_WANTRETURN);
    EXPECT_FALSE(dialogEnter->getStyle() & ES_WANTRETURN);
    // Typed into the editor that wants it, Enter breaks the line.
    focusOn(textEnter.get());
    // The letters are virtual keys, so without Shift they type lower case.
    sendKeys({'A', VK_RETURN, 'B'});
    EXPECT_EQ(std::string(textEnter->getText().c_str()), "a\r\nb");
}

TEST_F(MultiLineEditTest, ReadOnlyShowsTheFaceAndTakesTheFocusWithoutACaret)
{
    Reference<ITextEdit> e = make(false, "read only text");
    EXPECT_EQ(e->getBackground(), static_cast<Color>(SysColor(COLOR_WINDOW)));
    e->setEditable(false);
    EXPECT_FALSE(e->isEditable());
    EXPECT_TRUE(e->getStyle() & ES_READONLY);
    EXPECT_EQ(e->getBackground(), static_cast<Color>(SysColor(COLOR_BTNFACE)));
    Reference<Recorder> focus(new Recorder());
    e->addFocusListener(focus.get());
    focusOn(e.get());
    EXPECT_EQ(GetFocus(), e->getHandle());
    // Exactly one event: the focus arrives once and is not bounced away and back.
    EXPECT_EQ(focus->events.size(), 1u);
    GUITHREADINFO info = {};
    // GetGUIThreadInfo fails unless the size is filled in first.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
    EXPECT_NE(info.hwndCaret, e->getHandle());
    // An editable one shows its caret.
    Reference<ITextEdit> editable = make(false, "editable");
    focusOn(editable.get());
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
    EXPECT_EQ(info.hwndCaret, editable->getHandle());
    // Disabled: grey text.
    editable->setEnabled(false);
    EXPECT_EQ(editable->getForeground(), static_cast<Color>(SysColor(COLOR_GRAYTEXT)));
}

TEST_F(MultiLineEditTest, SetTextKeepsOrRestoresSelectionAndScroll)
{
    Reference<ITextEdit> e = make(false, manyLines(100));
    e->sendMessage(EM_LINESCROLL, 0, 40);
    e->setSelection(3, 9);
    pumpPending();
    // Read after the selection is set, so that any scrolling caused by the selection is already
    // part of the value compared below.
    int scrolled = static_cast<int>(e->sendMessage(EM_GETFIRSTVISIBLELINE, 0, 0));
    ASSERT_GT(scrolled, 0);
    // The same text: untouched.
    e->setText(string(manyLines(100).c_str()));
    unsigned int a = 0, end = 0;
    e->getSelection(&a, &end);
    EXPECT_EQ(a, 3u);
    EXPECT_EQ(end, 9u);
    EXPECT_EQ(static_cast<int>(e->sendMessage(EM_GETFIRSTVISIBLELINE, 0, 0)), scrolled);
    // Another text: selection and scroll come back.
    e->setText(string(("changed\r\n" + manyLines(100)).c_str()));
    // Positions come back as character offsets, not as the same words: 3 to 9 was "e 0\r\nl" and
    // is now "nged\r\n". The scroll likewise returns to the same line number, although the new
    // first line moved the old text down by one.
    e->getSelection(&a, &end);
    EXPECT_EQ(a, 3u);
    EXPECT_EQ(end, 9u);
    EXPECT_EQ(static_cast<int>(e->sendMessage(EM_GETFIRSTVISIBLELINE, 0, 0)), scrolled);
}

TEST_F(MultiLineEditTest, LongTextOpensAtItsEndAndCtrlASelectsAll)
{
    Reference<ITextEdit> e = make(true, manyLines(200));
    pumpFor(50);
    // Five rows at the end of 200 lines put the first visible line well above 150, so the bound
    // leaves room for differences in font height.
    EXPECT_GT(static_cast<int>(e->sendMessage(EM_GETFIRSTVISIBLELINE, 0, 0)), 150);
    focusOn(e.get());
    Reference<Recorder> keys(new Recorder());
    e->addKeyListener(keys.get());
    sendKeys({'A'}, false, true);
    // Both start at values other than the expected ones, so a call that writes nothing fails the
    // test.
    unsigned int a = 1, end = 0;
    e->getSelection(&a, &end);
    EXPECT_EQ(a, 0u);
    // The control's offsets count CR and LF as one character each, just as size() does.
    EXPECT_EQ(end, static_cast<unsigned int>(manyLines(200).size()));
    // Ctrl+A is the editor's own; other keys reach the key listeners.
    sendKeys({VK_END});
    EXPECT_FALSE(keys->events.empty());
}

TEST_F(MultiLineEditTest, ChangeAndCharListenersHearTheUser)
{
    Reference<ITextEdit> e = make(false);
    Reference<Recorder> changes(new Recorder()), chars(new Recorder());
    e->addChangeListener(changes.get());
    e->addCharListener(chars.get());
    focusOn(e.get());
    sendKeys({'X', 'Y'});
    EXPECT_EQ(std::string(e->getText().c_str()), "xy");
    EXPECT_EQ(changes->events.size(), 2u);
    EXPECT_EQ(chars->events.size(), 2u);
    // The third letter is still typed, but the count has to stay at 2.
    e->removeChangeListener(changes.get());
    sendKeys({'Z'});
    EXPECT_EQ(changes->events.size(), 2u);
    // Size: columns of "W" and rows of the text height, plus 7.
    Reference<IDC> dc(createWindowDC(e.get()));
    // The font has to be selected before measuring, since both the width of "W" and tmHeight come
    // from it.
    dc->selectFont(getDefaultGUIFont());
    TEXTMETRICA tm;
    ASSERT_TRUE(dc->getTextMetrics(&tm));
    Point s = e->computeSize(0, 0);
    // 30 and 5 are the columns and rows that make() set.
    EXPECT_EQ(s, Point(30 * dc->getTextSize(string("W")).x + 7, 5 * tm.tmHeight + 7));
    // Given sizes larger than the preferred ones are taken as they are.
    EXPECT_EQ(e->computeSize(s.x + 10, s.y + 20), Point(s.x + 10, s.y + 20));
    // Compared as the ITextEdit pointer, because a conversion to another base could give a
    // different address.
    EXPECT_EQ(e->cast(5), static_cast<void*>(static_cast<ITextEdit*>(e.get())));
    EXPECT_EQ(e->cast(6), nullptr);
}
