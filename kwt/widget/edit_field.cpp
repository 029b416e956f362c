/*
 * Turns window messages and program calls into operations on the text model and carries out what
 * the model asks in return. An edit from a key, the mouse or the menu yields effect bits, which
 * apply() works through in a fixed order. The measured character positions tie the parts together:
 * measure() stores them in the model, and mouse placement, scrolling, the caret and the highlight
 * depend on them. The system caret lives with the focus: onFocus() creates it, layout() recreates
 * it at the new height, and onFocusLost() destroys it.
 */
#include "kwt/widget/edit_field.h"

#include "foundation/event.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/menu/menu.h"
#include "kwt/widget/clipboard_text.h"
#include "kwt/widget/sunken_frame.h"
#include "kwt/widget/tooltip.h"
#include "kwt/widget/tooltip_source.h"
#include "kwt/widget/widget_event.h"
#include "kwt/window/msg_event.h"

namespace {

// The italic face of the hint, made once and kept for the program's life.
IFont* hintFont()
{
    static IFont* font = nullptr;
    if (!font) {
        // A failed creation leaves the pointer null, so the next call tries again.
        font = createFont(12, false, true, false, 0);
        // This reference is not given back, so a user that takes and releases its own cannot free
        // the cached font.
        if (font)
            font->addRef();
    }
    return font;
}

IBrush* faceBrush(const Color& color) { return createSolidBrush(color); }

bool keyDown(int virtualKey) { return GetKeyState(virtualKey) < 0; }

} // namespace

EditField::EditField()
    : columns(5), cachedSize(0, 0), foreground(SysColor(COLOR_BTNTEXT)), background(SysColor(COLOR_WINDOW)),
      font(getDefaultGUIFont()), keyTarget(nullptr), passwordChar(0), mousePressed(false),
      focusListeners(createEventSource()), blurListeners(createEventSource()), changeListeners(createEventSource()),
      charListeners(createEventSource()), keyListeners(createEventSource())
{
    setTabStop(true);
}

EditField::~EditField() {}

Insets EditField::textInsets()
{
    // A scaled part of 1 gives insets of 3, 2, 3 and 3. Painting, mouse placement and
    // computeSize() must all use these same values, or clicks would miss the characters drawn.
    int u = getEMSize(0.1f);
    return Insets(u + 2, u + 1, u + 2, u + 2);
}

void EditField::setColumns(unsigned int n)
{
    columns = n;
    // A size of (0, 0) means not yet computed; computeSize() fills it in again on its next call.
    cachedSize = Point(0, 0);
}

void EditField::setFont(IFont* f)
{
    font = f ? f : getDefaultGUIFont();
    // No measuring here: the repaint ends with measure(), which stores the widths of the new font.
    invalidate(false);
}

void EditField::setEditable(bool on)
{
    core.setEditable(on);
    invalidate(false);
}

void EditField::setPasswordChar(char c)
{
    passwordChar = c;
    // The shown characters change although the text does not, so the stored positions have to be
    // taken again.
    measure();
    invalidate(false);
}

void EditField::setSelection(unsigned int anchor, unsigned int end) { apply(core.setSelection(anchor, end)); }

void EditField::getSelection(unsigned int* anchor, unsigned int* end)
{
    if (anchor)
        *anchor = core.getAnchor();
    if (end)
        *end = core.getEnd();
}

void EditField::setTooltipSource(ITooltipSource* source) { tooltipSource = source; }

void EditField::cut()
{
    // Copying comes first because the deletion takes the selected text away. On a read-only field
    // the deletion does nothing, so cutting amounts to copying.
    copy();
    deleteSelection();
}

void EditField::copy()
{
    // A password stays where it is.
    if (passwordChar)
        return;
    // The anchor may lie after the end: anchor 5 and end 2 copy three characters from offset 2.
    uint32_t lo = core.selectionLow();
    putClipboardText(getWindowHandle(this), core.getText().data() + lo, core.selectionHigh() - lo);
}

void EditField::paste()
{
    if (!core.isEditable())
        return;
    string clip;
    // When no text can be read, the model still gets the operation, as a null text of length 0,
    // and decides on the effects itself.
    if (readClipboardText(getWindowHandle(this), &clip))
        apply(core.paste(clip.data(), clip.length()));
    else
        apply(core.paste(nullptr, 0));
}

void EditField::deleteSelection() { apply(core.deleteSelection()); }

