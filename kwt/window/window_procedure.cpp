// The one window procedure of every toolkit class and the default handling of
// the messages it routes.
#include "foundation/stream.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/system_rect.h"
#include "kwt/panes/size_request.h"
#include "kwt/window/iwindow.h"
#include "kwt/window/window_event.h"
#include "kwt/window/window_notifier.h"
#include "kwt/window/window_state.h"

namespace {

// The halves are signed: with the mouse captured, a pointer 5 pixels left of the client area
// arrives as 0xFFFB and must become -5, not 65531.
Point clientPoint(LPARAM lParam)
{
    return Point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

} // namespace

// The window object travels through CreateWindowEx as the creation parameter and is tied to the
// handle on WM_NCCREATE. From then on the handle leads to the object, onMsg sees each message
// first, and processDefaultMsg runs only if onMsg declines it.
LRESULT CALLBACK IWindow::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    IWindow* w;
    if (msg == WM_NCCREATE) {
        CREATESTRUCTA* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        w = cs ? static_cast<IWindow*>(cs->lpCreateParams) : nullptr;
        if (!w)
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        w->attachTo(hwnd, true);
    } else {
        w = findWindow(hwnd);
        if (!w)
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    LRESULT result = 0;
    // Done here because processDefaultMsg answers WM_SETCURSOR itself inside the client area.
    if (msg == WM_MOUSEMOVE)
        w->updateCursor(wParam, lParam);
    if (!w->onMsg(msg, wParam, lParam, &result))
        w->processDefaultMsg(msg, wParam, lParam, &result);
    return result;
}

// True means the message ends here with *result set where one is needed. Cases that break out of
// the switch also go to the previous window procedure, whose answer replaces *result, and the
// return is then false.
bool IWindow::processDefaultMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    WindowState* s = windowState;
    // Key messages reach the toolkit's focus window only if it lives in this native window;
    // otherwise they are left to the previous procedure.
    IWindow* keyboard = WindowInternals::focusWindow;
    if (keyboard && keyboard->windowState->handle != s->handle)
        keyboard = nullptr;
    switch (msg) {
    case WM_DESTROY: *result = onDestroy(wParam, lParam); return true;
    case WM_ACTIVATE:
        if (wParam == 0 && WindowInternals::focusWindow) {
            IWindow* old = WindowInternals::focusWindow;
            // Cleared before the hook, so that hasFocus already answers false inside it.
            WindowInternals::focusWindow = nullptr;
            old->onFocusLost();
        }
        break;
    case WM_SETFOCUS: onSetFocus(wParam, lParam, result); break;
    case WM_KILLFOCUS:
        onKillFocus(wParam, lParam, result);
        // The focus hook may have destroyed the native window, leaving nothing to pass the message
        // to.
        if (!s->handle)
            return true;
        break;
    case WM_PAINT:
        if (hasFlag(FLAG_OWN_PAINT)) {
            onPaint(wParam, lParam, result);
            *result = 0;
            return true;
        }
        break;
    case WM_ERASEBKGND:
        // Claims the background as erased. onPaint fills it in the off-screen buffer instead,
        // which avoids flicker.
        if (hasFlag(FLAG_OWN_PAINT)) {
            *result = 1;
            return true;
        }
        break;
    case WM_SYSCOLORCHANGE: onSysColorChange(wParam, lParam, result); break;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: this one no longer holds it, and a
        // later release must not take the mouse from the new holder.
        if (WindowInternals::captureWindow == this && reinterpret_cast<HWND>(lParam) != s->handle)
            WindowInternals::captureWindow = nullptr;
        break;
    case WM_SETCURSOR:
        // Answering 1 stops the system from putting back its own cursor over the one updateCursor
        // set. On borders and captions the system still chooses.
        if (LOWORD(lParam) == HTCLIENT) {
            *result = 1;
            return true;
        }
        break;
    case WM_GETMINMAXINFO: onGetMinMaxInfo(wParam, lParam, result); break;
    case WM_WINDOWPOSCHANGED: onWindowPosChanged(wParam, lParam, result); break;
    case WM_NOTIFY:
        if (onNotify(wParam, lParam, result))
            return true;
        break;
    case WM_NCDESTROY:
        // Normally already detached on WM_DESTROY; this covers a window whose
        // WM_DESTROY never reached the toolkit.
        if (s->handle) {
            // The handle is cleared before the reference is dropped, and the window is not touched
            // afterwards, since that reference may have been the last.
            s->handle = nullptr;
            dropNativeReference();
        }
        return true;
    case WM_GETDLGCODE:
        // The system asks only native windows which keys they want, so the native one answers for
        // the lightweight window holding the focus.
        if (keyboard && keyboard->hasFlag(FLAG_LIGHTWEIGHT)) {
            *result = keyboard->getDialogCode(reinterpret_cast<MSG*>(lParam));
            return true;
        }
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (keyboard && keyboard->onKeyDown(static_cast<int>(wParam), static_cast<int>(lParam))) {
            *result = 0;
            return true;
        }
        break;
    case WM_KEYUP:
        if (keyboard && keyboard->onKeyUp(static_cast<int>(wParam), static_cast<int>(lParam))) {
            *result = 0;
            return true;
        }
        break;
    case WM_CHAR:
        if (keyboard && keyboard->onChar(static_cast<char>(wParam & 0xFF), static_cast<int>(lParam))) {
            *result = 0;
            return true;
        }
        break;
    case WM_COMMAND:
        if (onCommand(wParam, lParam, result))
            return true;
        break;
    // The previous procedure runs first to supply the background brush as the result; onCtlColor
    // then changes only the colours in the device context and leaves that brush in place.
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        *result = CallWindowProcA(s->previousProc, s->handle, msg, wParam, lParam);
        onCtlColor(wParam, lParam, result);
        return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
        // The message only selects a member pointer; processMouseMsg decides which window it is
        // called on.
        MouseHandler handler = &IWindow::onMouseMove;
        if (msg == WM_LBUTTONDOWN)
            handler = &IWindow::onLButtonDown;
        else if (msg == WM_LBUTTONUP)
            handler = &IWindow::onLButtonUp;
        else if (msg == WM_LBUTTONDBLCLK)
            handler = &IWindow::onLButtonDblClick;
        else if (msg == WM_RBUTTONDOWN)
            handler = &IWindow::onRButtonDown;
        else if (msg == WM_RBUTTONUP)
            handler = &IWindow::onRButtonUp;
        if (processMouseMsg(static_cast<int>(wParam), clientPoint(lParam), handler)) {
            *result = 0;
            return true;
        }
        break;
    }
    case WM_MOUSEWHEEL:
        // Unlike the other mouse messages, the wheel reports screen coordinates, so they are
        // converted. The distance is signed: 0xFF88 is -120, one notch towards the user.
        if (processMouseWheel(LOWORD(wParam), fromScreen(clientPoint(lParam)), static_cast<short>(HIWORD(wParam)))) {
            *result = 0;
            return true;
        }
        break;
    case WM_DPICHANGED: onDpiChanged(wParam, lParam, result); break;
    default: break;
    }
    // A handler above may have destroyed the native window, in which case the previous procedure
    // must not be called.
    if (!s->handle) {
        *result = 0;
        return false;
    }
    *result = CallWindowProcA(s->previousProc, s->handle, msg, wParam, lParam);
    return false;
}

