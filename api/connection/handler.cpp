#include "api/connection/handler.h"

#include "api/connection/ilooper.h"
#include "api/connection/message_event.h"
#include "api/connection/route.h"
#include "api/connection/routing_host.h"

namespace {

uint32_t pathLength(const uint32_t* path)
{
    uint32_t n = 0;
    while (path[n] != IHandler::NO_HANDLER)
        ++n;
    return n;
}

// The deadline of a request without a time-out; a real deadline that falls
// on it moves one millisecond on.
const uint32_t NO_DEADLINE = 0xFFFFFFFFu;

// Whether a deadline on the wrapping clock has come.
bool reached(uint32_t deadline, uint32_t now) { return static_cast<int32_t>(deadline - now) <= 0; }

} // namespace

IHandler* createHandler(IHandlerHooks* hooks, uint32_t id) { return new Handler(hooks, id); }

Handler::Handler(IHandlerHooks* h, uint32_t i)
    : id(i), lastRequestId(0), hooks(h), deadlineTimer(NO_TIMER), armedDue(0), armings(0), walks(nullptr)
{
    timeoutListener = createListener(this, &Handler::onTimeout);
    attach();
}

Handler::~Handler()
{
    for (TimeoutWalk* w = walks; w; w = w->outer)
        w->ended = true;
    detach();
    dropPending();
    timeoutListener = nullptr;
    notifyListener = nullptr;
}

// No time-out may reach a handler that is gone, so its wait stops.
void Handler::dropPending()
{
    if (deadlineTimer != NO_TIMER)
        getRoutingHost()->removeTimerByID(deadlineTimer);
    deadlineTimer = NO_TIMER;
    pending.clear();
}

void Handler::close()
{
    detach();
    notifyListener = nullptr;
}

void Handler::attach() { getLooper()->registerHandler(this); }

void Handler::detach() { getLooper()->unregisterHandler(this); }

bool Handler::sendTo(uint32_t target, nv::message& msg)
{
    pushRoute(msg, SYS_FROM, id);
    if (target != 0 && !getRoutingHost()->hasConnection())
        return false;
    getLooper()->send(target, msg);
    return true;
}

bool Handler::sendAlong(const uint32_t* path, nv::message& msg)
{
    uint32_t n = pathLength(path);
    if (n == 0)
        return false;
    pushRoute(msg, SYS_TO, path + 1, n - 1);
    return sendTo(path[0], msg);
}

void Handler::send(uint32_t target, nv::message& msg) { sendTo(target, msg); }

void Handler::send(const uint32_t* path, nv::message& msg) { sendAlong(path, msg); }

void Handler::sendCommand(uint32_t command, uint32_t target, nv::message& msg)
{
    msg.setU32(SYS_CMD | nv::FIELD_U32, command);
    sendTo(target, msg);
}

void Handler::sendCommand(uint32_t command, const uint32_t* path, nv::message& msg)
{
    msg.setU32(SYS_CMD | nv::FIELD_U32, command);
    sendAlong(path, msg);
}

// After a wrap the counter would meet ids still waiting for their replies; a
// reply must find exactly its own request, so pending ids are skipped.
uint32_t Handler::stampRequest(nv::message& msg)
{
    msg.setBool(SYS_REPLYEXP | nv::FIELD_BOOL, true);
    do
        ++lastRequestId;
    while (pending.find(lastRequestId) != nullptr);
    msg.setU32(SYS_REQID | nv::FIELD_U32, lastRequestId);
    return lastRequestId;
}

uint32_t Handler::request(uint32_t target, nv::message& msg)
{
    uint32_t r = stampRequest(msg);
    sendTo(target, msg);
    return r;
}

uint32_t Handler::request(const uint32_t* path, nv::message& msg)
{
    uint32_t r = stampRequest(msg);
    sendAlong(path, msg);
    return r;
}

uint32_t Handler::requestCommand(uint32_t command, uint32_t target, nv::message& msg)
{
    msg.setU32(SYS_CMD | nv::FIELD_U32, command);
    return request(target, msg);
}

