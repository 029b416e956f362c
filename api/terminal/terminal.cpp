/*
 * Shows a character screen in a window and turns keyboard and mouse input into bytes for its
 * owner. Received bytes go through write() into the screen, which answers the rectangle of cells
 * that changed; that rectangle, shifted by the scroll position, is invalidated and painted at
 * once. Typed keys and pasted text go the other way, through send() to the output listener. The
 * scroll bar's position is the index of the first line shown, so painting, hit testing and
 * selection add it to a window row to get a line index. userScrolled decides whether a screen
 * change pulls the view back to the bottom.
 */
#include "api/terminal/terminal.h"

#include "api/terminal/terminal_clipboard.h"
#include "api/terminal/terminal_keys.h"
#include "api/terminal/terminal_selection.h"
#include "api/terminal/text_event.h"
#include "foundation/stream.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"
#include "kwt/widget/clipboard_text.h"
#include "kwt/widget/scroll_bar.h"

namespace {

// Each entry from 8 up is the bright partner of the one 8 below it: dark red 1 (155, 0, 0) pairs
// with 9 (255, 85, 85). paint() relies on this order when it adds 8 to brighten a text colour.
const Color PALETTE[16] = {
    Color(0, 0, 0),     Color(155, 0, 0),    Color(0, 155, 0),    Color(155, 155, 0),
    Color(0, 0, 155),   Color(155, 0, 155),  Color(0, 155, 155),  Color(155, 155, 155),
    Color(85, 85, 85),  Color(255, 85, 85),  Color(85, 255, 85),  Color(255, 255, 85),
    Color(85, 85, 255), Color(255, 85, 255), Color(85, 255, 255), Color(255, 255, 255),
};
const Color CURSOR_COLOUR(255, 130, 198);
const DWORD BELL_INTERVAL_MS = 200;
// One notch of a standard wheel as Windows reports it; finer wheels send smaller amounts, which
// onMouseWheel() adds up.
const int WHEEL_STEP = 120;

// Two indices stand for colours outside the palette and are tested before the lookup. Both must be
// below 16, because background() masks its index before asking here.
Color backgroundColour(uint32_t index)
{
    if (index == CELL_CURSOR_BACKGROUND)
        return CURSOR_COLOUR;
    if (index == CELL_WINDOW_BACKGROUND)
        return SysColor(COLOR_WINDOW);
    return PALETTE[index & 15];
}

// GetKeyState sets the top bit of a short while the key is down, which makes the value negative.
bool shiftHeld() { return GetKeyState(VK_SHIFT) < 0; }
bool ctrlHeld() { return GetKeyState(VK_CONTROL) < 0; }

} // namespace

// The 8 by 16 cell is a working size until measure() has a window to ask, so divisions by it are
// valid before realize().
Terminal::Terminal()
    : screen(new TerminalScreen), charWidth(8),
      charHeight(16), selectionStart{0, 0}, selectionEnd{0, 0}, anchor{0, 0}, lastMouse{0, 0}, mouseDown(false),
      userScrolled(false), freshSelection(false), wheelDelta(0), bells(0), lastBell(0)
{
    changeListener = createListener(this, &Terminal::onScreenChanged);
    bellListener = createListener(this, &Terminal::onBell);
    screen->setChangeListener(changeListener);
    screen->setBellListener(bellListener);
    setTabStop(true);
}

// The listeners call back into this object, and the screen and scroll bar are reference counted
// and may outlive it, so they are detached first.
Terminal::~Terminal()
{
    screen->setChangeListener(nullptr);
    screen->setBellListener(nullptr);
    screen->setOutputListener(nullptr);
    if (scrollBar && scrollListener)
        scrollBar->removeListener(scrollListener);
}

Terminal* createTerminal() { return new Terminal(); }

void Terminal::realize(IWindow* parent)
{
    // Without a window no scroll bar is made, which is why the methods below test scrollBar for
    // null. The window must also exist before measure() can get a device context from it.
    if (!createCanvas(parent, WS_CHILD | WS_CLIPCHILDREN, 0, true, nullptr))
        return;
    scrollBar = createScrollBar(true);
    scrollListener = createListener(this, &Terminal::onScroll);
    scrollBar->addListener(scrollListener);
    add(scrollBar);
    measure();
    updateRange();
}

