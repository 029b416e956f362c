// IWindow: rectangles, hit-testing, placement and relayout.
#include "foundation/stream.h"
#include "kwt/gdi/system_rect.h"
#include "kwt/panes/size_request.h"
#include "kwt/window/bounds_context.h"
#include "kwt/window/fit_rect.h"
#include "kwt/window/iwindow.h"
#include "kwt/window/window_state.h"

namespace {

// A lightweight window can carry a handle too, that of the native window it lives in, so the
// handle alone does not tell the two kinds apart.
bool isNative(WindowState* s, IWindow* w) { return s->handle && !w->isLightweight(); }

int clampLength(int v) { return v < 0 ? 0 : smallerOf(v, SIZE_NO_LIMIT); }

} // namespace

// The coordinate system depends on the window: a lightweight one answers its stored bounds, a
// native one with a toolkit parent answers client coordinates of its native parent, and one
// without a parent answers screen coordinates.
Rect IWindow::getBounds()
{
    WindowState* s = windowState;
    if (!isNative(s, this))
        return s->bounds;
    RECT r;
    GetWindowRect(s->handle, &r);
    if (!s->parent)
        return fromRECT(r);
    // Only the corner is converted and the size is carried over. With the parent's client origin
    // at (100, 200), a screen rectangle (130, 250, 230, 300) becomes (30, 50, 130, 100).
    POINT topLeft = {r.left, r.top};
    HWND nativeParent = GetParent(s->handle);
    if (nativeParent)
        ScreenToClient(nativeParent, &topLeft);
    return Rect(topLeft.x, topLeft.y, topLeft.x + (r.right - r.left), topLeft.y + (r.bottom - r.top));
}

// A native window's area starts at (0, 0). A lightweight one answers its place inside the native
// window instead, so callers must not assume a zero origin.
Rect IWindow::getClientAreaBounds()
{
    WindowState* s = windowState;
    if (!isNative(s, this))
        return s->bounds;
    RECT r;
    GetClientRect(s->handle, &r);
    return fromRECT(r);
}

// The system grows the rectangle outwards from the client area, so left and top turn negative and
// the size is taken from the differences. With 8-pixel borders and 31 pixels on top, 100x50
// becomes (-8, -31, 108, 58), which is 116x89.
Point IWindow::clientAreaToFrame(Point size)
{
    WindowState* s = windowState;
    if (!isNative(s, this))
        return size;
    RECT r = {0, 0, clampLength(size.x), clampLength(size.y)};
    AdjustWindowRectEx(&r, getStyle(), GetMenu(s->handle) != nullptr, getExStyle());
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    // Capped again, so that an unlimited client size does not exceed SIZE_NO_LIMIT once the frame
    // is added.
    return Point(smallerOf(w, SIZE_NO_LIMIT), smallerOf(h, SIZE_NO_LIMIT));
}

// The frame around an empty client area is measured and subtracted. With a frame of 16x39, a
// window of 116x89 leaves 100x50; a window smaller than its frame gives 0, not a negative length.
Point IWindow::frameToClientArea(Point size)
{
    if (isLightweight())
        return size;
    Point frame = clientAreaToFrame(Point(0, 0));
    int w = size.x - frame.x;
    int h = size.y - frame.y;
    return Point(w < 0 ? 0 : w, h < 0 ? 0 : h);
}

Point IWindow::toScreen(Point p)
{
    POINT pt = {p.x, p.y};
    ClientToScreen(getHandle(), &pt);
    return Point(pt.x, pt.y);
}

Point IWindow::fromScreen(Point p)
{
    POINT pt = {p.x, p.y};
    ScreenToClient(getHandle(), &pt);
    return Point(pt.x, pt.y);
}

// Goes down one level at a time to the deepest shown lightweight window under the point, or
// answers this window when none is hit. The point is not shifted on the way, because lightweight
// bounds at every depth are in the native window's coordinates. Where siblings overlap, the first
// in the list wins.
IWindow* IWindow::findChild(const Point& p)
{
    IWindow* current = this;
    while (current->hasFlag(FLAG_HAS_LIGHTWEIGHT_CHILDREN)) {
        IWindow* hit = nullptr;
        vector<IWindow*>* list = current->windowState->children;
        if (list) {
            for (IWindow* child : *list) {
                if (child && child->hasFlag(FLAG_LIGHTWEIGHT) && child->hasFlag(FLAG_SHOWN) &&
                    child->windowState->bounds.includes(p)) {
                    hit = child;
                    break;
                }
            }
        }
        if (!hit)
            break;
        current = hit;
    }
    return current;
}

