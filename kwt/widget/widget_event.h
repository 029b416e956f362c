#pragma once
// The event widgets fire for clicks and value changes; the source is the
// widget that fired it.
#include "foundation/event.h"

class WidgetEvent : public IEvent {
public:
    virtual IBase* getSource() = 0;
};

WidgetEvent* createWidgetEvent(IBase* source);
