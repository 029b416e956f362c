// IWindow: the toolkit's keyboard focus and mouse capture, which also work
// for lightweight windows, and the routing of mouse input to them.
#include "kwt/app/focus.h"
#include "kwt/window/iwindow.h"
#include "kwt/window/window_state.h"

// Lightweight children get no focus message from the system, so their native container passes the
// focus on.
void IWindow::onFocus()
{
    if (hasFlag(FLAG_HAS_LIGHTWEIGHT_CHILDREN))
        focusFirst(this);
}

// False means only that the window is disabled. Without a native handle the answer is true, but no
// focus is recorded.
bool IWindow::requestFocus()
{
    WindowState* s = windowState;
    IWindow*& focus = WindowInternals::focusWindow;
    if (focus == this || !s->handle)
        return true;
    if (!hasFlag(FLAG_ENABLED))
        return false;
    IWindow* previous = focus;
    // Recorded before any hook or SetFocus runs: onSetFocus then finds the focus already inside
    // its native window and keeps a lightweight choice.
    focus = this;
    if (previous)
        previous->onFocusLost();
    bool sameNative = previous && previous->windowState->handle == s->handle;
    if (!sameNative && GetFocus() != s->handle) {
        // SetFocus delivers WM_SETFOCUS before it returns, and onSetFocus calls the focus hooks,
        // so they are not called again below.
        HWND before = SetFocus(s->handle);
        if (before != s->handle)
            return true;
    }
    // Read again, because onFocusLost may have moved or cleared the focus.
    IWindow* now = focus;
    if (!now)
        return true;
    now->onFocus();
    if (now->windowState->parent)
        now->windowState->parent->onChildFocus(now);
    activateTopParent();
    return true;
}

bool IWindow::hasFocus() { return WindowInternals::focusWindow == this; }

IWindow* IWindow::getFocusWindow()
{
    if (WindowInternals::focusWindow)
        return WindowInternals::focusWindow;
    // A native control may have inner windows the toolkit does not know, so the search climbs to
    // the nearest one it does.
    for (HWND h = GetFocus(); h; h = GetParent(h)) {
        IWindow* w = findWindow(h);
        if (w)
            return w;
    }
    return nullptr;
}

void IWindow::captureCursor()
{
    WindowInternals::captureWindow = this;
    SetCapture(getHandle());
}

void IWindow::releaseCursor()
{
    if (WindowInternals::captureWindow != this)
        return;
    // Cleared first, since ReleaseCapture sends WM_CAPTURECHANGED before it returns.
    WindowInternals::captureWindow = nullptr;
    ReleaseCapture();
}

bool IWindow::hasCapturedCursor()
{
    // Windows sharing one native handle cannot be told apart by GetCapture, so both records must
    // agree.
    return WindowInternals::captureWindow == this && windowState->handle && GetCapture() == windowState->handle;
}

IWindow* IWindow::getCaptureWindow() { return WindowInternals::captureWindow; }

// A capture holder gets the message alone, even if disabled. Otherwise it climbs from the deepest
// window hit, passing over disabled ones, and stops after the native window, beyond which the
// point's coordinates no longer apply.
bool IWindow::processMouseMsg(int keys, const Point& point, MouseHandler handler)
{
    IWindow* capture = WindowInternals::captureWindow;
    if (capture) {
        // The handler may drop the last other reference to the window.
        Reference<IWindow> keep(capture);
        return (capture->*handler)(keys, point);
    }
    Reference<IWindow> w(findMouseWindow(point));
    while (w) {
        if (w->hasFlag(FLAG_ENABLED) && ((*w).*handler)(keys, point))
            return true;
        if (!w->hasFlag(FLAG_LIGHTWEIGHT))
            break;
        w = w->windowState->parent;
    }
    return false;
}

bool IWindow::processMouseWheel(int keys, const Point& point, int delta)
{
    // The holder of the mouse is asked first. One that does not use the wheel
    // (a button held only to see the pointer leave) passes it to the window
    // under the pointer, so that the form around the button scrolls.
    IWindow* capture = WindowInternals::captureWindow;
    if (capture) {
        Reference<IWindow> keep(capture);
        if (capture->onMouseWheel(keys, point, delta))
            return true;
    }
    Reference<IWindow> w(findChild(point));
    while (w) {
        if (w->hasFlag(FLAG_ENABLED) && w->onMouseWheel(keys, point, delta))
            return true;
        if (!w->hasFlag(FLAG_LIGHTWEIGHT))
            break;
        w = w->windowState->parent;
    }
    return false;
}

void IWindow::updateCursor(WPARAM, LPARAM lParam)
{
    Point p(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    IWindow* target = WindowInternals::captureWindow ? WindowInternals::captureWindow : findChild(p);
    HCURSOR cursor = target->getCursor(p);
    if (cursor)
        SetCursor(cursor);
}
