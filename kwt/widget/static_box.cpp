/*
 * Shows one text in a sunken frame, shortened to the width, and lets the user select and copy it.
 * fullText is the real text and shown is what paint draws; layout recomputes shown, and setText
 * empties it so that the next paint does. anchor and caret are character positions with the
 * selection between them: mouse, menu and keys change them, and copySelection maps them to
 * fullText. Listeners for clicks, keys and characters are optional, and a click listener replaces
 * dragging out a selection.
 */
#include "kwt/widget/static_box.h"

#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/gdi/pen.h"
#include "kwt/menu/menu.h"
#include "kwt/widget/clipboard_text.h"
#include "kwt/widget/static_selection.h"
#include "kwt/widget/sunken_frame.h"
#include "kwt/widget/text_measure.h"
#include "kwt/widget/tooltip.h"
#include "kwt/widget/widget_event.h"
#include "kwt/window/msg_event.h"

namespace {

// Numbered from 1 because runMenu reads 0 as nothing chosen.
enum { MENU_COPY = 1, MENU_COPY_ALL = 2 };

// The high bit tells whether the key is down; the low bit is a toggle state and must not count.
bool ctrlHeld() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

} // namespace

StaticBox::StaticBox(const string& text, unsigned int width)
    : colour(SysColor(COLOR_BTNTEXT)), fullText(text), widthInChars(width), selecting(false), anchor(0), caret(0)
{
}

void StaticBox::realize(IWindow* parent) { createLightweight(parent); }

void StaticBox::destroyed() { tooltipProvider = nullptr; }

void* StaticBox::cast(unsigned int id)
{
    if (id == TYPE_ID_STATIC)
        return static_cast<IStatic*>(this);
    if (id == TYPE_ID_WINDOW)
        return static_cast<IWindow*>(this);
    return nullptr;
}

Insets StaticBox::insets()
{
    const int e = getEMSize(0.1f);
    return Insets(e + 2, e + 1, e + 2, e + 2);
}

string StaticBox::getText() { return fullText; }

void StaticBox::setText(const string& text)
{
    if (text == fullText)
        return;
    fullText = text;
    shown = string();
    cachedSize = Point(0, 0);
    // The selection must stay inside the new text: with 5 characters an anchor of 12 becomes 5.
    if (anchor > fullText.length())
        anchor = fullText.length();
    if (caret > fullText.length())
        caret = fullText.length();
    invalidate(false);
}

void StaticBox::setForeground(const Color& color)
{
    colour = color;
    invalidate(false);
}

void StaticBox::setClickListener(EventListener* listener) { clickListener = listener; }

void StaticBox::setCharListener(EventListener* listener)
{
    charListener = listener;
    // Characters go to the window with the focus, so the box must be reachable by Tab. Passing
    // null removes the listener but leaves the tab stop on.
    setTabStop(true);
}

void StaticBox::setKeyListener(EventListener* listener)
{
    keyListener = listener;
    setTabStop(true);
}

void StaticBox::setTooltipProvider(ITooltipSource* provider) { tooltipProvider = provider; }

Point StaticBox::computeSize(int width, int)
{
    if (cachedSize == Point(0, 0)) {
        Point size;
        if (widthInChars != 0) {
            Reference<IDC> dc(createMeasuringDC(this));
            TEXTMETRICA metrics;
            const int height = dc && dc->getTextMetrics(&metrics) ? metrics.tmHeight : 0;
            size = Point((int)widthInChars * (dc ? dc->getTextSize(string("W")).x : 0), height);
        } else {
            // An empty text is measured as X so that the box keeps the height of a line.
            size = measureText(this, fullText.empty() ? string("X") : fullText);
        }
        cachedSize = size + insets().size();
    }
    return Point(cachedSize.x > width ? cachedSize.x : width, cachedSize.y);
}

// The bottom edge of the text area at the natural height; the height passed in plays no part.
int StaticBox::getBaseline(int) { return computeSize(0, 0).y - insets().bottom; }

void StaticBox::dpiChanged() { cachedSize = Point(0, 0); }

void StaticBox::computeShown(IDC* dc, int width) { shown = dc->shortenText(fullText, width, nullptr); }

void StaticBox::layout()
{
    Reference<IDC> dc(createMeasuringDC(this));
    const Insets in = insets();
    if (dc)
        computeShown(dc, getClientAreaBounds().width() - in.left - in.right);
}

void StaticBox::paint(IDC* dc)
{
    const Rect c = getClientAreaBounds();
    dc->selectFont(getDefaultGUIFont());
    dc->setBkMode(TRANSPARENT);
    dc->setTextColor(colour);
    // Covers a text set since the last layout, when shown is still empty.
    if (shown.empty() && !fullText.empty())
        computeShown(dc, c.width());
    Reference<IBrush> face(createSolidBrush(SysColor(COLOR_BTNFACE)));
    dc->fillRect(c, face);
    drawSunkenFrame(dc, c);

    Rect r = c;
    r.narrow(insets());
    const int y = r.top + (r.height() - dc->getTextSize(shown).y) / 2;
    int x = r.left + (!shown.empty() && shown[0] == 'W' ? 1 : 0);
    const unsigned int width = r.width() > 0 ? (unsigned int)r.width() : 0;
    dc->drawText(x, y, shown, width, true, true);
    if (anchor != caret) {
        uint32_t s = anchor < caret ? anchor : caret;
        uint32_t e = anchor < caret ? caret : anchor;
        // Positions may lie beyond a shortened text: anchor 15 and caret 3 with 10 characters
        // shown give s = 3 and e = 10, so 7 characters are highlighted.
        if (e > shown.length())
            e = shown.length();
        if (s > e)
            s = e;
        dc->setBkMode(OPAQUE);
        dc->setTextColor(SysColor(COLOR_HIGHLIGHTTEXT));
        dc->setBkColor(SysColor(COLOR_HIGHLIGHT));
        vector<int> widths;
        dc->getTextExtents(fullText, widths);
        x += staticPositionOffset(widths, s);
        dc->drawText(x, y, string(shown.c_str() + s, e - s), width, true, true);
    }
    if (hasFocus()) {
        Reference<IPen> black(createStockPen(BLACK_PEN));
        dc->selectPen(black);
        Rect focus = c;
        focus.narrow(Insets(2, 2, 3, 3));
        dc->drawFocusRect(focus);
    }
}