void Terminal::destroyed()
{
    if (scrollBar && scrollListener)
        scrollBar->removeListener(scrollListener);
}

// This is the one cached brush made from a system colour; background() creates it again at the
// next paint.
void Terminal::sysColorsChanged() { brushes[CELL_WINDOW_BACKGROUND] = nullptr; }

void Terminal::setOutputListener(EventListener* listener)
{
    outputListener = listener;
    // The screen gets the same listener, so its own output reaches the owner alongside the bytes
    // from send().
    screen->setOutputListener(listener);
}

void Terminal::send(const string& bytes)
{
    // A reference of its own keeps the listener alive through the call, even if the handler
    // installs another one.
    Reference<EventListener> listener = outputListener;
    if (!listener || bytes.empty())
        return;
    Reference<IEvent> event = new TextEvent(bytes);
    listener->onEvent(event);
}

IFont* Terminal::font(int style)
{
    // Style 1 is bold; underline draws with the normal font and a line.
    int index = style == CELL_STYLE_BOLD ? 1 : 0;
    // Fonts are made on first use. Columns sit at multiples of charWidth, so a proportional font
    // would drift off the grid and is replaced by the system's fixed one. Slot 0 is filled first
    // because the bold slot falls back to it.
    if (!fonts[0]) {
        fonts[0] = createFont(12, false, false, true, 0);
        if (!fonts[0] || !isFixedPitch(fonts[0]))
            fonts[0] = getAnsiFixedFont();
    }
    if (index == 1 && !fonts[1]) {
        fonts[1] = createFont(12, true, false, true, 0);
        if (!fonts[1] || !isFixedPitch(fonts[1]))
            fonts[1] = fonts[0];
    }
    return fonts[index];
}

IBrush* Terminal::background(uint32_t index)
{
    index &= 15;
    if (!brushes[index])
        brushes[index] = createSolidBrush(backgroundColour(index));
    return brushes[index];
}

// Takes the cell size from the normal font. Both sizes are at least 1, since layout(), cellAt()
// and paint() divide by them; if no device context can be had, the earlier size stays.
void Terminal::measure()
{
    Reference<IDC> dc(createWindowDC(this));
    if (!dc)
        return;
    dc->selectFont(font(0));
    TEXTMETRICA metrics;
    if (dc->getTextMetrics(&metrics)) {
        charHeight = metrics.tmHeight > 0 ? metrics.tmHeight : 1;
        charWidth = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : 1;
    }
}

Rect Terminal::paintArea()
{
    Rect r = getClientAreaBounds().atOrigin();
    if (scrollBar)
        r.right -= scrollBar->computeSize(0, 0).x;
    // A window narrower than its scroll bar gets an area of zero width instead of a negative one.
    if (r.right < r.left)
        r.right = r.left;
    return r;
}

uint32_t Terminal::getViewLine()
{
    int p = scrollBar ? scrollBar->getPosition() : 0;
    return p > 0 ? static_cast<uint32_t>(p) : 0;
}

void Terminal::updateRange()
{
    if (!scrollBar)
        return;
    uint32_t back = screen->getScrollbackLines();
    // Read before the range changes, so the view can be put back on the same line index
    // afterwards, or on the bottom if the scrollback has become shorter than that.
    int position = scrollBar->getPosition();
    // A Windows scroll bar stops one page short of its maximum. With 100 scrollback lines and 24
    // rows the range is 0 to 123 with a page of 24, so the last position is 123 - 24 + 1 = 100,
    // the screen's first line.
    if (back > 0)
        scrollBar->setRange(0, static_cast<int>(back + screen->getRows() - 1), static_cast<int>(screen->getRows()),
                            false);
    else
        scrollBar->setRange(0, 0, 0, false);
    if (position > static_cast<int>(back))
        position = static_cast<int>(back);
    scrollBar->setPosition(position);
}

