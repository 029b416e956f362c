#pragma once
// The toolkit's scroll bar: two arrow buttons, a track and a proportional
// thumb, drawn as a lightweight widget. It scrolls nothing itself: it
// reports the user's actions as scroll events, and its owner moves the
// content and calls setPosition. Geometry is written once for the vertical
// bar; the horizontal one swaps x and y (toAxis).
#include "foundation/event.h"
#include "kwt/widget/scroll_geometry.h"
#include "kwt/window/iwindow.h"

class EventSource;
class IIcon;

class ScrollEvent : public IEvent {
public:
    enum Code {
        LINE_BACK = 0,
        LINE_FORWARD = 1,
        PAGE_BACK = 2,
        PAGE_FORWARD = 3,
        THUMB_RELEASED = 4,
        THUMB_DRAGGED = 5,
    };
    virtual int getCode() = 0;
    // The current position for THUMB_RELEASED, the position under the
    // pointer for THUMB_DRAGGED, else 0.
    virtual int getValue() = 0;
};

class ScrollBar : public IWindow {
public:
    ScrollBar();
    ~ScrollBar() override;

    void realize(IWindow* parent) override;
    void destroyed() override;
    void paint(IDC* dc) override;
    bool onLButtonDown(int keys, const Point& point) override;
    bool onLButtonUp(int keys, const Point& point) override;
    bool onLButtonDblClick(int keys, const Point& point) override;
    bool onMouseMove(int keys, const Point& point) override;
    Point computeSize(int width, int height) override;
    void dpiChanged() override;

    void addListener(EventListener* listener);
    void removeListener(EventListener* listener);
    int getPosition() { return range.getPosition(); }
    int getMinimum() { return range.getMinimum(); }
    // The maximum given to setRange: last position + page - 1.
    int getMaximum() { return range.getMaximum(); }
    int getPage() { return range.getPage(); }
    void setPosition(int position);
    void setRange(int minimum, int maximum, int page, bool autoHide);
    // Axis coordinates: x across the bar, y along it.
    virtual Point toAxis(const Point& p);
    virtual IIcon* getFirstArrowIcon();
    virtual IIcon* getSecondArrowIcon();

    // Sends one scroll event to every listener.
    void fire(int code, int value);
    int getPressedPart() const { return pressed; }
    int getThickness() const { return thickness; }
    // The current geometry in axis coordinates.
    ScrollGeometry geometry();

private:
    Rect toAxis(const Rect& r);
    void invalidatePart(int part);
    void startDelay();
    void stopTimer();
    void onTimer(IEvent* event);

    int thickness;
    ScrollRange range;
    bool autoHide;
    Reference<EventSource> listeners;
    int pressed;
    int dragOffset;
    unsigned int timer;
    Reference<EventListener> timerListener;
};

ScrollBar* createScrollBar(bool vertical);