uint32_t StaticBox::hitPosition(const Point& p)
{
    Reference<IDC> dc(createMeasuringDC(this));
    vector<int> widths;
    if (dc)
        dc->getTextExtents(shown, widths);
    // Must match the x where paint starts the text, including the extra pixel for a leading W, or
    // clicks would be measured from the wrong place.
    const int x0 = getClientAreaBounds().left + insets().left + (!shown.empty() && shown[0] == 'W' ? 1 : 0);
    return staticHitPosition(widths, x0, p.x, shown != fullText);
}

bool StaticBox::onLButtonDown(int, const Point& point)
{
    if (clickListener) {
        // The local reference keeps the listener alive if it replaces itself through
        // setClickListener during the call.
        Reference<EventListener> listener(clickListener);
        listener->onEvent(Reference<IEvent>(createWidgetEvent(static_cast<IWindow*>(this))));
        return true;
    }
    selecting = true;
    // Equal positions mean no selection; onMouseMove then moves caret while anchor stays, so
    // dragging works in both directions.
    anchor = caret = hitPosition(point);
    invalidate(false);
    captureCursor();
    requestFocus();
    return true;
}

bool StaticBox::onMouseMove(int, const Point& point)
{
    if (selecting) {
        caret = hitPosition(point);
        invalidate(false);
    }
    return true;
}

bool StaticBox::onLButtonUp(int, const Point&)
{
    if (selecting) {
        selecting = false;
        releaseCursor();
    }
    return true;
}

void StaticBox::selectAll()
{
    anchor = 0;
    caret = shown.length();
    invalidate(false);
}

bool StaticBox::onLButtonDblClick(int, const Point&)
{
    selectAll();
    copySelection();
    return true;
}

void StaticBox::copySelection()
{
    // The mouse and selectAll set positions in shown, so both lengths go in to get a range of
    // fullText, which is what is copied.
    const StaticCopyRange range = staticCopyRange(anchor, caret, shown.length(), fullText.length());
    putClipboardText(getWindowHandle(this), fullText.c_str() + range.start, range.count);
}

void StaticBox::runMenu(const Point& at)
{
    Reference<IMenu> menu(createPopupMenu());
    menu->addItem(MENU_COPY, string("Copy"), false);
    menu->addItem(MENU_COPY_ALL, string("Copy All"), false);
    menu->enableItem(MENU_COPY, anchor != caret);
    const unsigned int choice = menu->track(this, toScreen(at));
    // Dismissing the menu leaves the selection as it was; after a copy it is cleared.
    if (choice == 0)
        return;
    if (choice == MENU_COPY_ALL)
        selectAll();
    copySelection();
    anchor = caret = 0;
    invalidate(false);
}

bool StaticBox::onRButtonUp(int, const Point& point)
{
    // The box may be released while the menu is open; this reference keeps it until runMenu is
    // done.
    Reference<IWindow> keep(this);
    runMenu(point);
    return true;
}

void StaticBox::onFocus() { invalidate(false); }

void StaticBox::onFocusLost() { invalidate(false); }

bool StaticBox::onKeyDown(int key, int flags)
{
    // Ctrl+A, Ctrl+C and Ctrl+Insert are used up here and do not reach the key listener; other
    // keys do.
    if (ctrlHeld()) {
        if (key == 'A') {
            selectAll();
            return true;
        }
        if (key == 'C' || key == VK_INSERT) {
            copySelection();
            return true;
        }
    }
    if (keyListener) {
        Reference<EventListener> listener(keyListener);
        listener->onEvent(Reference<IEvent>(createMsgEvent(static_cast<IWindow*>(this), key, flags)));
    }
    return true;
}

bool StaticBox::onChar(char c, int flags)
{
    if (charListener) {
        Reference<EventListener> listener(charListener);
        // Without the cast a character above 127 would arrive negative where char is signed: 0xE9
        // would be -23 instead of 233.
        listener->onEvent(Reference<IEvent>(createMsgEvent(static_cast<IWindow*>(this), (unsigned char)c, flags)));
    }
    return true;
}

IWindow* StaticBox::getTooltipWindow(const Point&)
{
    // The full text is worth a tooltip when the box shows something else. The provider's text
    // follows on a new line if both exist, and with neither there is no tooltip window.
    string tip = shown != fullText ? fullText : string();
    const string extra = tooltipProvider ? tooltipProvider->tooltipText() : string();
    if (!tip.empty() && !extra.empty())
        tip = tip + string("\n");
    tip = tip + extra;
    return tip.empty() ? nullptr : createTooltip(tip);
}

StaticBox* createStaticBox(const string& text, unsigned int widthInChars) { return new StaticBox(text, widthInChars); }
