/*
 * Converts mouse input on the bar into scroll events and paints the bar. A press finds its part
 * through ScrollGeometry and stores it in pressed; arrows and track then repeat on a timer, while
 * the thumb reports drag positions until the button is released. Hit tests and sizes are worked
 * out in axis coordinates, with toAxis converting on the way in and out. The range changes through
 * setPosition and setRange, not in the mouse handlers, so the thumb stays put until a listener
 * answers an event.
 */
#include "kwt/widget/scroll_bar.h"

#include "kwt/app/program_instance.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/icon.h"
#include "kwt/gdi/pen.h"
#include "kwt/model/event_source.h"
#include "kwt/timer/timer_event.h"
#include "kwt/timer/timer_manager.h"

namespace {

const unsigned int noTimer = 0xFFFFFFFF;
const unsigned int firstDelayMs = 200;
const unsigned int repeatMs = 50;

class Scroll : public ScrollEvent {
public:
    Scroll(int code, int value) : code(code), value(value) {}
    int getCode() override { return code; }
    int getValue() override { return value; }

private:
    int code;
    int value;
};

// Loaded once and kept for the program's lifetime.
IIcon* arrowIcon(int id)
{
    IIcon* icon = loadIconFromBitmap(programInstance, id, 0);
    if (icon)
        icon->addRef();
    return icon;
}

class HorizontalScrollBar : public ScrollBar {
public:
    // Swapping twice gives the original point, so the same function converts to axis coordinates
    // and back.
    Point toAxis(const Point& p) override { return Point(p.y, p.x); }
    IIcon* getFirstArrowIcon() override
    {
        static IIcon* left = arrowIcon(336);
        return left;
    }
    IIcon* getSecondArrowIcon() override
    {
        static IIcon* right = arrowIcon(337);
        return right;
    }
};

} // namespace

ScrollBar::ScrollBar()
    : thickness(scaleToDPI(16)), autoHide(false), listeners(createEventSource()), pressed(SCROLL_NONE), dragOffset(0),
      timer(noTimer)
{
    timerListener = createListener<ScrollBar>(this, &ScrollBar::onTimer);
}

// A timer left running would call onTimer on a deleted bar.
ScrollBar::~ScrollBar() { stopTimer(); }

void ScrollBar::realize(IWindow* parent) { createLightweight(parent); }

void ScrollBar::destroyed() { stopTimer(); }

void ScrollBar::dpiChanged() { thickness = scaleToDPI(16); }

Point ScrollBar::toAxis(const Point& p) { return p; }

Rect ScrollBar::toAxis(const Rect& r)
{
    const Point a = toAxis(Point(r.left, r.top)), b = toAxis(Point(r.right, r.bottom));
    return Rect(a.x, a.y, b.x, b.y);
}

IIcon* ScrollBar::getFirstArrowIcon()
{
    static IIcon* up = arrowIcon(334);
    return up;
}

IIcon* ScrollBar::getSecondArrowIcon()
{
    static IIcon* down = arrowIcon(335);
    return down;
}

ScrollGeometry ScrollBar::geometry() { return ScrollGeometry(toAxis(getClientAreaBounds()), thickness, range); }

void ScrollBar::addListener(EventListener* listener) { listeners->addListener(listener); }

void ScrollBar::removeListener(EventListener* listener) { listeners->removeListener(listener); }

void ScrollBar::fire(int code, int value)
{
    // A listener may drop the last reference to the bar; this one holds it until the call returns.
    Reference<IWindow> keep(this);
    listeners->fire(new Scroll(code, value));
}

void ScrollBar::setPosition(int value)
{
    // The old thumb rectangle must be taken before the range changes, or its place could not be
    // repainted.
    const Rect before = toAxis(geometry().part(SCROLL_THUMB));
    range.setPosition(value);
    if (isRealized()) {
        invalidate(before, false);
        invalidate(toAxis(geometry().part(SCROLL_THUMB)), false);
    }
}

void ScrollBar::setRange(int minimum, int maximum, int page, bool hide)
{
    range.setRange(minimum, maximum, page);
    if (page != 0 && autoHide)
        setVisible(true);
    autoHide = hide;
    if (autoHide && page == 0)
        setVisible(false);
    setPosition(range.getPosition());
}

Point ScrollBar::computeSize(int width, int height)
{
    const Point s = toAxis(Point(width, height));
    const int t = thickness;
    // At least two arrows long: with thickness 16 a horizontal bar asked for 10 by 5 becomes (5,
    // 10) on the axis, then (16, 32), and returns 32 by 16.
    return toAxis(Point(t, s.y > 2 * t ? s.y : 2 * t));
}

void ScrollBar::invalidatePart(int part)
{
    // The track is painted the same whether pressed or not, so pressing it needs no repaint.
    if (part == SCROLL_FIRST_ARROW || part == SCROLL_SECOND_ARROW || part == SCROLL_THUMB)
        invalidate(toAxis(geometry().part(part)), false);
}

void ScrollBar::startDelay()
{
    stopTimer();
    timer = addTimer(firstDelayMs, timerListener.get(), nullptr, false);
}

void ScrollBar::stopTimer()
{
    if (timer == noTimer)
        return;
    removeTimerByID(timer);
    timer = noTimer;
}

