/*
 * A scroll bar that draws a plain track and thumb and turns presses into page requests. A press
 * does not move the thumb: scroll only tells the listeners, and the position changes when someone
 * calls setPosition. setRange fixes the limits that setPosition clamps to and that paint scales
 * by.
 */
#include "kwt/widget_standins/scroll_bar.h"

#include "foundation/vector.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"

namespace {

class Scroll : public ScrollEvent {
public:
    Scroll(int code, int thumb) : code(code), thumb(thumb) {}
    int getCode() override { return code; }
    int getThumbPosition() override { return thumb; }

private:
    int code;
    int thumb;
};

class ScrollBar : public IScrollBar {
public:
    explicit ScrollBar(bool vertical) : vertical(vertical), position(0), minimum(0), top(0), page(0), autoHide(false) {}
    ~ScrollBar() override
    {
        for (EventListener* l : listeners)
            l->release();
    }

    void realize(IWindow* parent) override { createLightweight(parent); }
    Point computeSize(int width, int height) override
    {
        int thick = GetSystemMetrics(vertical ? SM_CXVSCROLL : SM_CYHSCROLL);
        int along = vertical ? height : width;
        // Along its length the bar takes what it is offered, at least its two arrows.
        int length = along > 2 * thick ? along : 2 * thick;
        return vertical ? Point(thick, length) : Point(length, thick);
    }
    void paint(IDC* dc) override
    {
        Rect r = getBounds();
        Reference<IBrush> track(createSolidBrush(SysColor(COLOR_SCROLLBAR)));
        dc->fillRect(r, track);
        // Equals max - min + 1. For 0 to 99 with page 10, top is 90 and span 100; on a 200 pixel
        // bar, position 45 puts a 20 pixel thumb at 90.
        int span = top - minimum + page;
        // Without a page there is no thumb to draw, and a zero span would divide by zero below.
        if (span <= 0 || page <= 0)
            return;
        int length = vertical ? r.height() : r.width();
        int start = (position - minimum) * length / span;
        int size = page * length / span;
        Rect thumb = vertical ? Rect(r.left, r.top + start, r.right, r.top + start + size)
                              : Rect(r.left + start, r.top, r.left + start + size, r.bottom);
        Reference<IBrush> knob(createSolidBrush(SysColor(COLOR_BTNSHADOW)));
        dc->fillRect(thumb, knob);
    }
    bool onLButtonDown(int, Point const& p) override
    {
        Rect r = getBounds();
        // The bar's middle decides, not the thumb: with top 20 and height 100, y 69 pages up and y
        // 70 pages down.
        bool before = vertical ? p.y < r.top + r.height() / 2 : p.x < r.left + r.width() / 2;
        scroll(before ? SB_PAGEUP : SB_PAGEDOWN, 0);
        return true;
    }

    void addListener(EventListener* listener) override
    {
        // The vector holds bare pointers, so the count taken here is the one the destructor gives
        // back.
        listener->addRef();
        listeners.add(listener);
    }
    int getPosition() override { return position; }
    int getMaximum() override { return top + page - 1; }
    int getPageSize() override { return page; }
    void setPosition(int p) override
    {
        position = p < minimum ? minimum : p > top ? top : p;
        invalidate(false);
    }
    void setRange(int min, int max, int pageSize, bool hide) override
    {
        minimum = min;
        // The last position that still shows a full page: max 99 with page 10 gives 90, so
        // setPosition(95) ends at 90.
        top = pageSize > 0 ? max - pageSize + 1 : 0;
        page = pageSize;
        if (page == 0)
            position = 0;
        // Tests the flag from the previous call, so a bar hidden by that call returns when there
        // is a page again; it must come before the new flag is stored.
        if (autoHide && page > 0)
            setVisible(true);
        autoHide = hide;
        if (autoHide && page == 0)
            setVisible(false);
        // Fits the old position into the new range and repaints.
        setPosition(position);
    }
    void scroll(int code, int thumb) override
    {
        Reference<IEvent> event(new Scroll(code, thumb));
        for (uint32_t i = 0; i < listeners.size(); ++i) {
            // Holds the listener through its own call. The size is read again on each pass, so a
            // listener added meanwhile gets this event too.
            Reference<EventListener> l(listeners[i]);
            l->onEvent(event);
        }
    }

private:
    bool vertical;
    int position;
    int minimum;
    int top;
    int page;
    bool autoHide;
    vector<EventListener*> listeners;
};

} // namespace

IScrollBar* createScrollBar(bool vertical) { return new ScrollBar(vertical); }
