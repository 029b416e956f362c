#pragma once
// A message-only window that forwards one message id to one listener:
// sockets, timers and download completions are delivered through it. Being
// message-only, it costs no desktop or display window where a hidden
// top-level one would (under an X server, a window there for each).
#include "kwt/window/iwindow.h"

class EventListener;

class NullWindow : public IWindow {
public:
    NullWindow(unsigned int message, EventListener* listener);
    ~NullWindow() override;
    void realize(IWindow* parent) override;
    bool onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    unsigned int message;
    EventListener* listener;
};

// Answers the realized null window, or null when its native window could not
// be made.
IWindow* createNullWindow(unsigned int msg, EventListener* listener);
