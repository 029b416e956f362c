/*
 * Connects the timer table to Windows. An added timer goes through the table to Natives, which
 * starts a system timer or posts a WM_TIMER to the null window; the message comes back through
 * onTimer to the table's expire. The free functions forward to one shared manager, made on first
 * use.
 */
#include "kwt/timer/timer_manager.h"

#include <stdlib.h>
#include <windows.h>

#include "foundation/event.h"
#include "foundation/stream.h"
#include "kwt/timer/timer_table.h"
#include "kwt/window/null_window.h"
#include "kwt/window/msg_event.h"
#include "kwt/window/window_event.h"

struct TimerManager::Natives : public NativeTimers {
    HWND handle = nullptr;
    bool start(unsigned int id, unsigned int ms) override
    {
        // The id is unique on this window thanks to the table; SetTimer with an id in use would
        // replace that timer.
        if (SetTimer(handle, id, ms, nullptr))
            return true;
        logStream << "ERROR: SetTimer failed error=" << static_cast<unsigned int>(GetLastError()) << endl;
        return false;
    }
    void stop(unsigned int id) override { KillTimer(handle, id); }
    // A posted WM_TIMER without a callback comes to the null window like a
    // system one, but before paints and system timers, and at once: a
    // system timer never runs before USER_TIMER_MINIMUM (10 ms).
    bool post(unsigned int id) override
    {
        if (PostMessageA(handle, WM_TIMER, id, 0))
            return true;
        logStream << "ERROR: PostMessage failed error=" << static_cast<unsigned int>(GetLastError()) << endl;
        return false;
    }
};

// natives is declared before table and so is ready when the table takes it. Its handle stays null
// until the window exists, so no timer may be started before the constructor's last line.
TimerManager::TimerManager() : natives(new Natives()), window(nullptr), table(new TimerTable(natives))
{
    window = createNullWindow(WM_TIMER, createListener(this, &TimerManager::onTimer));
    if (!window) {
        logStream << "ERROR: TimerManager could not create null window" << endl;
        abort();
    }
    // The plain pointer holds no reference of its own, so one is taken here and kept.
    window->addRef();
    natives->handle = window->getHandle();
}

void TimerManager::onTimer(IEvent* event)
{
    MsgEvent* msg = static_cast<MsgEvent*>(event);
    // The wParam of WM_TIMER is the timer's id, for system timers and posted ones alike.
    table->expire(static_cast<unsigned int>(msg->getWParam()));
}

unsigned int TimerManager::addTimer(unsigned int ms, EventListener* listener, void* cookie, bool repeat)
{
    return table->addTimer(ms, listener, cookie, repeat);
}

unsigned int TimerManager::addPostedTimer(EventListener* listener, void* cookie)
{
    return table->addPostedTimer(listener, cookie);
}

void TimerManager::removeTimerByID(unsigned int handle) { table->removeTimerByID(handle); }
void TimerManager::removeTimer(EventListener* listener, void* cookie) { table->removeTimer(listener, cookie); }
bool TimerManager::hasTimer(EventListener* listener, void* cookie) { return table->hasTimer(listener, cookie); }
IWindow* TimerManager::getWindow() { return window; }

TimerManager* getTimerManager()
{
    // The first caller's thread creates the null window and receives its messages, so timers run
    // only while that thread pumps messages.
    static TimerManager* manager = new TimerManager();
    return manager;
}

unsigned int addTimer(unsigned int ms, EventListener* listener, void* cookie, bool repeat)
{
    return getTimerManager()->addTimer(ms, listener, cookie, repeat);
}

unsigned int addPostedTimer(EventListener* listener, void* cookie)
{
    return getTimerManager()->addPostedTimer(listener, cookie);
}

void removeTimerByID(unsigned int handle) { getTimerManager()->removeTimerByID(handle); }
void removeTimer(EventListener* listener, void* cookie) { getTimerManager()->removeTimer(listener, cookie); }
bool hasTimer(EventListener* listener, void* cookie) { return getTimerManager()->hasTimer(listener, cookie); }
