/*
 * Keeps a chosen value in step with an enumeration's names, the shown text or edit field, and a
 * list that exists only while open. Stepping keys, typed initials and some enumeration changes end
 * in setValue(), which updates list, text and editor and then tells the select listeners. Text set
 * or typed by hand is turned back into a value by getValue(), through the display order. That
 * order and the measured size are caches, marked stale by changes and rebuilt when next asked for.
 * Listeners can run in the middle of a method, so the methods that go on afterwards hold a
 * reference to the box.
 */
#include "kwt/widget/combo_box.h"

#include "foundation/event.h"
#include "foundation/listener.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/model/enum_event.h"
#include "kwt/model/ienum.h"
#include "kwt/widget/drop_button.h"
#include "kwt/widget/drop_list.h"
#include "kwt/widget/drop_list_geometry.h"
#include "kwt/widget/enum_display.h"
#include "kwt/widget/sunken_frame.h"
#include "kwt/widget/text_edit.h"
#include "kwt/widget/text_measure.h"
#include "kwt/window/msg_event.h"
#include "kwt/window/window_event.h"
#include "kwt/window/window_notifier.h"

namespace {

// Goes with WM_COMMAND when select listeners are added, removed and notified; the three must agree
// or the listeners hear nothing.
const unsigned int SELECT_CODE = 9;
// Kinds of change that enumChanged() tells apart; a kind not listed here still marks the display
// order stale.
const unsigned int ENUM_VALUE_ADDED = 0;
const unsigned int ENUM_ALL_CHANGED = 4;
const unsigned int ENUM_IGNORED = 5;
// Asked of the list when getValue finds nothing: it highlights no row.
const unsigned int NO_ROW = 0xFFFFFFFEu;

// The cast keeps bytes from 128 up printable where char is signed and they would compare as
// negative.
bool isPrintable(char c) { return static_cast<unsigned char>(c) >= 32 && c != 127; }

} // namespace

// A measuredWidth of 0 asks computeSize() to measure again, while -1 stands for no names to
// measure.
ComboBox::ComboBox(IEnum* e, bool editable)
    : contentSize(0, 0), keepSelection(true), autoGrow(false), sorted(false), minChars(0), measuredWidth(-1),
      compact(false), foreground(SysColor(COLOR_BTNTEXT)), value(NO_VALUE), orderStale(true)
{
    if (editable) {
        editor = createTextEdit(false, false, false);
        add(editor.get());
        editor->setKeyTarget(this);
    }
    dropButton = new DropButton();
    add(dropButton.get());
    // With an editor the box itself is no tab stop; onFocus() hands any focus it gets to the
    // editor.
    setTabStop(!editable);
    setEnum(e);
}

ComboBox::~ComboBox()
{
    // A box released without being destroyed leaves no listener behind.
    if (notifier && enumListener)
        notifier->removeListener(enumListener.get());
}

// The enumeration

void ComboBox::setEnum(IEnum* e)
{
    // The old notifier must lose the listener before both references are dropped, or it would go
    // on calling this box about an enumeration it no longer shows.
    if (notifier && enumListener)
        notifier->removeListener(enumListener.get());
    notifier = nullptr;
    enumListener = nullptr;
    enumeration = e;
    orderStale = true;
    if (!enumeration)
        return;
    measuredWidth = 0;
    // An unrealized box skips this, and realize() does the refresh later.
    if (isRealized())
        refresh();
    notifier = enumeration->notifier();
    if (notifier) {
        enumListener = createListener(this, &ComboBox::onEnumChanged);
        notifier->addListener(enumListener.get());
    }
}

void ComboBox::setSorted(bool on)
{
    sorted = on;
    orderStale = true;
}

void ComboBox::setMinChars(unsigned int chars)
{
    minChars = chars;
    contentSize = Point(0, 0);
}

const DisplayOrder& ComboBox::displayOrder()
{
    if (orderStale) {
        buildDisplayOrder(order, enumeration.get(), sorted);
        orderStale = false;
    }
    return order;
}

string ComboBox::shownName(unsigned int v)
{
    string name;
    if (enumeration && enumeration->name(v, &name))
        return name;
    return string("unknown");
}

bool ComboBox::isNameOfSome(const string& t) { return displayOrder().match(t) != DisplayOrder::NONE; }