uint32_t Handler::requestCommand(uint32_t command, const uint32_t* path, nv::message& msg)
{
    msg.setU32(SYS_CMD | nv::FIELD_U32, command);
    return request(path, msg);
}

// A request that could not leave for want of a connection is answered by its
// time-out at once, so that even one without a time-out is not left waiting.
//
// Each request keeps its deadline; one wait runs for the earliest. A request
// whose deadline is not earlier than the wait's, and a reply, touch no timer:
// under a busy stream of requests (a file's chunks) a timer started and
// stopped per request cost more than the request.
void Handler::track(uint32_t requestId, bool sent, EventListener* listener, uint32_t timeoutMs)
{
    if (!listener)
        return;
    uint32_t deadline = NO_DEADLINE;
    if (!sent || timeoutMs != 0) {
        deadline = getRoutingHost()->tickMs() + (sent ? timeoutMs : 0);
        if (deadline == NO_DEADLINE)
            ++deadline;
    }
    if (pending.insert(requestId, deadline, listener).inserted && deadline != NO_DEADLINE)
        armFor(deadline);
}

// The wait runs until due, unless it already ends no later.
void Handler::armFor(uint32_t due)
{
    IRoutingHost* host = getRoutingHost();
    if (deadlineTimer != NO_TIMER) {
        if (static_cast<int32_t>(armedDue - due) <= 0)
            return;
        host->removeTimerByID(deadlineTimer);
        deadlineTimer = NO_TIMER;
    }
    uint32_t now = host->tickMs();
    uint32_t ms = reached(due, now) ? 0 : due - now;
    // Each wait has its own cookie, so that a stopped one can never count.
    ++armings;
    deadlineTimer =
        host->addTimer(ms, timeoutListener, reinterpret_cast<void*>(static_cast<uintptr_t>(armings)), false);
    armedDue = due;
}

void Handler::request(uint32_t target, nv::message& msg, EventListener* listener, uint32_t timeoutMs)
{
    uint32_t r = stampRequest(msg);
    bool sent = sendTo(target, msg);
    track(r, sent, listener, timeoutMs);
}

void Handler::request(const uint32_t* path, nv::message& msg, EventListener* listener, uint32_t timeoutMs)
{
    uint32_t r = stampRequest(msg);
    bool sent = sendAlong(path, msg);
    track(r, sent, listener, timeoutMs);
}

void Handler::requestCommand(uint32_t command, uint32_t target, nv::message& msg, EventListener* listener,
                             uint32_t timeoutMs)
{
    msg.setU32(SYS_CMD | nv::FIELD_U32, command);
    request(target, msg, listener, timeoutMs);
}

void Handler::requestCommand(uint32_t command, const uint32_t* path, nv::message& msg, EventListener* listener,
                             uint32_t timeoutMs)
{
    msg.setU32(SYS_CMD | nv::FIELD_U32, command);
    request(path, msg, listener, timeoutMs);
}

void Handler::reply(const nv::message& req, nv::message& rep)
{
    vector<uint32_t> from = req.getU32Array(routeKey(SYS_FROM));
    if (from.empty())
        return;
    uint32_t first = from[0];
    from.erase(from.begin());
    rep.setU32Array(routeKey(SYS_TO), from);
    if (first == NO_HANDLER || req.getU32(SYS_TYPE | nv::FIELD_U32, 0) == TYPE_REPLY ||
        !req.getBool(SYS_REPLYEXP | nv::FIELD_BOOL, false))
        return;
    rep.setU32(SYS_REQID | nv::FIELD_U32, req.getU32(SYS_REQID | nv::FIELD_U32, 0));
    rep.setU32(SYS_TYPE | nv::FIELD_U32, TYPE_REPLY);
    sendTo(first, rep);
}

void Handler::replyError(const nv::message& req, uint32_t code, const string& text)
{
    nv::message rep;
    rep.setU32(SYS_STATUS | nv::FIELD_U32, STATUS_ERROR);
    rep.setU32(SYS_ERRNO | nv::FIELD_U32, code);
    if (!text.empty())
        rep.setString(SYS_ERRSTR | nv::FIELD_STRING, text);
    reply(req, rep);
}