// The bottom is the position equal to the scrollback's length. If the view is already there,
// nothing is repainted here.
void Terminal::jumpToBottom()
{
    if (!scrollBar)
        return;
    int bottom = static_cast<int>(screen->getScrollbackLines());
    if (scrollBar->getPosition() != bottom) {
        scrollBar->setPosition(bottom);
        invalidate(false);
    }
}

// Moves the view by lines, negative towards older text, and clamps the target between the oldest
// line and the bottom. Callers may therefore pass more than there is to scroll.
void Terminal::scrollBy(int lines)
{
    if (!scrollBar)
        return;
    int position = scrollBar->getPosition();
    int target = position + lines;
    int back = static_cast<int>(screen->getScrollbackLines());
    if (target < 0)
        target = 0;
    if (target > back)
        target = back;
    int delta = target - position;
    if (delta == 0)
        return;
    scrollBar->setPosition(target);
    int magnitude = delta < 0 ? -delta : delta;
    // A short move shifts the pixels already drawn and repaints the strip it uncovers; from half a
    // screen on, everything is repainted. With 24 rows, 11 lines shift and 12 repaint. The sign
    // flips because going back 3 lines moves the picture down, by 48 pixels for 16-pixel cells.
    if (magnitude < static_cast<int>(screen->getRows()) / 2)
        vScroll(-delta * charHeight, paintArea(), SW_INVALIDATE);
    else
        invalidate(false);
    update();
}

// The range follows the scrollback in either case, but the view stays where it is while
// userScrolled is set, so new output does not pull away the lines being read.
void Terminal::onScreenChanged(IEvent*)
{
    updateRange();
    if (!userScrolled)
        jumpToBottom();
}

void Terminal::onBell(IEvent*)
{
    // A synchronous beep blocks the window for its length: one per block and
    // per interval, however many the device sends.
    DWORD now = GetTickCount();
    // The test of bells lets the first bell through, when lastBell holds no real time yet. The
    // unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (bells && now - lastBell < BELL_INTERVAL_MS)
        return;
    lastBell = now;
    ++bells;
    Beep(600, 50);
}

void Terminal::onScroll(IEvent* event)
{
    ScrollEvent* e = static_cast<ScrollEvent*>(event);
    int rows = static_cast<int>(screen->getRows());
    switch (e->getCode()) {
    case ScrollEvent::LINE_BACK: scrollBy(-1); break;
    case ScrollEvent::LINE_FORWARD: scrollBy(1); break;
    case ScrollEvent::PAGE_BACK: scrollBy(-rows); break;
    case ScrollEvent::PAGE_FORWARD: scrollBy(rows); break;
    // Thumb events carry an absolute position, which is turned into a distance so that scrollBy()
    // can clamp it. During the drag output leaves the view alone; after the release the next
    // screen change takes it to the bottom again.
    case ScrollEvent::THUMB_DRAGGED:
        userScrolled = true;
        scrollBy(e->getValue() - scrollBar->getPosition());
        break;
    case ScrollEvent::THUMB_RELEASED:
        userScrolled = false;
        scrollBy(e->getValue() - scrollBar->getPosition());
        break;
    }
}

void Terminal::write(const string& bytes)
{
    CellRect changed = screen->feed(bytes);
    // The screen has taken the bytes by now, so a terminal without a window still keeps its
    // contents up to date.
    if (changed.empty() || !getHandle())
        return;
    // Cells are relative to the screen's top; the view may show earlier lines.
    int64_t shift = static_cast<int64_t>(screen->getTop()) - getViewLine();
    Rect r(static_cast<int32_t>(changed.left) * charWidth,
           static_cast<int32_t>((static_cast<int64_t>(changed.top) + shift) * charHeight),
           static_cast<int32_t>(changed.right) * charWidth,
           static_cast<int32_t>((static_cast<int64_t>(changed.bottom) + shift) * charHeight));
    // No erase is asked for, because paint() fills the whole area itself and erasing first would
    // flicker.
    invalidate(r, false);
    update();
}

