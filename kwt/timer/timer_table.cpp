/*
 * Keeps one tree entry per live timer, keyed by native id. Adding asks the native side first and
 * makes an entry only on success; expire looks the entry up and calls its listener. Each entry
 * holds a reference to its listener, taken in insert and given back in destroyNode when the entry
 * goes.
 */
#include "kwt/timer/timer_table.h"

#include "foundation/base.h"
#include "foundation/event.h"
#include "kwt/timer/timer_event.h"

namespace {

struct TimerNode {
    // Must stay first: the casts between TreeNode and TimerNode rely on both having the same
    // address.
    TreeNode base;
    unsigned int id;
    EventListener* listener;
    void* cookie;
    bool repeat;
    // Runs on a posted expiry: there is no system timer to stop.
    bool posted;
};

bool lessId(uintptr_t, const void* a, const void* b)
{
    return *static_cast<const unsigned int*>(a) < *static_cast<const unsigned int*>(b);
}

TreeNode* makeNode(const void* key)
{
    TimerNode* n = new TimerNode();
    n->id = *static_cast<const unsigned int*>(key);
    n->listener = nullptr;
    n->cookie = nullptr;
    n->repeat = false;
    n->posted = false;
    return &n->base;
}

void destroyNode(TreeNode* node)
{
    TimerNode* n = reinterpret_cast<TimerNode*>(node);
    if (n->listener)
        n->listener->release();
    delete n;
}

TimerNode* timerOf(TreeNode* node) { return reinterpret_cast<TimerNode*>(node); }

void stopNative(NativeTimers* natives, const TimerNode* n)
{
    if (!n->posted)
        natives->stop(n->id);
}

} // namespace

TimerTable::TimerTable(NativeTimers* n) : natives(n), lastId(0), timers(lessId, TREE_KEY_OFFSET, 0) {}

TimerTable::~TimerTable()
{
    // The entries must still exist here, as they hold the ids to stop.
    for (TreeNode* p = timers.begin(); p != timers.end(); p = tree::next(p))
        stopNative(natives, timerOf(p));
    timers.clear(destroyNode);
}

unsigned int TimerTable::nextFreeId()
{
    // Ids run 1..0xFFFFFFFF. After the counter wraps an id may still be
    // held by a long-lived timer; handing it out again would make the new
    // caller's handle stop someone else's timer, so held ids are skipped.
    for (;;) {
        // 0xFFFFFFFF steps to 0, which becomes 1.
        ++lastId;
        if (lastId == 0)
            lastId = 1;
        if (timers.find(&lastId) == timers.end())
            return lastId;
    }
}

unsigned int TimerTable::addTimer(unsigned int ms, EventListener* listener, void* cookie, bool repeat)
{
    unsigned int id = nextFreeId();
    // An entry for a timer that the system refused would never fire and
    // would keep its listener alive for good.
    if (!natives->start(id, ms))
        return NO_TIMER;
    return insert(id, listener, cookie, repeat, false);
}

unsigned int TimerTable::addPostedTimer(EventListener* listener, void* cookie)
{
    unsigned int id = nextFreeId();
    if (!natives->post(id))
        return NO_TIMER;
    return insert(id, listener, cookie, false, true);
}

unsigned int TimerTable::insert(unsigned int id, EventListener* listener, void* cookie, bool repeat, bool posted)
{
    TreeInsert at = timers.insertUnique(&id, makeNode);
    TimerNode* n = timerOf(at.node);
    n->listener = listener;
    if (listener)
        listener->addRef();
    n->cookie = cookie;
    n->repeat = repeat;
    n->posted = posted;
    // Id 7 gives handle 6, and removeTimerByID turns 6 back into 7.
    return id - 1;
}

void TimerTable::removeTimerByID(unsigned int handle)
{
    unsigned int id = handle + 1;
    TreeNode* p = timers.find(&id);
    if (p == timers.end())
        return;
    // Read now, because erase deletes the node.
    const bool posted = timerOf(p)->posted;
    timers.erase(p, destroyNode);
    if (!posted)
        natives->stop(id);
}

void TimerTable::removeTimer(EventListener* listener, void* cookie)
{
    for (TreeNode* p = timers.begin(); p != timers.end();) {
        TimerNode* n = timerOf(p);
        // Steps on before the node can be erased; the loop goes on because several timers may
        // share a listener and cookie.
        p = tree::next(p);
        if (n->listener == listener && n->cookie == cookie) {
            stopNative(natives, n);
            timers.erase(&n->base, destroyNode);
        }
    }
}

bool TimerTable::hasTimer(EventListener* listener, void* cookie)
{
    for (TreeNode* p = timers.begin(); p != timers.end(); p = tree::next(p))
        if (timerOf(p)->listener == listener && timerOf(p)->cookie == cookie)
            return true;
    return false;
}

void TimerTable::expire(unsigned int id)
{
    TreeNode* p = timers.find(&id);
    // A WM_TIMER already in the queue outlives both KillTimer and the entry, so an unknown id is
    // normal here and calls nobody.
    if (p == timers.end()) {
        natives->stop(id);
        return;
    }
    TimerNode* n = timerOf(p);
    // Erasing a one-shot releases the table's reference, so the listener is held here until its
    // call is done.
    Reference<EventListener> listener(n->listener);
    Reference<TimerEvent> event(new TimerEvent(n->cookie));
    // A one-shot is gone before its listener runs: hasTimer no longer counts it, and the listener
    // can add it again.
    if (!n->repeat) {
        const bool posted = n->posted;
        timers.erase(p, destroyNode);
        if (!posted)
            natives->stop(id);
    }
    // The node is not touched from here on, so a repeating timer's listener may remove its own
    // timer.
    if (listener)
        listener->onEvent(event);
}
