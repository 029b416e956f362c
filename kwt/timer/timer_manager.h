#pragma once
// The one owner of all timers: Windows timers on one hidden null window, each
// bound to a listener and a cookie, one-shot or repeating. Handles are the
// native id minus 1; NO_TIMER means no timer.
#include "foundation/timer_handle.h"

class EventListener;
class IEvent;
class IWindow;

class TimerManager {
public:
    unsigned int addTimer(unsigned int ms, EventListener* listener, void* cookie, bool repeat);
    // A one-shot that runs from the message loop once the handler running
    // now has returned, without a system timer's wait.
    unsigned int addPostedTimer(EventListener* listener, void* cookie);
    void removeTimerByID(unsigned int handle);
    void removeTimer(EventListener* listener, void* cookie);
    bool hasTimer(EventListener* listener, void* cookie);
    // The null window that receives WM_TIMER.
    IWindow* getWindow();

private:
    TimerManager();
    void onTimer(IEvent* event);
    friend TimerManager* getTimerManager();
    struct Natives;
    Natives* natives;
    IWindow* window;
    class TimerTable* table;
};

TimerManager* getTimerManager();

unsigned int addTimer(unsigned int ms, EventListener* listener, void* cookie, bool repeat);
unsigned int addPostedTimer(EventListener* listener, void* cookie);
void removeTimerByID(unsigned int handle);
void removeTimer(EventListener* listener, void* cookie);
bool hasTimer(EventListener* listener, void* cookie);