void EditField::apply(unsigned int effect)
{
    // Measuring comes first because scrolling works on the positions it stores; the listeners come
    // last so that they find text, view and caret already up to date.
    if (effect & EditCore::MEASURE)
        measure();
    if (effect & EditCore::REDRAW)
        invalidate(false);
    if (effect & EditCore::SCROLL)
        scrollCaretIntoView();
    if (effect & EditCore::NOTIFY)
        tell(changeListeners.get());
}

void EditField::tell(EventSource* listeners)
{
    // A listener may drop the last outside reference to the field; this one keeps it alive until
    // the event has been delivered.
    Reference<IBase> keep(static_cast<IWindow*>(this));
    listeners->fire(createWidgetEvent(static_cast<IWindow*>(this)));
}

void EditField::measure()
{
    // Without a window there is nothing to measure with; layout() measures later.
    if (!isRealized())
        return;
    Reference<IDC> dc(createWindowDC(this));
    vector<int> positions;
    // Without a DC the model receives an empty list, which it must accept although the text has
    // characters.
    if (dc) {
        dc->selectFont(font.get());
        dc->getTextExtents(core.shownText(passwordChar), positions);
    }
    core.setPositions(positions);
    scrollCaretIntoView();
}

void EditField::scrollCaretIntoView()
{
    if (!isRealized())
        return;
    // Repaints only if the first visible character moved; a caret moving inside the view costs no
    // redraw here.
    if (core.scrollIntoView(getClientAreaBounds().width(), textInsets().left))
        invalidate(false);
    // Windows keeps one caret per message queue, so a field without the focus must not move it.
    if (hasFocus())
        placeSystemCaret();
}

void EditField::placeSystemCaret()
{
    Rect c = getClientAreaBounds();
    SetCaretPos(c.left + core.xOf(core.getCaret(), textInsets().left), c.top + 2);
}

void EditField::createSystemCaret()
{
    HWND native = getWindowHandle(this);
    if (!native)
        return;
    // The height of a caret is fixed when it is created, so a resized field needs a new one. A
    // client height of 20 gives a caret of 15; very low fields still get 1. A new caret is hidden,
    // so it is placed before it is shown.
    DestroyCaret();
    int height = getClientAreaBounds().height() - 5;
    CreateCaret(native, nullptr, 1, height > 1 ? height : 1);
    placeSystemCaret();
    ShowCaret(native);
}

void EditField::realize(IWindow* parent) { createLightweight(parent); }

void EditField::destroyed()
{
    // The caret belongs to the native window, which a lightweight field shares, so it would
    // otherwise outlive the field.
    if (hasFocus())
        DestroyCaret();
    tooltipSource = nullptr;
    IWindow::destroyed();
}

HCURSOR EditField::getCursor(const Point&)
{
    static HCURSOR beam = LoadCursor(nullptr, IDC_IBEAM);
    return beam;
}

Point EditField::computeSize(int width, int)
{
    // The wish is the width of one W per column plus the insets: 5 columns, a W of 11 and insets
    // of 3 give 5 * 11 + 6 = 61. If no DC is available the size stays (0, 0) and the next call
    // tries again.
    if (cachedSize == Point(0, 0)) {
        Reference<IDC> dc(createWindowDC(this));
        if (dc) {
            dc->selectFont(font.get());
            Insets in = textInsets();
            Point w = dc->getTextSize(string("W"));
            cachedSize = Point(static_cast<int>(columns) * w.x + in.left + in.right, w.y + in.top + in.bottom);
        }
    }
    // A wider offer is taken, a narrower one is not: with a wish of 61, an offer of 200 gives 200
    // and an offer of 40 gives 61. The offered height is ignored.
    return Point(cachedSize.x > width ? cachedSize.x : width, cachedSize.y);
}

int EditField::getBaseline(int) { return computeSize(0, 0).y - textInsets().bottom; }

void EditField::dpiChanged() { cachedSize = Point(0, 0); }

void EditField::layout()
{
    // The scroll limit needs fresh positions as well as the new width, hence this order.
    measure();
    core.limitScrolling(getClientAreaBounds().width());
    if (hasFocus())
        createSystemCaret();
}

void EditField::setBackground(const Color& color)
{
    background = color;
    invalidate(false);
}

void EditField::setForeground(const Color& color)
{
    foreground = color;
    invalidate(false);
}

void EditField::setText(const string& text)
{
    unsigned int effect = core.setText(text, hasFocus());
    // No effect means nothing to refresh. Otherwise the steps run here rather than through
    // apply(), so the change listeners stay silent.
    if (!effect)
        return;
    measure();
    core.limitScrolling(getClientAreaBounds().width());
    invalidate(false);
}