void ComboBox::onEnumChanged(IEvent* event)
{
    IEnumEvent* e = static_cast<IEnumEvent*>(event);
    enumChanged(e->getType(), e->getValue(), e->getFlag());
}

void ComboBox::refresh() { enumChanged(ENUM_ALL_CHANGED, NO_VALUE, false); }

void ComboBox::enumChanged(unsigned int kind, unsigned int changed, bool flag)
{
    // Tested first, so that an ignored event leaves the display order as it is.
    if (kind == ENUM_IGNORED)
        return;
    orderStale = true;
    // selectFirst() notifies listeners, and one of them may drop the last outside reference to the
    // box.
    Reference<IWindow> keep(this);
    // Falls back to the first value when the current choice no longer holds. Without an editor
    // that is when the value has lost its name; with one, when its text is empty or matches no
    // name. A text that still matches is left alone, even if the stored value is gone.
    if (!flag && keepSelection) {
        string name;
        bool named = enumeration && enumeration->name(value, &name);
        if ((!named && !editor) || (editor && editor->getText().empty()))
            selectFirst();
        else if (editor && !isNameOfSome(editor->getText()))
            selectFirst();
    }
    if (!isRealized()) {
        if (dropList)
            dropList->reload();
        return;
    }
    int before = measuredWidth;
    // A new name matters only if it is wider than the widest so far: with 80 measured, a name of
    // 95 resets the width and causes a relayout, one of 70 changes nothing.
    if (autoGrow && kind == ENUM_VALUE_ADDED && measuredWidth > 0) {
        Reference<IDC> dc(createMeasuringDC(this));
        if (dc && dc->getTextSize(shownName(changed)).x > measuredWidth)
            measuredWidth = 0;
    }
    if (kind == ENUM_ALL_CHANGED)
        contentSize = Point(0, 0);
    // Only a width that this very change has reset asks for a relayout; one that was already 0
    // does not.
    if (before != 0 && measuredWidth == 0)
        relayout();
    // The name of the shown value may have changed under it. With an editor the typed text is not
    // overwritten here.
    if (!editor && (kind == ENUM_ALL_CHANGED || changed == value)) {
        string shown = shownName(value);
        if (shown != text) {
            text = shown;
            invalidate(false);
        }
    }
    if (dropList)
        dropList->reload();
}

// Values

void ComboBox::setValue(unsigned int v)
{
    Reference<IWindow> keep(this);
    if (dropList)
        dropList->selectValue(v);
    // The value is stored even if the enumeration has no name for it; the text then becomes
    // "unknown" and an editor keeps what it had.
    value = v;
    string name;
    bool found = enumeration && enumeration->name(v, &name);
    string shown = found ? name : string("unknown");
    if (found && editor) {
        editor->setText(name);
        // Selecting the whole name lets the next typed character replace it.
        editor->setSelection(0, name.length());
    }
    if (shown != text) {
        text = shown;
        if (!editor)
            invalidate(false);
    }
    // Fired even when v was already the value, and last, so listeners see the new value and text.
    fire(WM_COMMAND, SELECT_CODE, createWindowEvent(this, WM_COMMAND, SELECT_CODE));
}

void ComboBox::selectFirst()
{
    if (!enumeration)
        return;
    vector<uint32_t> values;
    // Takes the enumeration's own first value, which need not be the first row of a sorted list.
    enumeration->values(values);
    if (!values.empty())
        setValue(values[0]);
}

// The stored value counts only while it still has a name and an editor, if there is one, shows
// exactly that name. Otherwise the text decides: after the user types over "Red" with "Blue", the
// match yields the value of "Blue", or false if there is none. Without an enumeration a stored
// value is answered unchecked.
bool ComboBox::getValue(unsigned int* out)
{
    if (value != NO_VALUE) {
        if (!enumeration) {
            *out = value;
            return true;
        }
        string name;
        if (enumeration->name(value, &name) && (!editor || editor->getText() == name)) {
            *out = value;
            return true;
        }
    }
    if (!enumeration)
        return false;
    uint32_t v = displayOrder().match(getText());
    if (v == DisplayOrder::NONE)
        return false;
    *out = v;
    return true;
}

// Listeners

void ComboBox::fire(unsigned int code, unsigned int argument, IEvent* event)
{
    // The event may be newly created with no other owner, so this reference keeps it alive through
    // the notification and releases it afterwards.
    Reference<IEvent> hold(event);
    Reference<IWindow> keep(this);
    getWindowNotifier()->notify(this, code, argument, event);
}

