#pragma once
// Listeners per window for destruction, WM_COMMAND, WM_NOTIFY and WM_CHAR.
// A code or argument of 0 in a registration matches every value.
class IWindow;
class IEvent;
class EventListener;

class WindowNotifier {
public:
    virtual ~WindowNotifier() {}
    virtual void addListener(IWindow* window, EventListener* listener, unsigned int code, unsigned int argument) = 0;
    virtual void removeListener(IWindow* window, EventListener* listener, unsigned int code, unsigned int argument) = 0;
    virtual void removeWindow(IWindow* window) = 0;
    virtual void notify(IWindow* window, unsigned int code, unsigned int argument, IEvent* event) = 0;
    // The number of live registrations of a window (0 when it has none).
    virtual unsigned int countListeners(IWindow* window) = 0;
};

WindowNotifier* getWindowNotifier();
