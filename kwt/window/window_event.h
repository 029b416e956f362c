#pragma once
// What the window notifier hands to listeners of one window.
#include <windows.h>

#include "foundation/event.h"

class IWindow;

// Codes are window-message numbers: WM_DESTROY, WM_NOTIFY (argument the
// notification code, data the NMHDR pointer), WM_COMMAND (argument the
// notification code, command id the control id).
class WindowEvent : public IEvent {
public:
    virtual IWindow* getWindow() = 0;
    virtual unsigned int getArgument() = 0;
    virtual unsigned int getCommandId() = 0;
    virtual uint64_t getData() = 0;
    virtual int getResult() = 0;
    virtual void setData(uint64_t data) = 0;
    virtual void setCommandId(unsigned int id) = 0;
    virtual void setResult(int result) = 0;
    virtual unsigned int getCode() = 0;
};

WindowEvent* createWindowEvent(IWindow* window, unsigned int code, int argument);