// The capture holder wins only if it lives in the same native window, since the point is in that
// window's coordinates.
IWindow* IWindow::findMouseWindow(const Point& p)
{
    IWindow* capture = WindowInternals::captureWindow;
    if (capture && capture->windowState->handle == windowState->handle)
        return capture;
    return findChild(p);
}

IWindow* IWindow::findWindowAt(Point screenPoint)
{
    POINT pt = {screenPoint.x, screenPoint.y};
    IWindow* w = findWindow(WindowFromPoint(pt));
    if (!w)
        return nullptr;
    Point origin = w->toScreen(Point(0, 0));
    return w->findChild(Point(screenPoint.x - origin.x, screenPoint.y - origin.y));
}

bool IWindow::getWindowPlacement(void* placement)
{
    WindowState* s = windowState;
    if (!isNative(s, this))
        return false;
    WINDOWPLACEMENT* wp = static_cast<WINDOWPLACEMENT*>(placement);
    wp->length = sizeof(WINDOWPLACEMENT);
    return GetWindowPlacement(s->handle, wp) != 0;
}

bool IWindow::setWindowPlacement(void* placement)
{
    WindowState* s = windowState;
    if (!isNative(s, this))
        return false;
    WINDOWPLACEMENT* wp = static_cast<WINDOWPLACEMENT*>(placement);
    // Showing is recorded before the native call and hiding after it, so messages sent during a
    // showing call already find the window and its children marked as shown.
    if (!hasFlag(FLAG_SHOWN) && wp->showCmd != 0) {
        setFlag(FLAG_VISIBLE, true);
        setFlag(FLAG_SHOWN, true);
        for (IWindow* child = getChild(nullptr); child; child = getChild(child))
            child->parentVisibilityChanged(true);
        // A window created at its normal position is only laid out: moving
        // it to where it is costs the system a position change (and the
        // size limits' query) before the placement makes its own.
        if (wp->showCmd == SW_SHOWNORMAL && getBounds() == fromRECT(wp->rcNormalPosition))
            WindowInternals::layOut(this);
        else if (wp->showCmd == SW_SHOWNORMAL)
            setBounds(nullptr, fromRECT(wp->rcNormalPosition), 0);
        else if (wp->showCmd == SW_SHOWMAXIMIZED)
            setBounds(nullptr, Rect(0, 0, wp->ptMaxPosition.x, wp->ptMaxPosition.y), 0);
    }
    bool ok = SetWindowPlacement(s->handle, wp) != 0;
    if (hasFlag(FLAG_SHOWN) && wp->showCmd == SW_HIDE) {
        setFlag(FLAG_VISIBLE, false);
        setFlag(FLAG_SHOWN, false);
        for (IWindow* child = getChild(nullptr); child; child = getChild(child))
            child->parentVisibilityChanged(false);
    }
    return ok;
}

bool IWindow::isMinimized() { return getClientAreaBounds().size().x == 0; }

void IWindow::setAutoExpand(bool on) { setFlag(FLAG_AUTO_EXPAND, on); }

// A counter rather than a switch, so blocks nest: from 0, two blocks give -2 and two releases are
// needed before doRelayout, which wants at least 0, expands again.
void IWindow::blockAutoExpand(bool block)
{
    windowState->autoExpandBlock = static_cast<short>(windowState->autoExpandBlock + (block ? -1 : 1));
}

// Starts from the top window, because a changed size wish in one child can move its siblings and
// ancestors.
void IWindow::relayout()
{
    IWindow* w = this;
    while (w->windowState->parent && !w->isTopWindow())
        w = w->windowState->parent;
    w->doRelayout();
}