void Terminal::invalidateLines(uint32_t from, uint32_t to)
{
    if (from > to) {
        uint32_t t = from;
        from = to;
        to = t;
    }
    int64_t view = getViewLine();
    Rect area = paintArea();
    Rect r(area.left, static_cast<int32_t>((static_cast<int64_t>(from) - view) * charHeight), area.right,
           static_cast<int32_t>((static_cast<int64_t>(to) + 1 - view) * charHeight));
    invalidate(r, false);
}

CellPos Terminal::cellAt(const Point& point)
{
    int column = point.x / charWidth;
    int64_t line = static_cast<int64_t>(point.y / charHeight) + getViewLine();
    return CellPos{column < 0 ? 0u : static_cast<uint32_t>(column), line < 0 ? 0u : static_cast<uint32_t>(line)};
}

void Terminal::layout()
{
    Rect client = getClientAreaBounds().atOrigin();
    // An empty client area, such as a minimised window has, leaves the rows and columns as they
    // were instead of squeezing the screen to one cell.
    if (client.isEmpty())
        return;
    if (scrollBar) {
        int w = scrollBar->computeSize(0, client.height()).x;
        scrollBar->setBounds(nullptr, Rect(client.right - w, client.top, client.right, client.bottom), 0);
    }
    Rect area = paintArea();
    // At least one row and column, however small the window.
    int rows = area.height() / charHeight;
    int columns = area.width() / charWidth;
    screen->setRows(rows > 0 ? static_cast<uint32_t>(rows) : 1);
    screen->setColumns(columns > 0 ? static_cast<uint32_t>(columns) : 1);
    invalidate(false);
    // Called once both rows and columns are set, so the owner reads the final size.
    if (resizeListener) {
        Reference<EventListener> listener = resizeListener;
        Reference<IEvent> event = new IEvent();
        listener->onEvent(event);
    }
    updateRange();
    jumpToBottom();
}

// Given both sizes, only enforces the minimum of 64. If either is missing, both are ignored and
// the answer is room for 80 columns and 24 rows, a height of 384 for 16-pixel cells.
Point Terminal::computeSize(int width, int height)
{
    if (width > 0 && height > 0)
        return Point(width < 64 ? 64 : width, height < 64 ? 64 : height);
    int bar = scrollBar ? scrollBar->computeSize(0, 0).x : 0;
    int w = 80 * charWidth + GetSystemMetrics(SM_CXVSCROLL) + bar;
    int h = 24 * charHeight;
    return Point(w < 64 ? 64 : w, h < 64 ? 64 : h);
}

// In a dialog, Escape, Enter and Tab would otherwise go to the dialog's own navigation. Ctrl+Tab
// and Ctrl+F4 are left to the surrounding windows.
unsigned int Terminal::getDialogCode(MSG* msg)
{
    if (!msg || msg->message != WM_KEYDOWN)
        return 0;
    switch (msg->wParam) {
    case VK_ESCAPE:
    case VK_RETURN: return DLGC_WANTALLKEYS;
    case VK_TAB:
    case VK_F4: return ctrlHeld() ? 0 : DLGC_WANTALLKEYS;
    default: return 0;
    }
}

bool Terminal::onKeyDown(int key, int)
{
    // With Shift held, the listed keys act on the view or paste and send nothing to the device.
    // Other shifted keys answer false. Home and End pass the whole scrollback's length and let
    // scrollBy() clamp it.
    if (shiftHeld()) {
        int rows = static_cast<int>(screen->getRows());
        switch (key) {
        case VK_PRIOR: scrollBy(-rows); break;
        case VK_NEXT: scrollBy(rows); break;
        case VK_END: scrollBy(static_cast<int>(screen->getScrollbackLines())); break;
        case VK_HOME: scrollBy(-static_cast<int>(screen->getScrollbackLines())); break;
        case VK_UP: scrollBy(-1); break;
        case VK_DOWN: scrollBy(1); break;
        case VK_INSERT: paste(); return true;
        default: return false;
        }
        userScrolled = true;
        return true;
    }
    string bytes = terminalKeyBytes(static_cast<uint32_t>(key), screen->isApplicationCursorKeys());
    // An empty answer means the key has no sequence of its own; typed characters arrive through
    // onChar().
    if (bytes.empty())
        return false;
    userScrolled = false;
    jumpToBottom();
    send(bytes);
    freshSelection = false;
    return true;
}