void Handler::cancel(EventListener* listener)
{
    for (PendingMap::iterator i = pending.begin(); i != pending.end(); ++i) {
        if (i->object.get() != listener)
            continue;
        pending.erase(i);
        return;
    }
}

void Handler::receive(nv::message& msg)
{
    if (msg.getU32(SYS_TYPE | nv::FIELD_U32, TYPE_REQUEST) != TYPE_REPLY) {
        if (msg.getU32(SYS_CMD | nv::FIELD_U32, 0xFFFFFFFFu) == CMD_NOTIFY && notifyListener) {
            Reference<EventListener> l(notifyListener);
            deliverMessage(l, msg);
        }
        if (hooks)
            hooks->onMessage(msg);
        return;
    }
    if (!msg.hasU32(SYS_REQID | nv::FIELD_U32))
        return;
    uint32_t r = msg.getU32(SYS_REQID | nv::FIELD_U32, 0);
    PendingMap::Node* n = pending.find(r);
    if (!n) {
        if (hooks)
            hooks->onUnmatchedReply(r, msg);
        return;
    }
    Reference<EventListener> l(n->object);
    pending.erase(r);
    deliverMessage(l, msg);
}

// The wait is gone once it fires. The requests whose deadline came are
// answered in the order they were made; a listener may make or cancel
// requests meanwhile, so each is looked up again. A wait that fired before
// any deadline (early, or for requests answered since) waits on for the
// earliest one left.
void Handler::onTimeout(IEvent* event)
{
    if (deadlineTimer == NO_TIMER ||
        reinterpret_cast<uintptr_t>(getRoutingHost()->timerCookie(event)) != static_cast<uintptr_t>(armings))
        return;
    deadlineTimer = NO_TIMER;
    uint32_t now = getRoutingHost()->tickMs();
    vector<uint32_t> due;
    for (PendingMap::iterator i = pending.begin(); i != pending.end(); ++i)
        if (i->extra != NO_DEADLINE && reached(i->extra, now))
            due.add(i->key);
    // A listener may end this handler; then nothing of it is touched again.
    TimeoutWalk walk{false, walks};
    walks = &walk;
    for (uint32_t r : due) {
        PendingMap::Node* n = pending.find(r);
        if (!n || n->extra == NO_DEADLINE || !reached(n->extra, now))
            continue;
        Reference<EventListener> l(n->object);
        pending.erase(r);
        nv::message timeout;
        timeout.setU32(SYS_STATUS | nv::FIELD_U32, STATUS_ERROR);
        timeout.setU32(SYS_ERRNO | nv::FIELD_U32, ERROR_TIMEOUT);
        deliverMessage(l, timeout);
        if (walk.ended)
            return;
    }
    walks = walk.outer;
    for (PendingMap::iterator i = pending.begin(); i != pending.end(); ++i)
        if (i->extra != NO_DEADLINE)
            armFor(i->extra);
}

bool isError(const nv::message& reply, uint32_t* code, string* text)
{
    if (reply.getU32(SYS_STATUS | nv::FIELD_U32, STATUS_OK) == STATUS_OK)
        return false;
    if (code)
        *code = reply.getU32(SYS_ERRNO | nv::FIELD_U32, 0);
    if (text)
        *text = reply.getString(SYS_ERRSTR | nv::FIELD_STRING, string());
    return true;
}

bool Handler::subscribe(EventListener* listener, const uint32_t* path, nv::message& msg)
{
    if (notifyListener)
        return false;
    notifyListener = listener;
    requestCommand(CMD_SUBSCRIBE, path, msg);
    return true;
}

bool Handler::unsubscribe(EventListener* listener, const uint32_t* path, nv::message& msg)
{
    if (!notifyListener || notifyListener.get() != listener)
        return false;
    sendCommand(CMD_UNSUBSCRIBE, path, msg);
    notifyListener = nullptr;
    return true;
}
