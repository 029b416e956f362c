/*
 * Serves requests on a table of objects kept by id. onMessage queues a request and asks for a
 * timer, process takes one request per timer call, and dispatch picks the method that builds the
 * reply and sends it. The request forms of add, set and remove only answer ERROR_NOTIMP here; the
 * table changes through addObject, setObject and removeObject, which also tell the subscribers.
 */
#include "net/service/message_handler_base.h"

#include "api/connection/route.h"
#include "api/connection/routing_host.h"
#include "foundation/event.h"

namespace {

const uint32_t STD_ID_KEY = STD_ID | nv::FIELD_U32;
const uint32_t STD_OBJS_KEY = STD_OBJS | nv::FIELD_MESSAGE_ARRAY;
const uint32_t STD_GETALLID_KEY = STD_GETALLID | nv::FIELD_U32;

} // namespace

MessageHandlerBase::MessageHandlerBase(uint32_t serviceId) : nextId(1)
{
    handler = createHandler(this, serviceId);
    processListener = createListener(this, &MessageHandlerBase::process);
}

MessageHandlerBase::~MessageHandlerBase()
{
    // The timer goes first, so that no pending call reaches process while the members are being
    // torn down.
    getRoutingHost()->removeTimer(processListener, nullptr);
    subscribers.clear();
    queue.clear();
    objects.clear();
    processListener = nullptr;
    handler->close();
    handler = nullptr;
}

nv::message MessageHandlerBase::makeErrorReply(uint32_t code, const string& text)
{
    nv::message m;
    m.setU32(SYS_STATUS | nv::FIELD_U32, STATUS_ERROR);
    m.setU32(SYS_ERRNO | nv::FIELD_U32, code);
    if (!text.empty())
        m.setString(SYS_ERRSTR | nv::FIELD_STRING, text);
    return m;
}

void MessageHandlerBase::onMessage(const nv::message& msg)
{
    queue.add(msg);
    // Each message asks for its own timer because process handles a single request per call.
    getRoutingHost()->addTimer(0, processListener, nullptr, false);
}

void MessageHandlerBase::process(IEvent*)
{
    if (queue.empty())
        return;
    nv::message request = queue[0];
    // The request is copied and taken off the queue before dispatch, so messages queued during the
    // answer cannot disturb it.
    queue.erase(queue.begin());
    // The service may go while it answers; it stays until the answer is out.
    if (getReferenceCount() > 0) {
        Reference<MessageHandlerBase> self(this);
        dispatch(request);
    } else {
        // With a count of zero, taking and dropping a reference could itself delete the object, so
        // none is taken.
        dispatch(request);
    }
}

void MessageHandlerBase::dispatch(const nv::message& request)
{
    uint32_t command = request.getU32(SYS_CMD | nv::FIELD_U32, 0);
    nv::message reply;
    switch (command) {
    case CMD_GETPOLICIES: reply = policies(); break;
    case CMD_SETOBJ: reply = onSetObject(request); break;
    case CMD_GETALL: reply = onGetAll(request); break;
    case CMD_ADDOBJ: reply = onAddObject(request); break;
    case CMD_REMOVEOBJ: reply = onRemoveObject(request); break;
    case CMD_GET: reply = onGet(request); break;
    // Subscribing and unsubscribing leave the reply empty, but it is still sent. The first or last
    // subscriber hook has already run by then.
    case CMD_SUBSCRIBE: subscribe(request); break;
    case CMD_UNSUBSCRIBE: unsubscribe(request); break;
    default: reply = onCommand(request, command); break;
    }
    handler->reply(request, reply);
}

nv::message MessageHandlerBase::policies()
{
    static const uint32_t commands[] = {CMD_GETALL, CMD_ADDOBJ, CMD_SETOBJ, CMD_REMOVEOBJ, CMD_MOVEOBJ, CMD_GETOBJ};
    vector<nv::byte_vector> entries;
    for (uint32_t command : commands) {
        nv::message entry;
        entry.setU32(STD_ID_KEY, command);
        entry.setU32(0x08000001, 0);
        entry.setBool(0x00000002, true);
        entries.add(entry.flatten());
    }
    nv::message reply;
    reply.setMessageArray(STD_OBJS_KEY, entries);
    return reply;
}

