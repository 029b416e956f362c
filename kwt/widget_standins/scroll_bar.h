#pragma once
// Stand-in for the widget layer's scroll bar: the model and the operations
// the toolkit core calls, until the real widget replaces this file.
#include "foundation/event.h"
#include "kwt/window/iwindow.h"

class ScrollEvent : public IEvent {
public:
    // A Windows scroll code (SB_LINEUP 0 ... SB_BOTTOM 7).
    virtual int getCode() = 0;
    // The thumb position for SB_THUMBPOSITION and SB_THUMBTRACK.
    virtual int getThumbPosition() = 0;
};

class IScrollBar : public IWindow {
public:
    virtual void addListener(EventListener* listener) = 0;
    virtual int getPosition() = 0;
    // The last value of the range: top position + page size - 1.
    virtual int getMaximum() = 0;
    virtual int getPageSize() = 0;
    virtual void setPosition(int position) = 0;
    virtual void setRange(int minimum, int maximum, int page, bool autoHide) = 0;
    // Sends a scroll action to the listeners, as the user's input would.
    virtual void scroll(int code, int thumbPosition) = 0;
};

IScrollBar* createScrollBar(bool vertical);