bool Terminal::onChar(char c, int)
{
    userScrolled = false;
    jumpToBottom();
    // Enter or Ctrl+C right after a drag selection copies it instead of being sent. The flag is
    // cleared below, so a second Ctrl+C reaches the device. Ctrl+V (0x16) pastes and is never sent
    // as a character.
    if ((c == 0x0D || c == 0x03) && freshSelection)
        copyRange(selectionStart, selectionEnd);
    else if (c == 0x16)
        paste();
    else
        send(string(1, c));
    freshSelection = false;
    return true;
}

void Terminal::paste()
{
    string text;
    if (!readClipboardText(getHandle(), &text))
        return;
    vector<string> blocks = pasteBlocks(text.data(), text.length());
    for (uint32_t i = 0; i < blocks.size(); ++i)
        send(blocks[i]);
}

void Terminal::copyRange(CellPos start, CellPos end)
{
    putTerminalText(getHandle(), terminalRangeText(*screen, start, end));
}

void Terminal::runCommand(int command)
{
    Rect area = paintArea();
    switch (command) {
    case COMMAND_COPY: copyRange(selectionStart, selectionEnd); break;
    case COMMAND_COPY_SCREEN:
        // The area's right and bottom edges are exclusive, so the last cell is found one cell
        // further in. For 640 by 384 pixels and 8 by 16 cells, point (632, 368) is column 79 of
        // row 23.
        copyRange(cellAt(Point(area.left, area.top)), cellAt(Point(area.right - charWidth, area.bottom - charHeight)));
        break;
    // The end is column 0 of the line after the screen's last one, so that the last line is
    // covered in full.
    case COMMAND_COPY_ALL: copyRange(CellPos{0, 0}, CellPos{0, screen->getTop() + screen->getRows()}); break;
    case COMMAND_PASTE: paste(); break;
    }
}

bool Terminal::onLButtonDown(int, const Point& point)
{
    if (!paintArea().includes(point))
        return false;
    mouseDown = true;
    requestFocus();
    // The old selection's lines must be invalidated before the fields are overwritten, or its
    // highlight would stay on the window.
    invalidateLines(selectionStart.line, selectionEnd.line);
    CellPos at = cellAt(point);
    selectionStart = selectionEnd = anchor = lastMouse = at;
    return true;
}

bool Terminal::onLButtonUp(int, const Point&)
{
    mouseDown = false;
    return true;
}

bool Terminal::onMouseMove(int keys, const Point& point)
{
    // The button's state is checked as well, since a release outside the window may never reach
    // onLButtonUp().
    if (!mouseDown || !(keys & MK_LBUTTON))
        return false;
    CellPos at = cellAt(point);
    // Only lines between the previous and the present mouse position can change their highlight.
    invalidateLines(lastMouse.line, at.line);
    if (cellBefore(at, anchor)) {
        selectionStart = at;
        selectionEnd = anchor;
    } else {
        selectionStart = anchor;
        selectionEnd = at;
    }
    lastMouse = at;
    freshSelection = true;
    return true;
}

bool Terminal::onLButtonDblClick(int, const Point& point)
{
    CellPos start, end;
    if (!paintArea().includes(point) || !terminalWordAt(*screen, cellAt(point), start, end))
        return false;
    invalidateLines(selectionStart.line, selectionEnd.line);
    selectionStart = start;
    selectionEnd = end;
    invalidateLines(start.line, end.line);
    copyRange(start, end);
    return true;
}