IWindow* EditField::getTooltipWindow(const Point&)
{
    if (!tooltipSource)
        return nullptr;
    string text = tooltipSource->tooltipText();
    if (text.empty())
        return nullptr;
    return createTooltip(text);
}

void* EditField::cast(unsigned int id)
{
    // The interfaces are separate bases, so the pointer has to be converted before it becomes a
    // void pointer.
    if (id == ITextEdit::TYPE_ID)
        return static_cast<ITextEdit*>(this);
    if (id == IStatic::TYPE_ID)
        return static_cast<IStatic*>(this);
    return IWindow::cast(id);
}

unsigned int EditField::getDialogCode(MSG* msg)
{
    unsigned int code = keyTarget ? keyTarget->getDialogCode(msg) : 0;
    // Dialog navigation would otherwise take the left and right arrows to change the focus. The
    // bits are added to the key target's own answer.
    if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) &&
        (msg->wParam == VK_LEFT || msg->wParam == VK_RIGHT))
        code |= DLGC_WANTALLKEYS;
    return code;
}

// Input

bool EditField::onChar(char c, int)
{
    // Listeners hear the character before the focus test, so they are told even when the field
    // itself ignores it.
    charListeners->fire(createMsgEvent(static_cast<IWindow*>(this), static_cast<WPARAM>(static_cast<LPARAM>(c)), 0));
    if (!hasFocus())
        return true;
    // A plain char may be signed; the cast keeps bytes above 127 from turning negative. 22, 24 and
    // 3 are what Ctrl+V, Ctrl+X and Ctrl+C send as characters.
    switch (static_cast<unsigned char>(c)) {
    case 22: paste(); break;
    case 24: cut(); break;
    case 3: copy(); break;
    default: apply(core.typeChar(static_cast<unsigned char>(c))); break;
    }
    return true;
}

bool EditField::onKeyDown(int key, int flags)
{
    keyListeners->fire(createMsgEvent(static_cast<IWindow*>(this), static_cast<WPARAM>(key), flags));
    if (!hasFocus())
        return true;
    // With Ctrl held, the field handles Insert and A and passes other keys on, but reports all of
    // them as handled. Copy, cut and paste by letter arrive in onChar() instead.
    if (keyDown(VK_CONTROL)) {
        if (key == VK_INSERT)
            copy();
        else if (key == 'A')
            setSelection(0, core.getText().length());
        else if (keyTarget)
            keyTarget->onKeyDown(key, flags);
        return true;
    }
    bool shift = keyDown(VK_SHIFT);
    switch (key) {
    case VK_END: apply(core.move(EditCore::MOVE_END, shift)); return true;
    case VK_HOME: apply(core.move(EditCore::MOVE_HOME, shift)); return true;
    case VK_LEFT: apply(core.move(EditCore::MOVE_LEFT, shift)); return true;
    case VK_RIGHT: apply(core.move(EditCore::MOVE_RIGHT, shift)); return true;
    case VK_INSERT:
        if (shift) {
            paste();
            return true;
        }
        break;
    case VK_DELETE:
        // Windows sends no character for the Delete key, so it is passed on as 127 and the
        // character listeners hear it too. With Shift it cuts.
        if (shift)
            cut();
        else
            return onChar(127, flags);
        return true;
    }
    return keyTarget ? keyTarget->onKeyDown(key, flags) : false;
}

bool EditField::onLButtonDown(int, const Point& point)
{
    mousePressed = true;
    // Mouse points and the client area share one coordinate system, while the model counts from
    // the field's left edge, so the left side is subtracted.
    apply(core.pressAt(core.positionAt(point.x - getClientAreaBounds().left, textInsets().left)));
    if (hasFocus())
        placeSystemCaret();
    else if (hasTabStop())
        requestFocus();
    // Capturing keeps the moves and the release coming when the drag leaves the field;
    // onLButtonUp() ends it.
    captureCursor();
    return true;
}

bool EditField::onMouseMove(int, const Point& point)
{
    if (mousePressed)
        apply(core.dragTo(core.positionAt(point.x - getClientAreaBounds().left, textInsets().left)));
    return true;
}

bool EditField::onLButtonUp(int, const Point&)
{
    mousePressed = false;
    releaseCursor();
    return true;
}

bool EditField::onLButtonDblClick(int, const Point&)
{
    // The model limits the end to the text length, so the largest value selects everything.
    setSelection(0, 0xFFFFFFFFu);
    return true;
}