void ComboBox::addSelectListener(EventListener* l)
{
    getWindowNotifier()->addListener(this, l, WM_COMMAND, SELECT_CODE);
}
void ComboBox::removeSelectListener(EventListener* l)
{
    getWindowNotifier()->removeListener(this, l, WM_COMMAND, SELECT_CODE);
}
void ComboBox::addKeyListener(EventListener* l) { getWindowNotifier()->addListener(this, l, WM_KEYDOWN, 0); }
void ComboBox::removeKeyListener(EventListener* l) { getWindowNotifier()->removeListener(this, l, WM_KEYDOWN, 0); }
void ComboBox::addFocusListener(EventListener* l) { getWindowNotifier()->addListener(this, l, WM_SETFOCUS, 0); }
void ComboBox::removeFocusListener(EventListener* l) { getWindowNotifier()->removeListener(this, l, WM_SETFOCUS, 0); }
void ComboBox::addBlurListener(EventListener* l) { getWindowNotifier()->addListener(this, l, WM_KILLFOCUS, 0); }
void ComboBox::removeBlurListener(EventListener* l) { getWindowNotifier()->removeListener(this, l, WM_KILLFOCUS, 0); }

// The text field

void ComboBox::setHint(const string& hint)
{
    if (editor)
        editor->setHint(hint);
}

void ComboBox::getSelection(unsigned int* anchor, unsigned int* end)
{
    if (editor) {
        editor->getSelection(anchor, end);
        return;
    }
    if (anchor)
        *anchor = NO_VALUE;
    if (end)
        *end = 0;
}

void ComboBox::setSelection(unsigned int anchor, unsigned int end)
{
    if (editor)
        editor->setSelection(anchor, end);
}

bool ComboBox::hasFocusInside()
{
    return hasFocus() || (editor && editor->hasFocus()) || (dropList && dropList->hasFocus());
}

string ComboBox::getText() { return editor ? editor->getText() : text; }

void ComboBox::setText(const string& t)
{
    if (t != text) {
        // The text no longer comes from a value, so getValue() has to find one by name.
        value = NO_VALUE;
        text = t;
        invalidate(false);
    }
    if (editor)
        editor->setText(t);
}

void ComboBox::setBackground(const Color& color)
{
    if (editor)
        editor->setBackground(color);
}

void ComboBox::setForeground(const Color& color)
{
    foreground = color;
    if (editor)
        editor->setForeground(color);
    invalidate(false);
}

void ComboBox::setEnabled(bool enabled)
{
    IWindow::setEnabled(enabled);
    dropButton->setEnabled(enabled);
    if (editor)
        editor->setEnabled(enabled);
}

