// The terminal widget on a window: its size from the font, keys and typed
// characters as bytes, the view's scrolling, the bell's limit, copy and
// paste through the clipboard, and the painted cells on a bitmap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/terminal/terminal.h"
#include "kwt/gdi/dc.h"
#include "kwt/widget/clipboard_text.h"
#include "kwt/widget/scroll_bar.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/support/dib_canvas.h"
#include "tests/support/gui_pump.h"
#include "tests/support/screenshot.h"
#include "tests/terminal/screen_fixture.h"

namespace {

std::string clipboardText()
{
    string text;
    if (!readClipboardText(nullptr, &text))
        return "<none>";
    return std::string(text.data(), text.length());
}

std::u16string clipboardUnicode()
{
    std::u16string out = u"<none>";
    if (!OpenClipboard(nullptr))
        return out;
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
        // The block belongs to the clipboard: it is locked and unlocked but not freed, and its
        // text is copied before the clipboard closes. The copy ends at the first zero.
        if (const char16_t* p = static_cast<const char16_t*>(GlobalLock(block))) {
            out = p;
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return out;
}

// Tests call the widget's handlers directly, with no real key or mouse input; Shift and Ctrl, in
// that order, come from setModifiers.
struct TerminalWidget : testing::Test {
    void SetUp() override
    {
        board = showBoard();
        setModifiers(false, false);
        terminal = createTerminal();
        sent = new ReplyRecorder;
        resized = new CountingListener;
        // Both listeners are set before the widget is placed, so the resize that placing causes is
        // counted too.
        terminal->setOutputListener(sent);
        terminal->setResizeListener(resized);
        place(board, terminal, Rect(0, 0, 500, 400));
        pumpPending();
    }
    void TearDown() override
    {
        // Several tests end with Shift or Ctrl still set; without this the state could reach the
        // next test.
        setModifiers(false, false);
        terminal->destroy();
        clearBoard(board);
    }
    void write(const std::string& bytes) { terminal->write(string(bytes.data(), static_cast<uint32_t>(bytes.size()))); }
    // The row counts from the top of the view, not from the oldest line. With cells of 8 x 16
    // pixels, column 3 of row 1 gives the point (28, 24).
    Point cellCentre(uint32_t column, uint32_t row)
    {
        return Point(static_cast<int>(column) * terminal->getCharWidth() + terminal->getCharWidth() / 2,
                     static_cast<int>(row) * terminal->getCharHeight() + terminal->getCharHeight() / 2);
    }

    Reference<Board> board;
    Reference<Terminal> terminal;
    Reference<ReplyRecorder> sent;
    Reference<CountingListener> resized;
};

TEST_F(TerminalWidget, SizeFollowsTheFontAndTheClientArea)
{
    int cw = terminal->getCharWidth(), ch = terminal->getCharHeight();
    ASSERT_GT(cw, 0);
    ASSERT_GT(ch, 0);
    // The bar's width comes off before the columns are counted, and part cells are dropped: a
    // client of 500 x 400 with a bar of 17 and cells of 8 x 16 has 483 / 8 = 60 columns and 25
    // rows.
    int bar = terminal->getScrollBar()->computeSize(0, 0).x;
    Rect client = terminal->getClientAreaBounds();
    EXPECT_EQ(terminal->getRows(), static_cast<uint32_t>(client.height() / ch));
    EXPECT_EQ(terminal->getColumns(), static_cast<uint32_t>((client.width() - bar) / cw));
    EXPECT_GE(resized->count, 1);

    // A client area smaller than one cell still has one row and one column.
    terminal->setBounds(nullptr, Rect(0, 0, 3, 3), 0);
    terminal->layout();
    EXPECT_EQ(terminal->getRows(), 1u);
    EXPECT_EQ(terminal->getColumns(), 1u);
    // Nothing is checked after this write: it only has to get through a screen of one cell, where
    // text meets the right edge and the bottom at once.
    write("abc\r\n");

    // With -1 for both hints the widget chooses for itself: 24 rows exactly, and at least 80
    // columns plus the bar. A width hint as small as 10 is raised to 64.
    Point preferred = terminal->computeSize(-1, -1);
    EXPECT_GE(preferred.x, 80 * cw + bar);
    EXPECT_EQ(preferred.y, 24 * ch);
    EXPECT_EQ(terminal->computeSize(10, 500).x, 64);
}

TEST_F(TerminalWidget, KeysAndCharactersBecomeBytes)
{
    terminal->onKeyDown(VK_UP, 0);
    terminal->onKeyDown(VK_F5, 0);
    // Insert without Shift is not handled and adds no entry to the replies compared below.
    EXPECT_FALSE(terminal->onKeyDown(VK_INSERT, 0));
    // Turns on application cursor keys, so the same Up key now sends ESC O A in place of ESC [ A.
    write("\x1b[?1h");
    terminal->onKeyDown(VK_UP, 0);
    terminal->onChar('a', 0);
    terminal->onChar(0x04, 0);
    EXPECT_EQ(sent->replies, (std::vector<std::string>{"\x1b[A", "\x1b[15~", "\x1bOA", "a", "\x04"}));

    MSG msg = {};
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_TAB;
    // Tab is claimed from the dialog's own navigation, but Ctrl+Tab is left to it. Return is
    // claimed even though Ctrl is still held in the last check.
    EXPECT_EQ(terminal->getDialogCode(&msg), static_cast<unsigned int>(DLGC_WANTALLKEYS));
    setModifiers(false, true);
    EXPECT_EQ(terminal->getDialogCode(&msg), 0u);
    msg.wParam = VK_RETURN;
    EXPECT_EQ(terminal->getDialogCode(&msg), static_cast<unsigned int>(DLGC_WANTALLKEYS));
}

TEST_F(TerminalWidget, ShiftKeysScrollTheViewAndSendNothing)
{
    std::string lines;
    for (int i = 0; i < 100; ++i)
        lines += "line " + std::to_string(i) + "\r\n";
    write(lines);
    // The view line counts from the oldest line kept, so at the bottom it equals the scrollback.
    // With 25 rows and 76 lines of scrollback the bar's maximum is 76 + 25 - 1 = 100, the last
    // line's index.
    uint32_t back = terminal->getScreen()->getScrollbackLines();
    ASSERT_GT(back, 0u);
    EXPECT_EQ(terminal->getViewLine(), back);
    EXPECT_EQ(terminal->getScrollBar()->getMaximum(), static_cast<int>(back + terminal->getRows() - 1));

    setModifiers(true, false);
    terminal->onKeyDown(VK_UP, 0);
    EXPECT_EQ(terminal->getViewLine(), back - 1);
    terminal->onKeyDown(VK_HOME, 0);
    EXPECT_EQ(terminal->getViewLine(), 0u);
    EXPECT_TRUE(sent->replies.empty());
    // Scrolled away by the user, new output leaves the view where it is.
    write("more\r\n");
    EXPECT_EQ(terminal->getViewLine(), 0u);
    // A typed character jumps to the bottom.
    setModifiers(false, false);
    terminal->onChar('x', 0);
    // The scrollback is read afresh because "more" has added a line since back was taken.
    EXPECT_EQ(terminal->getViewLine(), terminal->getScreen()->getScrollbackLines());

    // Half a notch moves nothing but is remembered: 60 + 300 = 360 is three notches of 120, one
    // line each. The second delta alone holds only two whole notches.
    terminal->onMouseWheel(0, Point(10, 10), 60);
    EXPECT_EQ(terminal->getViewLine(), terminal->getScreen()->getScrollbackLines());
    terminal->onMouseWheel(0, Point(10, 10), 60 + 240);
    EXPECT_EQ(terminal->getViewLine(), terminal->getScreen()->getScrollbackLines() - 3);
}

TEST_F(TerminalWidget, ABurstOfBellsBeepsOnce)
{
    DWORD start = GetTickCount();
    write(std::string(1000, '\a'));
    write(std::string(1000, '\a'));
    EXPECT_EQ(terminal->getBellCount(), 1u);
    // Bells over the limit must cost next to no time; a beep for each of the 2000 would run far
    // past this bound.
    EXPECT_LT(GetTickCount() - start, 2000u);
    // The pause has to outlast the bell's limit, or the next bell would be swallowed as well.
    Sleep(250);
    write("\a");
    EXPECT_EQ(terminal->getBellCount(), 2u);
}

TEST_F(TerminalWidget, DoubleClickCopiesTheWordAndDragSelects)
{
    // The byte 0x0e switches to the line drawing set and 0x0f back, so lqk shows as a corner, a
    // line and a corner. No sequence selects that set first: the screen has to start with it.
    write("x abc y\r\n\x0elqk\x0f");
    // Column 1 is the blank between the words, so there is nothing to copy; column 3 is the b of
    // abc.
    EXPECT_FALSE(terminal->onLButtonDblClick(0, cellCentre(1, 0)));
    ASSERT_TRUE(terminal->onLButtonDblClick(0, cellCentre(3, 0)));
    EXPECT_EQ(clipboardText(), "abc");
    EXPECT_EQ(clipboardUnicode(), u"abc");

    // A drag from the second line's end back to its start, then Ctrl+C.
    uint32_t top = terminal->getScreen()->getTop();
    terminal->onLButtonDown(MK_LBUTTON, cellCentre(3, 1));
    terminal->onMouseMove(MK_LBUTTON, cellCentre(0, 1));
    terminal->onLButtonUp(0, cellCentre(0, 1));
    // Start and end come in reading order though the drag ran backwards. The second number is a
    // line of the screen's whole text, hence top + 1 for row 1.
    EXPECT_EQ(terminal->getSelectionStart(), (CellPos{0, top + 1}));
    EXPECT_EQ(terminal->getSelectionEnd(), (CellPos{3, top + 1}));
    terminal->onChar(0x03, 0);
    EXPECT_TRUE(sent->replies.empty());
    EXPECT_EQ(clipboardUnicode(), u"\u250c\u2500\u2510");
    EXPECT_EQ(clipboardText(), "+-+");
    // Without a fresh selection Ctrl+C goes to the device.
    terminal->onChar(0x03, 0);
    EXPECT_EQ(sent->replies, (std::vector<std::string>{"\x03"}));

    terminal->runCommand(Terminal::COMMAND_COPY_ALL);
    std::u16string all = u"x abc y\r\n\u250c\u2500\u2510\r\n";
    // Copying all takes the empty rows too, each as a bare line break: with 25 rows, 23 of them
    // follow the two written lines.
    for (uint32_t r = 2; r < terminal->getRows(); ++r)
        all += u"\r\n";
    EXPECT_EQ(clipboardUnicode(), all);
}

TEST_F(TerminalWidget, PasteGoesInBlocksAndStopsAtTheFirstNul)
{
    std::string big(40000, 'p');
    ASSERT_TRUE(putClipboardText(terminal->getHandle(), big.data(), static_cast<uint32_t>(big.size())));
    terminal->onChar(0x16, 0);
    // Each call of the output listener is one entry, so the entries show the blocks: 40000 = 16384
    // + 16384 + 7232.
    ASSERT_EQ(sent->replies.size(), 3u);
    EXPECT_EQ(sent->replies[0].size(), 16384u);
    EXPECT_EQ(sent->replies[1].size(), 16384u);
    EXPECT_EQ(sent->replies[2].size(), 7232u);

    sent->replies.clear();
    // The length of 7 puts the bytes after the nul into the call as well, so it is the paste that
    // has to stop at "abc". Shift+Insert is the second way to paste, after Ctrl+V.
    ASSERT_TRUE(putClipboardText(terminal->getHandle(), "abc\0def", 7));
    setModifiers(true, false);
    terminal->onKeyDown(VK_INSERT, 0);
    EXPECT_EQ(sent->replies, (std::vector<std::string>{"abc"}));
}

// Paints once, in the constructor, into a bitmap in memory; later changes to the terminal don't
// show in it.
struct Painted : DibCanvas {
    Painted(Terminal* t, int w, int h) : DibCanvas(w, h)
    {
        // The new variable hides the method of the same name even in its own initializer, hence
        // this->.
        Reference<IDC> dc(wrapDC(t, this->dc()));
        t->paint(dc);
    }
};

// Whether any pixel of the cell has the colour.
bool cellHas(const DibCanvas& c, int cw, int ch, uint32_t column, uint32_t row, const Color& colour)
{
    // The whole cell is searched, since where a glyph's pixels fall depends on the font.
    for (int y = static_cast<int>(row) * ch; y < static_cast<int>(row + 1) * ch; ++y)
        for (int x = static_cast<int>(column) * cw; x < static_cast<int>(column + 1) * cw; ++x)
            if (c.at(x, y) == colour)
                return true;
    return false;
}

TEST_F(TerminalWidget, PaintsColoursReverseUnderlineCursorAndSelection)
{
    // Columns of the first row: RR at 0, VV at 3, UU at 6, BB at 9 and FF at 12, with a blank
    // between pairs. The last row leaves the cursor at column 2, after ab.
    write("\x1b[41mRR\x1b[0m \x1b[7mVV\x1b[0m \x1b[4;34mUU\x1b[0m \x1b[1;32mBB\x1b[0m \x1b[31mFF\x1b[0m\r\nsel "
          "ected\r\nab");
    uint32_t top = terminal->getScreen()->getTop();
    terminal->onLButtonDown(MK_LBUTTON, cellCentre(0, 1));
    terminal->onMouseMove(MK_LBUTTON, cellCentre(3, 1));
    terminal->onLButtonUp(0, cellCentre(3, 1));
    ASSERT_EQ(terminal->getSelectionEnd(), (CellPos{3, top + 1}));

    Rect client = terminal->getClientAreaBounds();
    Painted c(terminal, client.width(), client.height());
    const int cw = terminal->getCharWidth(), ch = terminal->getCharHeight();
    // Read from the system, as the window colour depends on the user's settings.
    const Color window = SysColor(COLOR_WINDOW);
    // Red background cells.
    EXPECT_EQ(c.at(0, 0), Color(155, 0, 0));
    // Reverse default: black background with the window-white text.
    EXPECT_EQ(c.at(3 * cw, 0), Color(0, 0, 0));
    // Underline: the cell's bottom pixel row in the foreground colour.
    EXPECT_EQ(c.at(6 * cw + cw / 2, ch - 1), Color(0, 0, 155));
    EXPECT_EQ(c.at(6 * cw + 1, 1), window);
    // Text colour of red foreground; bold on the window background keeps its colour.
    EXPECT_TRUE(cellHas(c, cw, ch, 12, 0, Color(155, 0, 0)));
    EXPECT_TRUE(cellHas(c, cw, ch, 9, 0, Color(0, 155, 0)));
    // The selection: swapped colours, black background.
    EXPECT_EQ(c.at(1 * cw, ch + 1), Color(0, 0, 0));
    EXPECT_EQ(c.at(4 * cw + 1, ch + 1), window);
    // The cursor past the line's end: a block in the cursor colour.
    EXPECT_EQ(c.at(2 * cw + cw / 2, 2 * ch + ch / 2), Color(255, 130, 198));
    // Below the lines: the window's background.
    EXPECT_EQ(c.at(client.width() / 2, client.height() - 2 - terminal->getScrollBar()->computeSize(0, 0).x), window);

    // The cursor on an existing cell paints that cell's background.
    write("\b");
    // The backspace has moved the cursor from column 2 onto the b in column 1, so a second picture
    // is needed. The cursor's colour must replace the whole background there, and column 2 must be
    // plain again.
    Painted d(terminal, client.width(), client.height());
    EXPECT_TRUE(cellHas(d, cw, ch, 1, 2, Color(255, 130, 198)));
    EXPECT_FALSE(cellHas(d, cw, ch, 1, 2, window));
    EXPECT_EQ(d.at(2 * cw + cw / 2, 2 * ch + ch / 2), window);
}

TEST_F(TerminalWidget, Screenshot)
{
    write("\x1b[1;37;44m Zorvel terminal \x1b[0m\r\n\r\n"
          "\x0elqqqqqqqqqqqqqqqqqqqqk\x0f\r\n"
          "\x0ex\x0f \x1b[31mred\x1b[0m \x1b[32mgreen\x1b[0m \x1b[1;34mblue\x1b[0m  \x0ex\x0f\r\n"
          "\x0ex\x0f \x1b[7mreverse\x1b[0m \x1b[4munder\x1b[0m  \x0ex\x0f\r\n"
          "\x0emqqqqqqqqqqqqqqqqqqqqj\x0f\r\n\r\n[admin@device] > ");
    // The paint has to be requested and its message handled before the picture is taken. The
    // picture's content is not compared; the test only asks that it could be taken.
    terminal->invalidate(false);
    pumpPending();
    EXPECT_TRUE(takeScreenshot(terminal->getHandle(), "terminal.png"));
}

} // namespace