// If requestFocus has already chosen a window inside this native one, that choice stays; otherwise
// this window takes the focus and the former holder is told.
bool IWindow::onSetFocus(WPARAM, LPARAM, LRESULT*)
{
    if (hasFlag(FLAG_DESTROYED))
        return false;
    IWindow*& focus = WindowInternals::focusWindow;
    if (!focus || focus->windowState->handle != windowState->handle) {
        IWindow* previous = focus;
        focus = this;
        if (previous)
            previous->onFocusLost();
    }
    Reference<IWindow> now(focus);
    now->onFocus();
    now->activateTopParent();
    return false;
}

bool IWindow::onKillFocus(WPARAM, LPARAM, LRESULT*)
{
    if (hasFlag(FLAG_DESTROYED))
        return false;
    IWindow*& focus = WindowInternals::focusWindow;
    // When requestFocus has moved the focus to another native window, the record already names the
    // new holder and must survive the old one's WM_KILLFOCUS.
    if (focus && focus->windowState->handle == windowState->handle) {
        IWindow* old = focus;
        focus = nullptr;
        old->onFocusLost();
    }
    return false;
}

bool IWindow::onPaint(WPARAM, LPARAM, LRESULT*)
{
    if (!hasFlag(FLAG_OWN_PAINT))
        return false;
    Reference<IDC> paintDC(createPaintDC(this));
    if (!paintDC)
        return true;
    // Declared after the paint DC and therefore released before it, while the DC it was made from
    // is still open.
    Reference<IDC> buffer(createBitmapDC(paintDC, getClientAreaBounds()));
    if (!buffer)
        return true;
    // The class brush may be a system colour index plus one, as the pane class uses, which
    // FillRect accepts. Without a brush the background is left to paintAll.
    HBRUSH background = reinterpret_cast<HBRUSH>(GetClassLongPtrA(windowState->handle, GCLP_HBRBACKGROUND));
    if (background) {
        RECT r;
        GetClientRect(windowState->handle, &r);
        FillRect(buffer->getHandle(), &r, background);
    }
    paintAll(buffer);
    return true;
}