unsigned int ComboBox::getDialogCode(MSG* msg)
{
    // While the list is open Enter and Escape close it, so they are claimed here before a dialog
    // can use them for its default or cancel button.
    if (dropList && msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void* ComboBox::cast(unsigned int id)
{
    if (id == IWindow::TYPE_ID || id == IComboBox::TYPE_ID)
        return static_cast<IComboBox*>(this);
    return IWindow::cast(id);
}

// Opening and closing

void ComboBox::dropDown(bool open)
{
    Reference<IWindow> keep(this);
    if (dropList) {
        // The member is cleared before the list is torn down, so a focus change during destroy()
        // finds the box already closed and does not come back here. The local reference keeps the
        // list alive until then. Opening an open box takes this path too and replaces the list.
        Reference<DropList> list(dropList);
        dropList = nullptr;
        list->releaseCursor();
        list->destroy();
    }
    if (open) {
        unsigned int current = NO_ROW;
        if (!getValue(&current))
            current = NO_ROW;
        dropList = new DropList(this, enumeration.get(), current, sorted);
        add(dropList.get());
        // The list is filled before layout() asks for its size, and placed before it is shown, so
        // it does not appear empty or in the wrong spot.
        dropList->reload();
        layout();
        dropList->setVisible(true);
        dropList->captureCursor();
        // Focus stays with the box or its editor, so keys keep arriving at onKeyDown() and
        // onChar() while the list is open.
        if (editor)
            editor->requestFocus();
        else
            requestFocus();
    } else {
        dropButton->setPressed(false);
    }
    invalidate(false);
}

bool ComboBox::onLButtonDown(int, const Point&)
{
    dropButton->setPressed(true);
    dropDown(true);
    return true;
}

bool ComboBox::onLButtonDblClick(int keys, const Point& point) { return onLButtonDown(keys, point); }

// Keys and characters

unsigned int ComboBox::currentForSteps()
{
    // An open list with no row highlighted has no current value either.
    unsigned int current = dropList ? dropList->getSelected() : value;
    return current == NO_ROW ? static_cast<unsigned int>(NO_VALUE) : current;
}

bool ComboBox::onKeyDown(int key, int flags)
{
    // These two are used up by closing the list, so the key listeners are not told of them.
    if (dropList && (key == VK_RETURN || key == VK_ESCAPE)) {
        dropDown(false);
        return true;
    }
    Reference<IWindow> keep(this);
    fire(WM_KEYDOWN, 0, createMsgEvent(static_cast<IWindow*>(this), static_cast<WPARAM>(key), flags));
    // The codes from VK_PRIOR to VK_DOWN are contiguous: Page Up, Page Down, End, Home and the
    // four arrows. The switch below handles each of them.
    if (key < VK_PRIOR || key > VK_DOWN)
        return false;
    // Read after the key listeners have run, since one of them may have changed the value.
    unsigned int current = currentForSteps();
    const DisplayOrder& o = displayOrder();
    uint32_t next = DisplayOrder::NONE;
    switch (key) {
    case VK_PRIOR: next = o.step(current, -20); break;
    case VK_NEXT: next = o.step(current, 20); break;
    case VK_HOME: next = o.first(); break;
    case VK_END: next = o.last(); break;
    case VK_LEFT: next = o.step(current, -1); break;
    case VK_RIGHT: next = o.step(current, 1); break;
    case VK_UP:
    case VK_DOWN:
        // On a closed box the first Up or Down only opens the list; the value moves from the next
        // press on.
        if (!dropList) {
            dropDown(true);
            return true;
        }
        next = o.step(current, key == VK_UP ? -1 : 1);
        break;
    }
    setValue(next);
    return true;
}

bool ComboBox::onChar(char c, int flags)
{
    if (editor)
        return editor->onChar(c, flags);
    if (!isPrintable(c))
        return false;
    Reference<IWindow> keep(this);
    // Opened before the search, so that the search starts from the row the list highlights.
    // Without a match the list stays open and the value is unchanged.
    if (!dropList)
        dropDown(true);
    unsigned int current = currentForSteps();
    uint32_t found = displayOrder().nextWithInitial(current, c);
    if (found != DisplayOrder::NONE)
        setValue(found);
    return true;
}

// Focus

void ComboBox::onFocus()
{
    if (!(dropList && dropList->hasFocus())) {
        if (editor)
            editor->requestFocus();
        else
            invalidate(false);
    }
    // Asked again because the focus may have moved to the editor just above; that still counts as
    // the box having it.
    if (hasFocusInside())
        fire(WM_SETFOCUS, 0, createWindowEvent(this, WM_SETFOCUS, 0));
}

void ComboBox::onFocusLost()
{
    Reference<IWindow> keep(this);
    // Focus that went to the box's own list must not close it.
    if (!(dropList && dropList->hasFocus())) {
        if (dropList)
            dropDown(false);
        invalidate(false);
    }
    // A move between box, editor and list is no loss of focus to the outside.
    if (!hasFocusInside())
        fire(WM_KILLFOCUS, 0, createWindowEvent(this, WM_KILLFOCUS, 0));
}

// Size, layout and painting

Insets ComboBox::frameInsets()
{
    int u = getEMSize(0.1f);
    return Insets(u + 2, u + 1, u + 2, u + 2);
}

// Wide enough for the widest name, the drop button and the frame. With a name 60 wide, no DPI
// scaling and side insets of 6 together, that is 60 + 16 + 7 + 6 = 89. The width passed in is a
// minimum: 120 gives 120, 50 still gives 89.
Point ComboBox::computeSize(int width, int)
{
    if (contentSize == Point(0, 0) || measuredWidth == 0) {
        Reference<IDC> dc(createMeasuringDC(this));
        Point widest(0, 0);
        vector<uint32_t> values;
        if (enumeration)
            enumeration->values(values);
        // Without a DC the size stays (0, 0), which makes the next call measure again.
        if (dc) {
            for (uint32_t v : values) {
                Point s = dc->getTextSize(shownName(v));
                widest = Point(s.x > widest.x ? s.x : widest.x, s.y > widest.y ? s.y : widest.y);
            }
            if (values.empty())
                widest = dc->getTextSize(string("unknown"));
        }
        contentSize = widest;
        measuredWidth = values.empty() ? -1 : widest.x;
    }
    Point content = contentSize;
    // Applied to a copy, so the cached size stays that of the names alone.
    if (minChars) {
        int w = measureText(this, string("W")).x * static_cast<int>(minChars);
        if (w > content.x)
            content.x = w;
    }
    Insets f = frameInsets();
    int w = content.x + scaleToDPI(16) + 7 + f.left + f.right;
    return Point(w > width ? w : width, content.y + f.top + f.bottom);
}

int ComboBox::getBaseline(int) { return computeSize(0, 0).y - frameInsets().bottom; }

// An empty size makes the next computeSize() measure at the new resolution.
void ComboBox::dpiChanged() { contentSize = Point(0, 0); }

void ComboBox::layout()
{
    Rect c = getClientAreaBounds();
    int button = dropButtonWidth();
    if (editor)
        editor->setBounds(nullptr, Rect(c.left, c.top, c.right - button - (compact ? 2 : 0), c.bottom), 0);
    dropButton->setBounds(nullptr, Rect(c.right - button, c.top, c.right, c.bottom), 0);
    if (!dropList)
        return;
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    Rect workArea(work.left, work.top, work.right, work.bottom);
    // The list is placed in screen coordinates, as it may reach beyond the parent. The room around
    // the box is found first, because it limits the height the list may ask for.
    Rect screenBox(toScreen(c.origin()), c.size());
    DropListPlacement room = dropListRoom(screenBox, workArea);
    Point size = dropList->computeSize(c.width(), room.maxHeight);
    dropList->setBounds(nullptr, placeDropList(screenBox, workArea, size), 0);
    dropList->layout();
}

// Must split off the button exactly as layout() does, or the text would run under it.
Rect ComboBox::textArea()
{
    Rect c = getClientAreaBounds();
    c.right -= dropButtonWidth() + (compact ? 2 : 0);
    return c;
}

void ComboBox::paint(IDC* dc)
{
    if (editor)
        return;
    Rect area = textArea();
    Reference<IBrush> fill(createSolidBrush(SysColor(isEnabled() ? COLOR_WINDOW : COLOR_BTNFACE)));
    dc->fillRect(area, fill.get());
    Color textColor = hasFocus() ? static_cast<Color>(SysColor(COLOR_BTNTEXT)) : foreground;
    // The highlight bar marks focus on a closed box only; while the list is open the text is drawn
    // without it.
    if (hasFocus() && !dropList) {
        Rect mark = area;
        mark.narrow(Insets(2, 2, 3, 3));
        Reference<IBrush> highlight(createSolidBrush(SysColor(COLOR_HIGHLIGHT)));
        dc->fillRect(mark, highlight.get());
        textColor = SysColor(COLOR_HIGHLIGHTTEXT);
    }
    drawSunkenFrame(dc, getClientAreaBounds());
    selectStyleFont(dc, enumeration.get(), value);
    // Keeps the fill or highlight visible behind the letters.
    dc->setBkMode(TRANSPARENT);
    dc->setTextColor(textColor);
    Insets f = frameInsets();
    Rect r = area;
    r.narrow(f);
    int h = dc->getTextSize(string("M")).y;
    // A box narrower than its insets would give a negative width, which as unsigned would be huge.
    unsigned int width = r.width() > 0 ? static_cast<unsigned int>(r.width()) : 0;
    dc->drawText(r.left, r.top + (r.height() - h) / 2, text, width, false, true);
}

void ComboBox::realize(IWindow* parent)
{
    createLightweight(parent);
    // Makes up for the refresh that setEnum() skipped before the box was realized.
    if (enumeration)
        refresh();
}

void ComboBox::destroyed()
{
    if (notifier && enumListener)
        notifier->removeListener(enumListener.get());
    // Cleared so that the destructor does not remove the listener a second time.
    notifier = nullptr;
    enumListener = nullptr;
    enumeration = nullptr;
    IWindow::destroyed();
}

IComboBox* createComboBox(IEnum* enumeration, bool editable) { return new ComboBox(enumeration, editable); }