bool IWindow::setBounds(IBoundsContext* context, const Rect& r, int flags)
{
    WindowState* s = windowState;
    if (isNative(s, this)) {
        Rect current = getBounds();
        // With the size unchanged, onWindowPosChanged will not lay the content out, so it is done
        // here. A real resize gets its layout from that handler.
        if (current.size() == r.size())
            WindowInternals::layOut(this);
        // Already there: the system would only send the window its position
        // messages. Not while the context holds moves: this window may be
        // among them, on its way elsewhere.
        if (current == r && flags == 0 && !(context && context->holdsMoves()))
            return true;
        // Visibility is kept in the window's flags, so a move must not change it through these
        // bits.
        unsigned int f =
            (static_cast<unsigned int>(flags) & ~static_cast<unsigned int>(SWP_SHOWWINDOW | SWP_HIDEWINDOW)) |
            SWP_NOZORDER | SWP_NOCOPYBITS;
        if (context && context->getHandle()) {
            HDWP next = DeferWindowPos(context->getHandle(), s->handle, nullptr, r.left, r.top, r.right - r.left,
                                       r.bottom - r.top, f);
            if (!next)
                logStream << "ERROR: DeferWindowPos failed" << endl;
            // DeferWindowPos may answer a different handle, and the next call must use that one.
            // True here means that the move is queued, not yet made.
            context->setHandle(next);
            return next != nullptr;
        }
        return SetWindowPos(s->handle, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                            f | SWP_NOACTIVATE) != 0;
    }
    // Invalidated once under the old bounds, to repaint what the window uncovers, and once under
    // the new ones.
    if (!(r == s->bounds)) {
        invalidate(false);
        s->bounds = r;
        invalidate(false);
    }
    WindowInternals::layOut(this);
    return true;
}

// Grows the window to the wanted size but does not shrink it to that; only the maximum can make it
// smaller. A current 300x200 with a wish of 350x150 and a maximum of 340x1000 gives 340x200.
void IWindow::doRelayout()
{
    WindowState* s = windowState;
    Point want = hasFlag(FLAG_AUTO_EXPAND) && s->autoExpandBlock >= 0 ? computeSize(-1, -1) : computeSize(0, 0);
    Point most = computeSize(SIZE_NO_LIMIT, SIZE_NO_LIMIT);
    Rect current = getBounds();
    Point size = current.size().max(want).min(most);
    Rect r(current.left, current.top, current.left + size.x, current.top + size.y);
    if (s->parent)
        fitWindowInTheRect(r, computeSize(0, 0), s->parent->getClientAreaBounds());
    setBounds(nullptr, r, 0);
    invalidate(false);
    // The layout may have moved windows under a resting pointer, so the capture holder is sent a
    // mouse move made from the last message position. The key bits follow MK_LBUTTON (1) and
    // MK_RBUTTON (2).
    IWindow* capture = WindowInternals::captureWindow;
    if (capture) {
        int keys = (GetKeyState(VK_LBUTTON) < 0 ? 1 : 0) + (GetKeyState(VK_RBUTTON) < 0 ? 2 : 0);
        DWORD pos = GetMessagePos();
        Point p = capture->fromScreen(Point(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))));
        capture->processMouseMsg(keys, p, &IWindow::onMouseMove);
    }
}

void fitWindowInMonitor(Rect& r, const Point& minimum)
{
    RECT nr = toRECT(r);
    HMONITOR monitor = MonitorFromRect(&nr, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info;
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoA(monitor, &info))
        return;
    fitWindowInTheRect(r, minimum, fromRECT(info.rcWork));
}

// Centres over the given window if it is visible and not empty, otherwise in the work area of the
// monitor nearest the screen origin. The size is first cut to the work area: 2000x500 in 1920x1040
// becomes 1920x500 with its top 270 below the area's.
void centerWindow(IWindow* window, const Point& size, IWindow* over)
{
    Rect reference(0, 0, 0, 0);
    if (over && over->isVisible())
        reference = over->getBounds();
    RECT nr = toRECT(reference);
    HMONITOR monitor = MonitorFromRect(&nr, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info;
    info.cbSize = sizeof(info);
    Rect work(0, 0, 0, 0);
    if (GetMonitorInfoA(monitor, &info))
        work = fromRECT(info.rcWork);
    if (reference.size() == Point(0, 0))
        reference = work;
    Point workSize = work.size();
    int w = size.x < workSize.x ? size.x : workSize.x;
    int h = size.y < workSize.y ? size.y : workSize.y;
    Point referenceSize = reference.size();
    int left = reference.left + (referenceSize.x - w) / 2;
    int top = reference.top + (referenceSize.y - h) / 2;
    window->setBounds(nullptr, Rect(left, top, left + w, top + h), 0);
}
