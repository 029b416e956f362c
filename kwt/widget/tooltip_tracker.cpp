#include "kwt/widget/tooltip_tracker.h"

#include "foundation/event.h"
#include "foundation/type_ids.h"
#include "kwt/gdi/dc.h"
#include "kwt/timer/timer_manager.h"
#include "kwt/widget/tooltip.h"
#include "kwt/window/fit_rect.h"

namespace {

const unsigned int hoverDelayMs = 1000;

class Tracker {
public:
    bool relay(MSG* msg);
    void showBelow(IWindow* owner, Tooltip* tooltip);
    Tooltip* shown() { return tooltip.get(); }

private:
    class Hover : public EventListener {
    public:
        explicit Hover(Tracker* tracker) : tracker(tracker) {}
        void onEvent(IEvent*) override { tracker->onHover(this); }
        Tracker* tracker;
    };

    void onHover(Hover* expired);
    void cancelHover();
    void takeDown();
    void show(IWindow* owner, Tooltip* tooltip, const Point& topLeft);

    Reference<Tooltip> tooltip;
    // Counted, so that a target destroyed while the hover runs is never
    // reached through a dangling pointer; compared by identity only.
    Reference<IWindow> target;
    Point lastPoint;
    Reference<Hover> hover;
};

Tracker& tracker()
{
    static Tracker* one = new Tracker();
    return *one;
}

Point cursorPosition()
{
    POINT p = {0, 0};
    GetCursorPos(&p);
    return Point(p.x, p.y);
}

void Tracker::cancelHover()
{
    if (!hover)
        return;
    removeTimer(hover.get(), nullptr);
    hover = nullptr;
}

void Tracker::takeDown()
{
    Reference<Tooltip> gone(tooltip);
    tooltip = nullptr;
    // Its owner may have taken the native window with it already.
    if (gone && !gone->hasFlag(IWindow::FLAG_DESTROYED))
        gone->destroy();
}

bool Tracker::relay(MSG* msg)
{
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: break;
    default: return false;
    }
    cancelHover();
    if (msg->message == WM_MOUSEMOVE) {
        const Point screen(msg->pt.x, msg->pt.y);
        // The system repeats moves without movement: they keep the tip.
        if (tooltip && screen == lastPoint)
            return false;
        if (!(msg->wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) {
            if (tooltip && msg->hwnd && msg->hwnd == getWindowHandle(tooltip.get())) {
                target = nullptr;
                takeDown();
                return true;
            }
            target = IWindow::findWindowAt(screen);
            if (target) {
                hover = new Hover(this);
                addTimer(hoverDelayMs, hover.get(), nullptr, false);
            }
        }
    }
    if (tooltip)
        takeDown();
    return false;
}

void Tracker::onHover(Hover* expired)
{
    if (expired != hover.get())
        return;
    const Point cursor = cursorPosition();
    Reference<IWindow> w(IWindow::findWindowAt(cursor));
    hover = nullptr;
    if (!w || w.get() != target.get())
        return;
    Reference<IWindow> owner;
    Reference<IWindow> tip;
    for (IWindow* at = w.get(); at && !tip; at = at->getParent()) {
        tip = at->getTooltipWindow(at->fromScreen(cursor));
        if (tip)
            owner = at;
    }
    if (!tip)
        return;
    Tooltip* t = static_cast<Tooltip*>(tip->cast(TYPE_ID_TOOLTIP_WINDOW));
    if (!t)
        return;
    lastPoint = cursor;
    const bool beam = GetCursor() == LoadCursor(nullptr, IDC_IBEAM);
    show(owner.get(), t, beam ? Point(cursor.x - 1, cursor.y + 4) : Point(cursor.x + 3, cursor.y + 16));
}

void Tracker::show(IWindow* owner, Tooltip* t, const Point& topLeft)
{
    Reference<Tooltip> hold(t);
    if (tooltip && tooltip.get() != t)
        takeDown();
    target = owner;
    tooltip = t;
    // A tip shown again is already its owner's.
    if (!t->getParent())
        owner->add(t);
    const Point size = t->computeSize(-1, -1);
    Rect r(topLeft, size);
    // Inside the monitor that holds the corner, keeping the whole tip.
    POINT corner = {topLeft.x, topLeft.y};
    MONITORINFO info;
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(MonitorFromPoint(corner, MONITOR_DEFAULTTONEAREST), &info))
        fitWindowInTheRect(r, size, Rect(info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom));
    t->setBounds(nullptr, r, 0);
    t->setVisible(true);
}

void Tracker::showBelow(IWindow* owner, Tooltip* t)
{
    lastPoint = cursorPosition();
    // The client rectangle: for a lightweight owner its bounds in the native
    // window it draws into, for a native one its own client area.
    const Rect b = owner->getClientAreaBounds();
    show(owner, t, owner->toScreen(Point(b.left, b.bottom)));
}

} // namespace

bool trackTooltipMessage(MSG* msg) { return tracker().relay(msg); }

void showTooltipBelow(IWindow* owner, Tooltip* tooltip)
{
    if (owner && tooltip)
        tracker().showBelow(owner, tooltip);
}

Tooltip* getShownTooltip() { return tracker().shown(); }