nv::message MessageHandlerBase::onGetAll(const nv::message& request)
{
    uint32_t g = request.getU32(STD_GETALLID_KEY, 0xFFFFFFFFu);
    U32MessageMap::iterator i = objects.begin();
    if (g != 0xFFFFFFFFu) {
        // An id removed between two pages is refused. The check also protects the walk below,
        // which has no end test and relies on the id being present.
        if (!objects.find(g))
            return makeErrorReply(ERROR_UNKNOWNID, string());
        while (i->key != g)
            ++i;
    }
    nv::message reply;
    vector<nv::byte_vector> page;
    for (; i != objects.end(); ++i) {
        // Hidden objects are skipped before the page is tested for being full, so the continuation
        // id names an object that will be shown, and none is sent when only hidden ones remain.
        if (isHidden(i->value))
            continue;
        if (page.size() == PAGE_SIZE) {
            // The id is that of the first object left out. Were PAGE_SIZE 2 and the table 1, 2, 5
            // in that order, the first reply would hold 1 and 2 and name 5; asking again with 5
            // returns the last object and no id, which ends the listing.
            reply.setU32(STD_GETALLID_KEY, i->key);
            break;
        }
        page.add(i->value.flatten());
    }
    reply.setMessageArray(STD_OBJS_KEY, page);
    return reply;
}

nv::message MessageHandlerBase::onGet(const nv::message&)
{
    return objects.empty() ? nv::message() : objects.begin()->value;
}

nv::message MessageHandlerBase::onAddObject(const nv::message&) { return makeErrorReply(ERROR_NOTIMP, string()); }

nv::message MessageHandlerBase::onSetObject(const nv::message&) { return makeErrorReply(ERROR_NOTIMP, string()); }

nv::message MessageHandlerBase::onRemoveObject(const nv::message&) { return makeErrorReply(ERROR_NOTIMP, string()); }

bool MessageHandlerBase::isHidden(const nv::message&) { return false; }

nv::message MessageHandlerBase::onCommand(const nv::message&, uint32_t)
{
    return makeErrorReply(ERROR_NOTIMP, string());
}

void MessageHandlerBase::subscribe(const nv::message& request)
{
    // Routes are not checked for duplicates: one added twice hears each notification twice and
    // needs two unsubscribes.
    subscribers.add(request.getU32Array(routeKey(SYS_FROM)));
    if (subscribers.size() == 1)
        onFirstSubscriber();
}

void MessageHandlerBase::unsubscribe(const nv::message& request)
{
    vector<uint32_t> from = request.getU32Array(routeKey(SYS_FROM));
    for (uint32_t i = 0; i < subscribers.size(); ++i) {
        if (subscribers[i] == from) {
            subscribers.erase(subscribers.begin() + i);
            if (subscribers.empty())
                onLastSubscriber();
            return;
        }
    }
}

// 0 and 0xFFFFFFFF are never given: they mean "none" to readers of ids.
uint32_t MessageHandlerBase::addObject(const nv::message& object)
{
    uint32_t id = nextId;
    if (id == 0 || id == 0xFFFFFFFFu)
        id = 1;
    // The search starts at the id given last. After 1 and 2 the next is 3, but if 2 was removed
    // meanwhile, 2 is given again. Past 0xFFFFFFFE it goes on from 1, and it ends only if some id
    // is free.
    while (objects.find(id)) {
        ++id;
        if (id == 0xFFFFFFFFu)
            id = 1;
    }
    nextId = id;
    setObject(id, object);
    return id;
}

void MessageHandlerBase::setObject(uint32_t id, const nv::message& object)
{
    nv::message stored = object;
    // The table's id overwrites whatever id the caller's object carried, so key and content agree.
    stored.setU32(STD_ID_KEY, id);
    objects[id] = stored;
    notifyObject(stored);
}

bool MessageHandlerBase::removeObject(uint32_t id)
{
    if (!objects.erase(id))
        return false;
    // Subscribers get just the id and the STD_DEAD mark, after the object has left the table.
    nv::message dead;
    dead.setU32(STD_ID_KEY, id);
    dead.setU32(STD_DEAD | nv::FIELD_U32, 1);
    notifyObject(dead);
    return true;
}

void MessageHandlerBase::notifyObject(const nv::message& object) { notify(&object); }

void MessageHandlerBase::notifyAll() { notify(nullptr); }

void MessageHandlerBase::notify(const nv::message* object)
{
    // A subscriber may unsubscribe while it hears the notification.
    vector<vector<unsigned int>> routes = subscribers;
    for (uint32_t i = 0; i < routes.size(); ++i) {
        if (routes[i].empty())
            continue;
        nv::message note;
        // The first number of a route is the target given to send, the rest goes into SYS_TO:
        // route 7, 3, 12 sends to 7 with 3, 12 inside. Empty routes are skipped above because they
        // have no first number.
        note.setU32Array(routeKey(SYS_TO), vector<uint32_t>(routes[i].begin() + 1, routes[i].end()));
        note.setU32(SYS_CMD | nv::FIELD_U32, CMD_NOTIFY);
        // Without an object, as from notifyAll, the note carries the command but no STD_OBJS
        // field.
        if (object)
            note.setMessageArray(STD_OBJS_KEY, vector<nv::byte_vector>(1, object->flatten()));
        handler->send(routes[i][0], note);
    }
}
