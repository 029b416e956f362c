#pragma once
// A window message forwarded to a listener (null windows, onChar).
#include <windows.h>

#include "foundation/event.h"

class MsgEvent : public IEvent {
public:
    virtual IBase* getSource() = 0;
    virtual WPARAM getWParam() = 0;
    virtual LPARAM getLParam() = 0;
};

MsgEvent* createMsgEvent(IBase* source, WPARAM wParam, LPARAM lParam);