bool Terminal::onRButtonUp(int, const Point& point)
{
    if (!paintArea().includes(point))
        return false;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return true;
    AppendMenuA(menu, MF_STRING, COMMAND_COPY, "Copy");
    AppendMenuA(menu, MF_STRING, COMMAND_COPY_SCREEN, "Copy Screen");
    AppendMenuA(menu, MF_STRING, COMMAND_COPY_ALL, "Copy All");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    // Windows derives CF_TEXT from Unicode text on request, so this one test covers both formats.
    AppendMenuA(menu, MF_STRING | (IsClipboardFormatAvailable(CF_TEXT) ? 0 : MF_GRAYED), COMMAND_PASTE, "Paste");
    Point at = toScreen(point);
    // TPM_RETURNCMD makes the call wait and answer the chosen command, so the menu can be
    // destroyed before the command runs. A dismissed menu answers 0, which runCommand() ignores.
    int command = TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, getHandle(), nullptr);
    DestroyMenu(menu);
    runCommand(command);
    return true;
}

bool Terminal::onMouseWheel(int, const Point&, int delta)
{
    // Keeps what does not fill a notch: three events of 50 make 150, which scrolls one line and
    // leaves 30. Division rounds towards zero, so the remainder keeps its direction.
    wheelDelta += delta;
    int lines = wheelDelta / WHEEL_STEP;
    wheelDelta -= lines * WHEEL_STEP;
    if (lines)
        scrollBy(-lines);
    return true;
}

