#pragma once
// The bookkeeping of all timers, apart from the system timers that run them:
// native ids, the entries they map to, and expiry.
#include <stdint.h>

#include "foundation/timer_handle.h"
#include "foundation/tree.h"

class EventListener;

// The system side: start or stop one native timer by id.
class NativeTimers {
public:
    virtual ~NativeTimers() {}
    virtual bool start(unsigned int id, unsigned int ms) = 0;
    virtual void stop(unsigned int id) = 0;
    // Asks for one expiry of id from the message loop, as soon as the
    // handler running now has returned.
    virtual bool post(unsigned int id) = 0;
};

class TimerTable {
public:
    explicit TimerTable(NativeTimers* natives);
    ~TimerTable();

    // Answers the handle (native id - 1), or NO_TIMER when the system
    // refused the timer.
    unsigned int addTimer(unsigned int ms, EventListener* listener, void* cookie, bool repeat);
    // A one-shot that needs no system timer: it expires at the posted
    // expiry, or not at all once removed. Same handles as addTimer.
    unsigned int addPostedTimer(EventListener* listener, void* cookie);
    void removeTimerByID(unsigned int handle);
    void removeTimer(EventListener* listener, void* cookie);
    bool hasTimer(EventListener* listener, void* cookie);
    // A native timer ran out.
    void expire(unsigned int id);

    unsigned int size() const { return timers.size(); }
    // Where the id counter stands, so that wrapping can be exercised.
    unsigned int getLastId() const { return lastId; }
    void setLastId(unsigned int id) { lastId = id; }

private:
    TimerTable(const TimerTable&) = delete;
    TimerTable& operator=(const TimerTable&) = delete;

    unsigned int nextFreeId();
    unsigned int insert(unsigned int id, EventListener* listener, void* cookie, bool repeat, bool posted);

    NativeTimers* natives;
    unsigned int lastId;
    tree timers;
};