bool EditField::onRButtonUp(int, const Point& point)
{
    showContextMenu(point);
    return true;
}

void EditField::showContextMenu(const Point& point)
{
    Reference<IMenu> menu(createPopupMenu());
    if (!menu)
        return;
    menu->addItem(MENU_CUT, string("Cut"), false);
    menu->addItem(MENU_COPY, string("Copy"), false);
    menu->addItem(MENU_PASTE, string("Paste"), false);
    menu->addItem(MENU_DELETE, string("Delete"), false);
    menu->addSeparator(0);
    menu->addItem(MENU_SELECT_ALL, string("Select All"), false);
    // Paste stays enabled even on a read-only field, where paste() returns without doing anything.
    if (!core.hasSelection()) {
        menu->enableItem(MENU_CUT, false);
        menu->enableItem(MENU_COPY, false);
        menu->enableItem(MENU_DELETE, false);
    }
    // Messages are handled while the menu is open, and the chosen command may run listeners; the
    // reference keeps the field alive through both.
    Reference<IWindow> keep(this);
    switch (menu->track(this, toScreen(point))) {
    case MENU_CUT: cut(); break;
    case MENU_COPY: copy(); break;
    case MENU_PASTE: paste(); break;
    case MENU_DELETE: deleteSelection(); break;
    case MENU_SELECT_ALL:
        setSelection(0, 0xFFFFFFFFu);
        apply(core.move(EditCore::MOVE_END, true));
        break;
    default: break;
    }
}

void EditField::onFocus()
{
    // The model settles its caret first, since createSystemCaret() places the system caret from
    // it.
    apply(core.focusGained());
    createSystemCaret();
    tell(focusListeners.get());
    if (keyTarget)
        keyTarget->onFocus();
}

void EditField::onFocusLost()
{
    // The caret goes first, so that the effects and listeners below run without it.
    DestroyCaret();
    apply(core.focusLost());
    if (keyTarget)
        keyTarget->onFocusLost();
    tell(blurListeners.get());
}

// Painting

void EditField::paint(IDC* dc)
{
    Rect c = getClientAreaBounds();
    dc->setBkMode(TRANSPARENT);
    // A read-only or disabled field takes the button face colour instead of its own background.
    Reference<IBrush> fill(
        faceBrush(core.isEditable() && isEnabled() ? background : static_cast<Color>(SysColor(COLOR_BTNFACE))));
    dc->fillRect(c, fill.get());
    Insets in = textInsets();
    Rect r = c;
    r.narrow(in);

    if (core.getText().empty() && !hint.empty()) {
        dc->selectFont(hintFont());
        int h = dc->getTextSize(hint).y;
        dc->setTextColor(SysColor(COLOR_BTNSHADOW));
        dc->drawText(r.left, r.top + (r.height() - h) / 2, hint, r.width() > 0 ? r.width() : 0, false, true);
    }

    dc->selectFont(font.get());
    dc->setTextColor(foreground);
    int textHeight = dc->getTextSize(string("M")).y;
    int y = r.top + (r.height() - textHeight) / 2;

    drawSunkenFrame(dc, c);

    string shown = core.shownText(passwordChar);
    uint32_t first = core.getFirstVisible();
    uint32_t count = core.visibleCount(r.width());
    unsigned int width = r.width() > 0 ? static_cast<unsigned int>(r.width()) : 0;
    // The first visible position may equal the length, where no character is left to draw.
    if (first < shown.length())
        dc->drawText(r.left, y, shown.data() + first, count, width, false, true);

    EditCore::Highlight h;
    if (core.highlight(r.left, r.right, &h) && h.width > 0) {
        Reference<IBrush> mark(createSolidBrush(SysColor(COLOR_HIGHLIGHT)));
        // The bar starts one pixel early and keeps its right edge: x 20 and width 30 cover 19 to
        // 50. Its height matches the system caret. The selected characters are then drawn again on
        // top in the highlight colour.
        dc->fillRect(Rect(Point(h.x - 1, c.top + 2), Point(h.width + 1, c.height() - 5)), mark.get());
        dc->setTextColor(SysColor(COLOR_HIGHLIGHTTEXT));
        uint32_t hi = h.hi < shown.length() ? h.hi : shown.length();
        if (h.lo < hi)
            dc->drawText(h.x, y, shown.data() + h.lo, hi - h.lo, static_cast<unsigned int>(h.width), false, true);
    }
    // This pass has drawn with the positions stored earlier. If the new ones move the view,
    // scrollCaretIntoView() asks for another paint.
    measure();
}
