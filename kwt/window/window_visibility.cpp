// IWindow: visibility that follows the parents, enabling, invalidation and
// painting of lightweight children.
#include "kwt/window/iwindow.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/system_rect.h"
#include "kwt/window/window_state.h"

bool IWindow::isVisible() { return hasFlag(FLAG_VISIBLE); }
bool IWindow::isShown() { return hasFlag(FLAG_SHOWN); }
bool IWindow::isRealized() { return windowState->handle != nullptr; }
bool IWindow::isEnabled() { return hasFlag(FLAG_ENABLED); }
bool IWindow::isLightweight() { return hasFlag(FLAG_LIGHTWEIGHT); }
bool IWindow::hasTabStop() { return hasFlag(FLAG_TAB_STOP); }
void IWindow::setTabStop(bool on) { setFlag(FLAG_TAB_STOP, on); }

// FLAG_VISIBLE is what was asked of this window; FLAG_SHOWN also needs the parent to be shown. A
// top window, or one without a parent, is treated as if its parent were shown.
bool IWindow::setVisible(bool visible)
{
    if (hasFlag(FLAG_VISIBLE) == visible)
        return true;
    setFlag(FLAG_VISIBLE, visible);
    IWindow* p = windowState->parent;
    parentVisibilityChanged(!p || isTopWindow() ? true : p->isShown());
    return true;
}

// Works out FLAG_SHOWN and passes it down the child list. The walk stops where the value does not
// change, so a child with its own FLAG_VISIBLE off keeps its subtree hidden when the parent
// appears.
void IWindow::parentVisibilityChanged(bool parentShown)
{
    WindowState* s = windowState;
    bool shown = hasFlag(FLAG_VISIBLE) && parentShown;
    if (hasFlag(FLAG_SHOWN) == shown)
        return;
    setFlag(FLAG_SHOWN, shown);
    bool native = s->handle && !hasFlag(FLAG_LIGHTWEIGHT);
    // A native window is hidden before its children are handled and shown after them, so the steps
    // in between stay off the screen.
    if (native && !shown)
        ShowWindow(s->handle, SW_HIDE);
    // Only the outermost call starts a new pass; the nested calls for children find a depth above
    // 0 and share its number.
    if (WindowInternals::showDepth++ == 0)
        ++WindowInternals::showPass;
    // Laid out before the children are shown, so that they are shown (and
    // load what they show) at their final bounds; one this pass's parent
    // layout already placed is not laid out twice.
    if (shown && s->laidOutPass != WindowInternals::showPass)
        WindowInternals::layOut(this);
    for (IWindow* child = getChild(nullptr); child; child = getChild(child))
        child->parentVisibilityChanged(shown);
    --WindowInternals::showDepth;
    if (shown && native)
        ShowWindow(s->handle, SW_SHOWNA);
    // Calls InvalidateRect directly because invalidate does nothing once FLAG_SHOWN is off, and
    // the area of a lightweight window that was just hidden still has to be repainted.
    if (hasFlag(FLAG_LIGHTWEIGHT) && s->handle) {
        RECT r = toRECT(s->bounds);
        InvalidateRect(s->handle, &r, FALSE);
    }
    showingWindow(shown);
    // Cleared before SetFocus, since that call sends focus messages at once and their handlers
    // should no longer find the hidden window here.
    if (!shown && WindowInternals::focusWindow == this) {
        WindowInternals::focusWindow = nullptr;
        SetFocus(nullptr);
        onFocusLost();
    }
}

void IWindow::setEnabled(bool enabled)
{
    setFlag(FLAG_ENABLED, enabled);
    WindowState* s = windowState;
    if (!s->handle)
        return;
    // A lightweight window covers only its bounds within the window behind its handle, so
    // EnableWindow would affect more than this one.
    if (!hasFlag(FLAG_LIGHTWEIGHT))
        EnableWindow(s->handle, enabled);
    giveUpFocusAndCapture();
    invalidate(false);
}

// An unrealized or hidden window has nothing on screen to repaint, which counts as success. The
// rectangle is passed on unchanged, in client coordinates of the handle.
bool IWindow::invalidate(const Rect& r, bool erase)
{
    WindowState* s = windowState;
    if (!s->handle || !hasFlag(FLAG_SHOWN))
        return true;
    RECT nr = toRECT(r);
    return InvalidateRect(s->handle, &nr, erase) != 0;
}

