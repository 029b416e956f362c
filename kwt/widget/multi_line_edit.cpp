/*
 * Wraps the system's multi-line EDIT control. Settings made before the window exists are kept in
 * fields, and realize sends them to the control once it is created; later changes go straight to
 * it. onMsg passes focus and key messages to the window notifier, where the add and remove
 * functions register listeners. The preferred size is computed from columns, rows and font, and
 * cached until one of the counts or the DPI changes.
 */
#include "kwt/widget/multi_line_edit.h"

#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"
#include "kwt/window/msg_event.h"
#include "kwt/window/window_event.h"
#include "kwt/window/window_notifier.h"

MultiLineEdit::MultiLineEdit(bool enterForDialog, bool unicode)
    : flags(MULTI_LINE | EDITABLE | (enterForDialog ? ENTER_FOR_DIALOG : 0) | (unicode ? UNICODE_WINDOW : 0)),
      keptPasswordChar(0), columns(5), rows(1), cachedSize(0, 0), font(getDefaultGUIFont())
{
    setTabStop(true);
}

MultiLineEdit::~MultiLineEdit() {}

void MultiLineEdit::setColumns(unsigned int n)
{
    columns = n;
    // (0, 0) marks the size as unmeasured, so computeSize works it out again on its next call.
    cachedSize = Point(0, 0);
}

void MultiLineEdit::setRows(unsigned int n)
{
    rows = n;
    cachedSize = Point(0, 0);
}

void MultiLineEdit::setFont(IFont* f)
{
    // The font is stored as given, and a rescaled one goes to the control. That lets dpiChanged
    // call this again with the same font without scaling it twice.
    font = f ? f : getDefaultGUIFont();
    if (isRealized())
        sendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(rescaleFont(font.get())), FALSE);
}

void MultiLineEdit::setEditable(bool on)
{
    flags = on ? (flags | EDITABLE) : (flags & ~static_cast<unsigned int>(EDITABLE));
    // The message asks for read-only, the opposite of on, hence the swapped values.
    if (isRealized())
        sendMessage(EM_SETREADONLY, on ? FALSE : TRUE, 0);
}

void MultiLineEdit::setPasswordChar(char c)
{
    // The cast to unsigned char stops sign extension: 0xE9 would otherwise be sent as 0xFFFFFFE9.
    // A character set before the window exists waits in keptPasswordChar for realize.
    if (isRealized())
        sendMessage(EM_SETPASSWORDCHAR, static_cast<unsigned char>(c), 0);
    else
        keptPasswordChar = c;
}

namespace {

// A listener is registered under a window, a code and an argument. Removal must name the same
// three, so each add and remove pair below has to keep matching constants.
void addWindowListener(IWindow* w, EventListener* l, unsigned int code, unsigned int argument)
{
    getWindowNotifier()->addListener(w, l, code, argument);
}

void removeWindowListener(IWindow* w, EventListener* l, unsigned int code, unsigned int argument)
{
    getWindowNotifier()->removeListener(w, l, code, argument);
}

} // namespace

void MultiLineEdit::addChangeListener(EventListener* l) { addWindowListener(this, l, WM_COMMAND, EN_CHANGE); }
void MultiLineEdit::removeChangeListener(EventListener* l) { removeWindowListener(this, l, WM_COMMAND, EN_CHANGE); }
void MultiLineEdit::addCharListener(EventListener* l) { addWindowListener(this, l, WM_CHAR, 0); }
void MultiLineEdit::removeCharListener(EventListener* l) { removeWindowListener(this, l, WM_CHAR, 0); }
void MultiLineEdit::addKeyListener(EventListener* l) { addWindowListener(this, l, WM_KEYDOWN, 0); }
void MultiLineEdit::removeKeyListener(EventListener* l) { removeWindowListener(this, l, WM_KEYDOWN, 0); }
void MultiLineEdit::addFocusListener(EventListener* l) { addWindowListener(this, l, WM_SETFOCUS, 0); }
void MultiLineEdit::removeFocusListener(EventListener* l) { removeWindowListener(this, l, WM_SETFOCUS, 0); }
void MultiLineEdit::addBlurListener(EventListener* l) { addWindowListener(this, l, WM_KILLFOCUS, 0); }
void MultiLineEdit::removeBlurListener(EventListener* l) { removeWindowListener(this, l, WM_KILLFOCUS, 0); }

void MultiLineEdit::setSelection(unsigned int anchor, unsigned int end)
{
    // Going through int turns an end of 0xFFFFFFFF into -1, which the control takes as the end of
    // the text. Widened directly on a 64-bit system it would be 4294967295 instead.
    sendMessage(EM_SETSEL, static_cast<WPARAM>(anchor), static_cast<LPARAM>(static_cast<int>(end)));
}

void MultiLineEdit::getSelection(unsigned int* anchor, unsigned int* end)
{
    DWORD a = 0, e = 0;
    // The positions are read through pointers because the message's return value packs them into
    // 16 bits each, too few for a long text.
    sendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&e));
    if (anchor)
        *anchor = a;
    if (end)
        *end = e;
}