bool IWindow::onSysColorChange(WPARAM wParam, LPARAM lParam, LRESULT*)
{
    sysColorsChanged();
    invalidate(false);
    // The system sends this message to top-level windows only, so it is passed down here.
    // Lightweight children are skipped: they share this handle, and the message would come
    // straight back.
    for (IWindow* child = getChild(nullptr); child; child = getChild(child))
        if (child->hasFlag(FLAG_SHOWN) && !child->hasFlag(FLAG_LIGHTWEIGHT) && child->windowState->handle)
            SendMessageA(child->windowState->handle, WM_SYSCOLORCHANGE, wParam, lParam);
    return false;
}

bool IWindow::onGetMinMaxInfo(WPARAM, LPARAM lParam, LRESULT*)
{
    if (!isTopWindow())
        return false;
    MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
    Point least = computeSize(0, 0);
    Point most = computeSize(SIZE_NO_LIMIT, SIZE_NO_LIMIT);
    Point current(info->ptMinTrackSize.x, info->ptMinTrackSize.y);
    // Raises the system's minimum to the content's own, then caps it at the maximum. A proposed
    // 136x39 with a least size of 300x200 becomes 300x200.
    Point track = current.max(least).min(most);
    info->ptMinTrackSize.x = track.x;
    info->ptMinTrackSize.y = track.y;
    return false;
}

bool IWindow::onWindowPosChanged(WPARAM, LPARAM, LRESULT*)
{
    RECT r;
    if (!GetWindowRect(windowState->handle, &r))
        return false;
    Rect now = fromRECT(r);
    // A mere move needs no new layout. The stored rectangle is in screen coordinates, also for
    // child windows, while getBounds asks the system afresh for native ones.
    bool resized = !(now.size() == windowState->bounds.size());
    windowState->bounds = now;
    if (resized)
        WindowInternals::layOut(this);
    return false;
}

bool IWindow::onDpiChanged(WPARAM wParam, LPARAM lParam, LRESULT*)
{
    bool topLevel = windowState->parent == nullptr;
    if (topLevel) {
        // Read before setDPI, so that the zoom in force under the old DPI is carried over to the
        // new one.
        int zoom = getZoomSteps();
        logStream << "onDPI change cur zoom=" << zoom << endl;
        unsigned int dpi = HIWORD(wParam);
        setDPI(rescaleDPI(dpi, zoom), dpiStep(dpi));
    }
    doDpiChange();
    // The suggested rectangle is meant for the new DPI, so it is applied only after doDpiChange.
    if (topLevel) {
        RECT const* r = reinterpret_cast<const RECT*>(lParam);
        if (r)
            setBounds(nullptr, Rect(r->left, r->top, r->right, r->bottom), 0);
    }
    return false;
}

// The event's data points at the sender's header, which is valid only during this call, so
// listeners must not keep it.
bool IWindow::onNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    IWindow* sender = header ? findWindow(header->hwndFrom) : nullptr;
    if (!sender)
        return false;
    Reference<WindowEvent> event(createWindowEvent(sender, WM_NOTIFY, static_cast<int>(header->code)));
    event->setData(reinterpret_cast<uint64_t>(header));
    getWindowNotifier()->notify(sender, WM_NOTIFY, static_cast<unsigned int>(header->code), event);
    *result = event->getResult();
    // A result of 4 sends the message on to the previous procedure, whose answer then counts. Any
    // other value, 0 included, ends it here.
    return *result != 4;
}

bool IWindow::onCommand(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    IWindow* control = findWindow(reinterpret_cast<HWND>(lParam));
    if (!control)
        return false;
    // The high word is the notification code and the low word the control id: 0x03000007 gives
    // code 0x0300 and id 7. A listener registered with argument 0 hears every code.
    Reference<WindowEvent> event(createWindowEvent(control, WM_COMMAND, HIWORD(wParam)));
    event->setCommandId(LOWORD(wParam));
    getWindowNotifier()->notify(control, WM_COMMAND, HIWORD(wParam), event);
    *result = event->getResult();
    return true;
}

// The message goes to the parent but carries the control's window and device context, so the
// colours are taken from the control.
bool IWindow::onCtlColor(WPARAM wParam, LPARAM lParam, LRESULT*)
{
    IWindow* control = findWindow(reinterpret_cast<HWND>(lParam));
    if (!control)
        return false;
    HDC hdc = reinterpret_cast<HDC>(wParam);
    SetBkColor(hdc, control->getBackground().value);
    SetTextColor(hdc, control->getForeground().value);
    return true;
}