void Terminal::paint(IDC* dc)
{
    Rect area = paintArea();
    if (area.isEmpty())
        return;
    int saved = dc->saveDC();
    dc->intersectClipRect(area);
    Rect clip = dc->getClipBox().intersect(area);
    dc->setBkMode(TRANSPARENT);

    uint32_t rows = screen->getRows();
    uint32_t columns = screen->getColumns();
    uint32_t view = getViewLine();
    uint32_t cursorLine = screen->getTop() + screen->getCursorRow();
    uint32_t cursorColumn = screen->getCursorColumn();
    const TerminalLine& cursorCells = screen->getLine(cursorLine);
    // An existing cursor cell paints on the cursor's background; past the
    // line's end the cursor is a block of its own.
    bool cursorCellExists = cursorColumn < cursorCells.size() && cursorColumn < columns;

    int firstRow = clip.top / charHeight;
    // The clip's right and bottom are exclusive: a bottom of 32 with 16-pixel cells ends in row 1,
    // not row 2.
    int lastRow = (clip.bottom - 1) / charHeight;
    int firstColumn = clip.left / charWidth;
    int lastColumn = (clip.right - 1) / charWidth;
    if (firstRow < 0)
        firstRow = 0;
    if (lastRow >= static_cast<int>(rows))
        lastRow = static_cast<int>(rows) - 1;
    if (firstColumn < 0)
        firstColumn = 0;

    vector<wchar_t> text;
    for (int row = firstRow; row <= lastRow; ++row) {
        uint32_t index = view + static_cast<uint32_t>(row);
        const TerminalLine& line = screen->getLine(index);
        // A line may hold more cells than the screen has columns; the excess is not painted.
        uint32_t length = line.size() < columns ? line.size() : columns;
        int y = row * charHeight;
        uint32_t column = static_cast<uint32_t>(firstColumn);
        uint32_t end = lastColumn + 1 < static_cast<int>(length) ? static_cast<uint32_t>(lastColumn + 1) : length;
        while (column < end) {
            // A run: the same byte 0 of attributes, background, '_'-ness and
            // selection as its first cell.
            const Cell& first = line[column];
            bool cursorHere = index == cursorLine && column == cursorColumn;
            uint32_t bg = cursorHere ? CELL_CURSOR_BACKGROUND : cellBackground(first.attributes);
            // Underscores form their own runs because the font chosen below differs for them: a
            // bold '_' is drawn with the normal font.
            bool underscore = first.character == '_';
            bool selected = cellInRange(selectionStart, selectionEnd, CellPos{column, index});
            uint32_t stop = column + 1;
            while (stop < end) {
                const Cell& c = line[stop];
                bool cursorThere = index == cursorLine && stop == cursorColumn;
                uint32_t cbg = cursorThere ? CELL_CURSOR_BACKGROUND : cellBackground(c.attributes);
                if ((c.attributes & 0xFF) != (first.attributes & 0xFF) || cbg != bg ||
                    (c.character == '_') != underscore ||
                    cellInRange(selectionStart, selectionEnd, CellPos{stop, index}) != selected)
                    break;
                ++stop;
            }
            uint32_t fg = cellForeground(first.attributes);
            uint32_t back = bg;
            uint32_t style = cellStyle(first.attributes);
            // The order of these steps matters. Reverse comes first, so brightening acts on the
            // colour that ends up as text: bright 1 on 4, reversed, becomes 12 on 1. The selection
            // swaps last and shows the exact opposite of the finished cell.
            if (first.attributes & CELL_REVERSE) {
                uint32_t t = fg;
                fg = back;
                back = t;
            }
            // Bold text whose own cell background is not the window's gets the brighter colour in
            // place of the bold font; on the window's background it keeps the bold font.
            if (fg < 8) {
                if (first.attributes & CELL_BRIGHT) {
                    fg += 8;
                } else if (style == CELL_STYLE_BOLD && cellBackground(first.attributes) != CELL_WINDOW_BACKGROUND) {
                    fg += 8;
                    style = CELL_STYLE_NORMAL;
                }
            }
            if (selected) {
                uint32_t t = fg;
                fg = back;
                back = t;
            }
            Rect cell(static_cast<int32_t>(column) * charWidth, y, static_cast<int32_t>(stop) * charWidth,
                      y + charHeight);
            // The text is drawn transparently, so the run's background has to be filled first.
            dc->fillRect(cell, background(back));
            text.clear();
            for (uint32_t i = column; i < stop; ++i)
                text.add(static_cast<wchar_t>(line[i].character));
            dc->selectFont(font(style == CELL_STYLE_BOLD && !underscore ? CELL_STYLE_BOLD : CELL_STYLE_NORMAL));
            Color foreground = fg == CELL_WINDOW_BACKGROUND ? PALETTE[15] : PALETTE[fg & 15];
            dc->setTextColor(foreground);
            RECT r = {cell.left, cell.top, cell.right, cell.bottom};
            DrawTextExW(dc->getHandle(), text.data(), static_cast<int>(text.size()), &r,
                        DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP, nullptr);
            if (style == CELL_STYLE_UNDERLINE) {
                Reference<IBrush> pen = createSolidBrush(foreground);
                dc->fillRect(Rect(cell.left, cell.bottom - 1, cell.right, cell.bottom), pen);
            }
            column = stop;
        }
        // The rest of the line: the window's background, black where selected.
        int restLeft = static_cast<int>(length > static_cast<uint32_t>(firstColumn) ? length : firstColumn) * charWidth;
        if (restLeft < area.right) {
            // The position just past the text stands for the whole remainder, so a selection
            // containing it darkens the line up to the right edge.
            bool selected = cellInRange(selectionStart, selectionEnd, CellPos{length, index});
            dc->fillRect(Rect(restLeft, y, area.right, y + charHeight),
                         background(selected ? 0u : static_cast<uint32_t>(CELL_WINDOW_BACKGROUND)));
        }
    }
    // The height is rarely a multiple of the cell's: 390 pixels hold 24 rows of 16 and leave a
    // strip of 6 to fill.
    int below = static_cast<int>(rows) * charHeight;
    if (below < area.bottom)
        dc->fillRect(Rect(area.left, below, area.right, area.bottom), background(CELL_WINDOW_BACKGROUND));
    // Drawn last, because the fill of the line's remainder would cover it, and only while the
    // cursor's line is in view.
    if (!cursorCellExists && cursorLine >= view && cursorLine < view + rows) {
        int x = static_cast<int>(cursorColumn) * charWidth;
        int y = static_cast<int>(cursorLine - view) * charHeight;
        dc->fillRect(Rect(x, y, x + charWidth, y + charHeight), background(CELL_CURSOR_BACKGROUND));
    }
    dc->restoreDC(saved);
}