void ScrollBar::onTimer(IEvent* event)
{
    Reference<IWindow> keep(this);
    // A null cookie marks the first delay; the repeating timer carries this instead, so it is not
    // started again on its own ticks. Its id is stored before fire, so a listener that destroys
    // the bar still gets the timer stopped.
    if (static_cast<TimerEvent*>(event)->getCookie() == nullptr)
        timer = addTimer(repeatMs, timerListener.get(), this, true);
    // Parts 1 to 4 match the codes 0 to 3 in order, so SCROLL_TRACK_AFTER (4) becomes PAGE_FORWARD
    // (3).
    if (pressed >= SCROLL_FIRST_ARROW && pressed <= SCROLL_TRACK_AFTER)
        fire(pressed - 1, 0);
}

bool ScrollBar::onLButtonDown(int, const Point& point)
{
    const Point p = toAxis(point);
    ScrollGeometry g = geometry();
    const int part = g.hit(p);
    if (part == SCROLL_NONE)
        return false;
    pressed = part;
    // Remembers how far into the part the press fell, so a dragged thumb does not jump to the
    // pointer: thumb top 43 pressed at 48 gives 5.
    dragOffset = p.y - g.part(part).top;
    invalidatePart(part);
    captureCursor();
    if (part != SCROLL_THUMB)
        startDelay();
    // Not handled: the containing window sees the press too.
    return false;
}

// Windows delivers the second of two quick clicks as a double-click; treating it as a press lets
// fast clicking scroll on every click.
bool ScrollBar::onLButtonDblClick(int keys, const Point& point) { return onLButtonDown(keys, point); }

bool ScrollBar::onMouseMove(int, const Point& point)
{
    if (pressed == SCROLL_NONE)
        return true;
    const Point p = toAxis(point);
    ScrollGeometry g = geometry();
    if (pressed == SCROLL_THUMB) {
        fire(ScrollEvent::THUMB_DRAGGED, g.dragPosition(p.y, dragOffset));
        return true;
    }
    // Sliding off the pressed part pauses repeating; coming back starts again with the 200 ms
    // delay.
    if (g.part(pressed).includes(p)) {
        if (timer == noTimer)
            startDelay();
    } else {
        stopTimer();
    }
    return true;
}

bool ScrollBar::onLButtonUp(int, const Point& point)
{
    stopTimer();
    if (pressed == SCROLL_NONE)
        return true;
    const int part = pressed;
    const bool inside = geometry().part(part).includes(toAxis(point));
    // Cleared before repainting and firing, so the part is drawn raised again and listeners see no
    // press in progress.
    pressed = SCROLL_NONE;
    invalidatePart(part);
    releaseCursor();
    // A click shorter than 200 ms scrolls through this event alone, as the timer has not fired
    // yet.
    if (part == SCROLL_THUMB)
        fire(ScrollEvent::THUMB_RELEASED, range.getPosition());
    else if (inside)
        fire(part - 1, 0);
    return true;
}

void ScrollBar::paint(IDC* dc)
{
    const Color face = SysColor(COLOR_BTNFACE);
    Reference<IPen> shadow(createPen(SysColor(COLOR_BTNSHADOW)));
    Reference<IPen> highlight(createPen(SysColor(COLOR_BTNHIGHLIGHT)));
    Reference<IPen> dim(createPen(face.brightness(90)));
    Reference<IBrush> faceBrush(createSolidBrush(face));
    Reference<IBrush> dimBrush(createSolidBrush(face.brightness(90)));

    const Rect c = getClientAreaBounds();
    dc->fillRect(c, faceBrush);
    dc->selectPen(shadow);
    dc->drawRect(c);

    ScrollGeometry g = geometry();
    const int s16 = scaleToDPI(16);
    const int o = (thickness + 1 - s16) / 2;
    for (int part = SCROLL_FIRST_ARROW; part <= SCROLL_SECOND_ARROW; ++part) {
        const Rect r = toAxis(g.part(part));
        dc->selectPen(shadow);
        dc->drawRect(r);
        Rect inner = r;
        inner.narrow(Insets(1, 1, 1, 1));
        const bool down = pressed == part;
        dc->selectPen(down ? dim : highlight);
        dc->drawTopLeft(inner);
        dc->selectPen(down ? highlight : dim);
        dc->drawBottomRight(inner);
        IIcon* icon = part == SCROLL_FIRST_ARROW ? getFirstArrowIcon() : getSecondArrowIcon();
        if (icon)
            dc->drawIcon(r.left + o, r.top + o, icon, s16);
    }

    // One pixel across the bar: (1, 0) when vertical, (0, 1) when horizontal, so the fill is inset
    // from the long sides and not along the track.
    const Point m = toAxis(Point(1, 0));
    const Rect axisClient = toAxis(c);
    Rect track = toAxis(Rect(axisClient.left, g.trackStart(), axisClient.right, g.trackEnd()));
    track.narrow(Insets(m.x, m.y, 2 * m.x, m.y));
    dc->fillRect(track, dimBrush);

    const Rect thumb = toAxis(g.part(SCROLL_THUMB));
    if (thumb.isEmpty())
        return;
    dc->fillRect(thumb, faceBrush);
    dc->selectPen(shadow);
    dc->drawRect(thumb);
    if (pressed != SCROLL_THUMB) {
        Rect inner = thumb;
        inner.narrow(Insets(1, 1, 1, 1));
        dc->selectPen(highlight);
        dc->drawTopLeft(inner);
        dc->selectPen(dim);
        dc->drawBottomRight(inner);
    }
}

ScrollBar* createScrollBar(bool vertical) { return vertical ? new ScrollBar() : new HorizontalScrollBar(); }