bool IWindow::invalidate(bool erase)
{
    WindowState* s = windowState;
    if (!hasFlag(FLAG_SHOWN) || !s->handle)
        return true;
    if (hasFlag(FLAG_LIGHTWEIGHT)) {
        RECT nr = toRECT(s->bounds);
        return InvalidateRect(s->handle, &nr, erase) != 0;
    }
    return InvalidateRect(s->handle, nullptr, erase) != 0;
}

void IWindow::update()
{
    if (windowState->handle)
        UpdateWindow(windowState->handle);
}

// The window paints itself first and its lightweight children over it in list order, so a later
// child covers an earlier one. The saved DC state keeps the clipping from reaching the caller's
// drawing.
void IWindow::paintAll(IDC* dc)
{
    Point size = getBounds().size();
    if (size.x == 0 && size.y == 0)
        return;
    paint(dc);
    if (!hasFlag(FLAG_HAS_LIGHTWEIGHT_CHILDREN))
        return;
    int saved = dc->saveDC();
    dc->intersectClipRect(getClientAreaBounds());
    vector<IWindow*>* list = windowState->children;
    for (uint32_t i = 0; list && i < list->size(); ++i) {
        IWindow* child = (*list)[i];
        if (child && child->hasFlag(FLAG_LIGHTWEIGHT) && child->hasFlag(FLAG_SHOWN))
            child->paintAll(dc);
        // Fetched again because painting a child may change the child list.
        list = windowState->children;
    }
    dc->restoreDC(saved);
}

// Windows allows only one locked window at a time, which is why unlocking needs no handle.
void IWindow::lockUpdate() { LockWindowUpdate(windowState->handle); }
void IWindow::unlockUpdate() { LockWindowUpdate(nullptr); }

// Invalidates just the uncovered strip instead of leaving that to ScrollWindowEx, whose flags are
// masked for this. In an area from 0 to 100, dy = 10 uncovers 0 to 10 and dy = -10 uncovers 90 to
// 100. Without SW_INVALIDATE or SW_ERASE the caller has to repaint the strip.
void IWindow::vScroll(int dy, const Rect& area, int flags)
{
    RECT r = toRECT(area);
    unsigned int f = static_cast<unsigned int>(flags);
    ScrollWindowEx(getHandle(), 0, dy, &r, &r, nullptr, nullptr,
                   f & ~static_cast<unsigned int>(SW_INVALIDATE | SW_ERASE));
    if (!(f & (SW_INVALIDATE | SW_ERASE)))
        return;
    RECT strip = r;
    if (dy > 0) {
        strip.bottom = r.top + dy;
    } else {
        strip.top = r.bottom + dy;
    }
    InvalidateRect(getHandle(), &strip, (f & SW_ERASE) != 0);
    update();
}

void IWindow::hScroll(int dx, const Rect& area, int flags)
{
    RECT r = toRECT(area);
    ScrollWindowEx(getHandle(), dx, 0, &r, nullptr, nullptr, nullptr, static_cast<unsigned int>(flags));
}

// Windows keeps a counter behind ShowCursor, so each hide needs a matching show.
void IWindow::showCursor(bool show) { ShowCursor(show); }

bool IWindow::isActive()
{
    return !hasFlag(FLAG_LIGHTWEIGHT) && windowState->handle && windowState->handle == GetActiveWindow();
}

void IWindow::activateTopParent()
{
    IWindow* top = getTopParent();
    if (top)
        top->activate();
}

// Replaces the earlier table, so the entries of successive calls do not add up.
void IWindow::createAccelerators(const vector<ACCEL>& entries)
{
    if (windowState->accelerators)
        DestroyAcceleratorTable(windowState->accelerators);
    windowState->accelerators =
        CreateAcceleratorTableA(const_cast<ACCEL*>(entries.begin()), static_cast<int>(entries.size()));
}

// True means the message has been handled as a command and should not be dispatched as well.
bool IWindow::translateAccelerator(MSG* msg)
{
    if (!windowState->handle || !windowState->accelerators)
        return false;
    return TranslateAcceleratorA(windowState->handle, windowState->accelerators, msg) != 0;
}