void MultiLineEdit::realize(IWindow* parent)
{
    unsigned int style = WS_CHILD | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL;
    // With ES_WANTRETURN, Enter starts a new line in a dialog; without it, Enter goes to the
    // default button.
    if (!(flags & ENTER_FOR_DIALOG))
        style |= ES_WANTRETURN;
    if (flags & PASSWORD)
        style |= ES_PASSWORD;
    if (!createWindow(parent, string("EDIT"), style, WS_EX_CLIENTEDGE, nullptr, (flags & UNICODE_WINDOW) != 0))
        return;
    // A new control accepts typing, so only the read-only state has to be sent. This and the calls
    // below need the window, so they must follow createWindow.
    if (!(flags & EDITABLE))
        setEditable(false);
    if (keptPasswordChar)
        setPasswordChar(keptPasswordChar);
    setFont(font.get());
    // A long text opens scrolled to its end.
    postMessage(WM_VSCROLL, SB_BOTTOM, 0);
}

void MultiLineEdit::setText(const string& text)
{
    if (!isRealized()) {
        IWindow::setText(text);
        return;
    }
    // Setting an equal text would still move the caret and the view, so it is skipped.
    if (text == getText())
        return;
    // Selection and scroll position have to be read first, because replacing the text resets both.
    unsigned int anchor = 0, end = 0;
    getSelection(&anchor, &end);
    int line = GetScrollPos(getHandle(), SB_VERT);
    IWindow::setText(text);
    sendMessage(EM_LINESCROLL, 0, line);
    setSelection(anchor, end);
}

// Returning true with *result set answers the message here; false leaves it to the normal
// handling. Listeners are notified before the control acts on the message.
bool MultiLineEdit::onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (msg) {
    case WM_SETFOCUS:
        // Notified before the read-only check, so focus listeners hear of it in both states.
        getWindowNotifier()->notify(this, WM_SETFOCUS, 0, createWindowEvent(this, WM_SETFOCUS, 0));
        // A read-only editor takes the focus without the control's caret.
        if (!(flags & EDITABLE)) {
            *result = 0;
            return true;
        }
        return false;
    case WM_KILLFOCUS:
        getWindowNotifier()->notify(this, WM_KILLFOCUS, 0, createWindowEvent(this, WM_KILLFOCUS, 0));
        return false;
    case WM_GETDLGCODE: {
        MSG* m = reinterpret_cast<MSG*>(lParam);
        // lParam is null when the query is not about a particular key. For Escape, and for Enter
        // when the dialog wants it, the answer 0 claims nothing, so the dialog handles the key.
        if (m && m->message == WM_KEYDOWN) {
            if (m->wParam == VK_ESCAPE || (m->wParam == VK_RETURN && (flags & ENTER_FOR_DIALOG))) {
                *result = 0;
                return true;
            }
        }
        return false;
    }
    case WM_KEYDOWN:
        // A negative key state means Ctrl is down. Select-all returns before the notify below, so
        // key listeners do not hear this key.
        if (wParam == 'A' && GetKeyState(VK_CONTROL) < 0) {
            setSelection(0, 0xFFFFFFFFu);
            *result = 0;
            return true;
        }
        getWindowNotifier()->notify(this, WM_KEYDOWN, 0, createMsgEvent(static_cast<IWindow*>(this), wParam, lParam));
        return false;
    }
    // WM_CHAR reaches the notifier through the window's own onChar.
    return false;
}

Color MultiLineEdit::getBackground()
{
    if (!isEnabled() || !(flags & EDITABLE))
        return SysColor(COLOR_BTNFACE);
    return SysColor(COLOR_WINDOW);
}

Color MultiLineEdit::getForeground() { return SysColor(isEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT); }

Point MultiLineEdit::computeSize(int width, int height)
{
    if (cachedSize == Point(0, 0)) {
        Reference<IDC> dc(createWindowDC(this));
        if (dc) {
            dc->selectFont(font.get());
            TEXTMETRICA tm;
            int lineHeight = dc->getTextMetrics(&tm) ? tm.tmHeight : dc->getTextSize(string("W")).y;
            int w = dc->getTextSize(string("W")).x;
            cachedSize = Point(static_cast<int>(columns) * w + 7, static_cast<int>(rows) * lineHeight + 7);
        }
    }
    // Multi-line editors grow with the offered height too.
    return Point(cachedSize.x > width ? cachedSize.x : width, cachedSize.y > height ? cachedSize.y : height);
}

// Measured from the top to the bottom of the first line, so the height does not matter: a line of
// 13 gives 16.
int MultiLineEdit::getBaseline(int)
{
    Reference<IDC> dc(createWindowDC(this));
    if (!dc)
        return 3;
    dc->selectFont(font.get());
    TEXTMETRICA tm;
    return (dc->getTextMetrics(&tm) ? tm.tmHeight : 0) + 3;
}

void MultiLineEdit::dpiChanged()
{
    cachedSize = Point(0, 0);
    // Sends the stored font again so that it is rescaled for the new DPI.
    setFont(font.get());
}

void* MultiLineEdit::cast(unsigned int id)
{
    if (id == IWindow::TYPE_ID || id == ITextEdit::TYPE_ID)
        return static_cast<ITextEdit*>(this);
    return nullptr;
}
