/*
 * Mirrors the table of objects a device holds under one path, and tells listeners about rows
 * added, changed and removed. Once subscribe() has been called, the first listener triggers the
 * start: the default object is fetched if the map can add, then the policies, then the rows page
 * by page through onGetAllReply. After that, onNotify applies changes the device pushes, or a
 * timer repeats the load. All of these paths write into the same index and report through
 * deliver(). Callbacks hold a shared MapLink instead of the map, and shutdown() clears its
 * pointer, so a late reply or tick does nothing.
 */
#include "api/container/object_map.h"

#include <stdio.h>
#include <string.h>

#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/message_event.h"
#include "api/connection/routing_host.h"
#include "api/container/container_registry.h"
#include "api/container/provider_name.h"
#include "api/container/session_services.h"
#include "api/packer/ipacker.h"
#include "foundation/assertion.h"
#include "foundation/stream.h"

namespace {

// The type tag is combined with the field number, so the same number under another type is a
// different key.
uint32_t u32Key(uint32_t id) { return nv::FIELD_U32 | id; }
uint32_t msgKey(uint32_t id) { return nv::FIELD_MESSAGE | id; }
uint32_t stringKey(uint32_t id) { return nv::FIELD_STRING | id; }

// Reaches a member of the map while the map lives and is not shut down.
class LinkedListener : public EventListener {
public:
    explicit LinkedListener(MapLink* l) : link(l) {}
    Reference<MapLink> link;
};

// Carries a message to one member function. The counted link may outlive the map, so its pointer
// is tested at each event rather than once at construction.
class CallListener : public LinkedListener {
public:
    typedef void (ObjectMap::*Call)(const nv::message&);
    CallListener(MapLink* l, Call c) : LinkedListener(l), call(c) {}
    void onEvent(IEvent* event) override
    {
        if (ObjectMap* map = link->map)
            (map->*call)(messageOf(event));
    }
    Call call;
};

class TickListener : public LinkedListener {
public:
    typedef void (ObjectMap::*Tick)();
    TickListener(MapLink* l, Tick t) : LinkedListener(l), tick(t) {}
    void onEvent(IEvent*) override
    {
        if (ObjectMap* map = link->map)
            (map->*tick)();
    }
    Tick tick;
};

// Keeps the list ascending and free of duplicates: 5 put into {3, 7} gives {3, 5, 7}, and a second
// 7 changes nothing. startGetAll relies on this when it adds the index to ids left over from an
// unfinished load.
void insertSorted(vector<uint32_t>& ids, uint32_t id)
{
    uint32_t i = 0;
    while (i < ids.size() && ids[i] < id)
        ++i;
    if (i == ids.size() || ids[i] != id)
        ids.insert(ids.begin() + i, id);
}

// Stops at the first match, which is enough because insertSorted lets no id in twice. An absent id
// is ignored.
void eraseValue(vector<uint32_t>& ids, uint32_t id)
{
    for (uint32_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) {
            ids.erase(ids.begin() + i);
            return;
        }
}

} // namespace

ObjectMap::ObjectMap(IObjectFactory* f, const uint32_t* p, bool addRemove, uint32_t mask)
    : policies(addRemove), loadPreviousId(NO_OBJECT_ID), factory(f), dispatchDepth(0), pollUsers(0),
      unknownIdRestarts(0), parentValue(NO_OBJECT_ID), routeId(NO_OBJECT_ID), parentField(NO_OBJECT_ID),
      readOnly(false), refreshAfterCommit(false), defaultFlags(MAP_DEFAULT_FILTER), pollPeriod(0), pollFlags(0),
      loadFlags(0), writeMask(mask), objectCount(NO_OBJECT_ID), subscribeWanted(false), credit(MAP_CREDIT),
      seldom(nullptr), shutDown(false)
{
    uint32_t n = copyPath(path, p);
    link = new MapLink(this);
    // The map listens to its own policies, so the announcement in onPolicies comes back to
    // onPolicyListener, which may start the first load.
    ownPolicyListener = new TickListener(link, &ObjectMap::onPolicyListener);
    policies.addListener(ownPolicyListener);
    // With no path elements the map gets no provider name and enters neither registry; shutdown()
    // later reads the empty name as a sign that there is nothing to unregister.
    if (n > 0) {
        providerName = mapProviderName(path);
        registerProvider(providerName, this);
        registerObjectMap(this, path);
    }
}

ObjectMap::~ObjectMap()
{
    // Must run before the lists below are released, as it still uses seldom and the handler. It
    // does nothing if the owner has already shut the map down.
    shutdown();
    if (seldom) {
        for (uint32_t i = 0; i < seldom->errorListeners.size(); ++i)
            seldom->errorListeners[i]->release();
        for (uint32_t i = 0; i < seldom->filters.size(); ++i)
            seldom->filters[i]->release();
        delete seldom;
    }
    // Gives back the counts addRecord took on the listener and on its filter object.
    for (uint32_t i = 0; i < listeners.size(); ++i) {
        listeners[i].listener->release();
        if (listeners[i].filter)
            listeners[i].filter->release();
    }
}

// Allocates the rarely needed state at its first writer. Code that merely reads it tests seldom
// for null instead, so that asking does not allocate.
ObjectMap::Seldom& ObjectMap::seldomState()
{
    if (!seldom)
        seldom = new Seldom();
    return *seldom;
}

// ---- requests -----------------------------------------------------------------

// Made at the first message the map sends: a session starts hundreds of
// maps, and most of them send nothing until a window shows them.
IHandler* ObjectMap::ownHandler()
{
    if (!handler)
        handler = createHandler(nullptr, IHandler::NO_HANDLER);
    return handler;
}

// Builds the fields shared by load, subscribe and unsubscribe messages: the route, the parent
// restriction, the extra request fields and the filter. Flags of 0 stand for defaultFlags, so a
// caller cannot ask for an empty filter this way.
nv::message ObjectMap::commonPart(uint32_t flags)
{
    nv::message msg;
    if (routeId != NO_OBJECT_ID)
        msg.setU32Array(nv::FIELD_U32_ARRAY | SYS_TO, vector<uint32_t>(1, routeId));
    if (parentField != NO_OBJECT_ID)
        msg.setU32(u32Key(parentField), parentValue);
    msg.merge(requestFields);
    msg.setU32(u32Key(STD_FILTER), flags ? flags : defaultFlags);
    return msg;
}

void ObjectMap::request(uint32_t command, nv::message& msg, EventListener* listener, uint32_t timeoutMs)
{
    // Callers pass listeners fresh from new; taking a reference first means such a listener is
    // freed even when the early return below sends nothing.
    Reference<EventListener> held(listener);
    if (path[0] == PATH_END || shutDown)
        return;
    ownHandler()->requestCommand(command, path, msg, listener, timeoutMs);
}

// ---- listeners and events -----------------------------------------------------

void ObjectMap::dispatch(uint32_t kind, uint32_t id, bool more, IObject* object)
{
    Reference<IEvent> event(new MapEvent(this, kind, id, more));
    deliver(event, object);
}

// Tells the listeners in the order they were added. They may add or remove listeners, or let go of
// the map, while they are being told, which is what the references and the depth counter are for.
void ObjectMap::deliver(IEvent* event, IObject* object)
{
    Reference<ObjectMap> self(this);
    Reference<IEvent> held(event);
    ++dispatchDepth;
    // The count is fixed before the first call, so a listener added during delivery does not hear
    // this event.
    uint32_t n = listeners.size();
    for (uint32_t i = 0; i < n && i < listeners.size(); ++i) {
        // A copy, because onEvent may add a listener and move the vector's storage.
        ListenerRecord r = listeners[i];
        // A record with a filter hears events about that object and no others; a reset passes a
        // null object and therefore skips it.
        if (r.removed || (r.filter && r.filter != object))
            continue;
        Reference<EventListener> hold(r.listener);
        r.listener->onEvent(event);
    }
    // Records removed during delivery were merely marked, to keep the indexes of all running loops
    // valid. With one delivery nested in another, the inner one leaves depth 1 and the outer one,
    // reaching 0, sweeps them out.
    if (--dispatchDepth == 0) {
        for (uint32_t i = 0; i < listeners.size();) {
            if (listeners[i].removed) {
                listeners[i].listener->release();
                if (listeners[i].filter)
                    listeners[i].filter->release();
                listeners.erase(listeners.begin() + i);
            } else {
                ++i;
            }
        }
    }
}

void ObjectMap::errorNotification(uint32_t code)
{
    Reference<ObjectMap> self(this);
    Reference<IEvent> event(new MapEvent(this, MAP_ERROR, code, false));
    // Works on a copy with a count on each entry, so a listener that removes itself or another
    // cannot invalidate the loop. One removed midway is still told this time.
    vector<EventListener*> now;
    if (seldom)
        now = seldom->errorListeners;
    for (uint32_t i = 0; i < now.size(); ++i)
        now[i]->addRef();
    for (uint32_t i = 0; i < now.size(); ++i) {
        now[i]->onEvent(event);
        now[i]->release();
    }
    // The ordinary listeners learn of an error as a reset, after the error listeners have been
    // told the code.
    dispatch(MAP_RESET, NO_OBJECT_ID, false, nullptr);
}

void ObjectMap::addRecord(EventListener* listener, IObject* filter, bool passive)
{
    // The first listener completes a subscribe() that found nobody listening; subscriptionStep()
    // returns at once if none was asked for.
    if (listeners.empty())
        subscriptionStep();
    listener->addRef();
    if (filter)
        filter->addRef();
    // A passive listener does not keep polling alive when poll flags are set; with flags 0 it
    // counts like any other. The result is stored in the record, so removal undoes exactly what
    // was counted here even if setPolling changes the flags in between.
    bool pollUser = !(passive && pollFlags != 0);
    listeners.add(ListenerRecord{listener, filter, false, pollUser});
    if (pollUser && ++pollUsers == 1)
        pollStart();
    if (filter && pollPeriod != 0)
        watchObject(filter);
}

void ObjectMap::removeRecord(EventListener* listener, IObject* filter)
{
    if (filter && pollPeriod != 0)
        unwatchObject(filter);
    // Looks for a live record with the same listener and the same filter. A listener registered
    // for two objects has two records, and each must be removed with its own filter.
    uint32_t i = 0;
    while (i < listeners.size() &&
           (listeners[i].removed || listeners[i].listener != listener || listeners[i].filter != filter))
        ++i;
    ZV_ASSERT_LINE("api/container", 1358, i != listeners.size());
    // Read before the erase below, which would shift another record into this index.
    bool pollUser = listeners[i].pollUser;
    // While a delivery runs the record stays in place, and deliver() releases it afterwards.
    if (dispatchDepth > 0) {
        listeners[i].removed = true;
    } else {
        listeners[i].listener->release();
        if (listeners[i].filter)
            listeners[i].filter->release();
        listeners.erase(listeners.begin() + i);
    }
    if (pollUser && pollUsers > 0 && --pollUsers == 0)
        pollStop();
    // Counts unmarked records rather than testing for an empty vector, since marked ones remain
    // until the delivery ends.
    bool anyLeft = false;
    for (uint32_t j = 0; j < listeners.size(); ++j)
        anyLeft = anyLeft || !listeners[j].removed;
    if (!anyLeft)
        unsubscriptionStep();
}

void ObjectMap::addListener(IObject* filter, EventListener* listener) { addRecord(listener, filter, false); }
void ObjectMap::removeListener(IObject* filter, EventListener* listener) { removeRecord(listener, filter); }
void ObjectMap::addListener(EventListener* listener) { addRecord(listener, nullptr, false); }
void ObjectMap::removeListener(EventListener* listener) { removeRecord(listener, nullptr); }
void ObjectMap::addPassiveListener(EventListener* listener) { addRecord(listener, nullptr, true); }
// Needs no passive flag, because the record remembers whether it was counted as a poll user.
void ObjectMap::removePassiveListener(EventListener* listener) { removeRecord(listener, nullptr); }

// A listener added twice is held twice and told twice, and each removal takes out one entry.
void ObjectMap::addErrorListener(EventListener* listener)
{
    listener->addRef();
    seldomState().errorListeners.add(listener);
}

void ObjectMap::addLoadEndListener(EventListener* listener)
{
    seldomState().loadEndListeners.add(Reference<EventListener>(listener));
}

// A listener that is not in the list is ignored here, whereas removeErrorListener treats that as a
// programming error.
void ObjectMap::removeLoadEndListener(EventListener* listener)
{
    if (!seldom)
        return;
    vector<Reference<EventListener>>& list = seldom->loadEndListeners;
    for (uint32_t i = 0; i < list.size(); ++i)
        if (list[i].get() == listener) {
            list.erase(list.begin() + i);
            return;
        }
}

// Reports that a load has finished, whether it succeeded or failed. The event goes straight to the
// load-end listeners and does not pass through deliver(), so ordinary listeners see no extra
// reset.
void ObjectMap::loadEnded()
{
    if (!seldom)
        return;
    Reference<ObjectMap> self(this);
    Reference<IEvent> event(new MapEvent(this, MAP_RESET, NO_OBJECT_ID, false));
    // A listener may leave while it is told.
    vector<Reference<EventListener>> now = seldom->loadEndListeners;
    for (uint32_t i = 0; i < now.size(); ++i)
        now[i]->onEvent(event);
}

void ObjectMap::removeErrorListener(EventListener* listener)
{
    vector<EventListener*>* list = seldom ? &seldom->errorListeners : nullptr;
    for (uint32_t i = 0; list && i < list->size(); ++i) {
        if ((*list)[i] == listener) {
            (*list)[i]->release();
            list->erase(list->begin() + i);
            return;
        }
    }
    assertionFailed("api/container", 1372);
}

void ObjectMap::notifyChanged(IObject* object) { dispatch(MAP_CHANGED, object->getID(), false, object); }

// ---- objects -------------------------------------------------------------------

IObject* ObjectMap::createObject(const nv::message& msg, uint32_t id)
{
    // The factory chooses the object from the message and may return null, which callers have to
    // handle. The new object is not in the index yet; inserting it is up to the caller.
    IObject* object = factory->create(msg);
    if (!object)
        return nullptr;
    object->setID(id);
    object->setOwner(this);
    // An object without an id is one the device does not know yet, so it starts from the device's
    // default values where they were received.
    if (id == NO_OBJECT_ID && object->getPacker())
        object->getPacker()->unpack(defaults, object);
    return object;
}

void ObjectMap::collectIds(vector<uint32_t>& ids)
{
    for (auto i = index.begin(); i != index.end(); ++i)
        ids.add(i->key);
}

IObject* ObjectMap::findObject(uint32_t id)
{
    auto* node = index.find(id);
    return node ? node->object.get() : nullptr;
}

IObject* ObjectMap::getOrCreateObject(uint32_t id)
{
    if (IObject* held = findObject(id))
        return held;
    // The factory gets an empty message, so the object carries its id and no device values until a
    // later message fills it.
    Reference<IObject> object(createObject(nv::message(), id));
    if (!object)
        return nullptr;
    insertObject(id, object);
    placeBefore(object, NO_OBJECT_ID);
    dispatch(MAP_ADDED, id, false, object);
    return object;
}

void ObjectMap::insertObject(uint32_t id, IObject* object)
{
    TreeInsert r = index.insert(id, 0, object);
    // An id already present keeps its node, and the new object takes the place of the old one in
    // it.
    if (!r.inserted)
        reinterpret_cast<U32RefMap<IObject>::Node*>(r.node)->object = object;
}

uint32_t ObjectMap::lastDisplayId()
{
    const U32RefMap<IObject>::Node* last = index.last();
    return last ? last->key : NO_OBJECT_ID;
}

void ObjectMap::eraseObject(IObject* object)
{
    // The pointer is compared as well as the id, since insertObject may have put a different
    // object under this id, and that one must stay.
    auto* node = index.find(object->getID());
    if (node && node->object.get() == object)
        index.erase(object->getID());
}

// Takes the object out of the map: its id becomes "none", and the listeners
// hear of it unless told otherwise.
void ObjectMap::dropObject(IObject* object, bool announce, bool more)
{
    // The index may hold the last reference, and the object is still needed after it has been
    // erased.
    Reference<IObject> keep(object);
    uint32_t id = object->getID();
    eraseObject(object);
    // Sent after the erase but before the id is cleared: listeners no longer find the object in
    // the map, yet can still read which id it had.
    if (announce)
        dispatch(MAP_REMOVED, id, more, object);
    object->setID(NO_OBJECT_ID);
}

void ObjectMap::clear()
{
    forgetAll();
    dispatch(MAP_RESET, NO_OBJECT_ID, false, nullptr);
}

void ObjectMap::packObject(nv::message& msg, IObject* object)
{
    if (IPacker* packer = object->getPacker())
        packer->pack(msg, object);
}

// ---- permissions and subscription ------------------------------------------

void ObjectMap::applyLoginPolicy()
{
    // Grants rights from the login mask and never takes any away. Bit 0x40 opens both read
    // commands.
    uint32_t mask = getLoginPolicy();
    if (mask & 0x40) {
        policies[CommandPolicies::GET_ALL].allowed = true;
        policies[CommandPolicies::GET_ONE].allowed = true;
    }
    // All bits of writeMask must be present. With writeMask 0x6, a mask of 0x46 grants writing,
    // while 0x42 leaves 0x2 and does not. ADD and REMOVE must also be supported by this map.
    if ((mask & writeMask) == writeMask) {
        policies[CommandPolicies::SET].allowed = true;
        if (policies[CommandPolicies::ADD].supported)
            policies[CommandPolicies::ADD].allowed = true;
        if (policies[CommandPolicies::REMOVE].supported)
            policies[CommandPolicies::REMOVE].allowed = true;
    }
}

void ObjectMap::subscribe(bool now)
{
    applyLoginPolicy();
    // Recorded before the step, which tests it. Without listeners and without now, nothing is sent
    // until addRecord takes the step.
    subscribeWanted = true;
    if (now || !listeners.empty())
        subscriptionStep();
}

void ObjectMap::unsubscribe()
{
    unsubscriptionStep();
    subscribeWanted = false;
}

bool ObjectMap::isSubscribed() { return handler && handler->isSubscribed(); }

void ObjectMap::subscriptionStep()
{
    if (!subscribeWanted || subscription || shutDown)
        return;
    // Set even when polling means no subscription is sent, so that the default object and policies
    // are not requested again by the next call.
    subscription = new CallListener(link, &ObjectMap::onNotify);
    if (!policies.loaded) {
        // A map that can add asks for the default object with a limit of 0 rows; new objects are
        // filled from it. Other maps hand over an empty reply and go straight on to the policies.
        if (policies[CommandPolicies::ADD].command != NO_COMMAND && !readOnly) {
            nv::message msg;
            if (routeId != NO_OBJECT_ID)
                msg.setU32Array(nv::FIELD_U32_ARRAY | SYS_TO, vector<uint32_t>(1, routeId));
            msg.setU32(u32Key(STD_FILTER), MAP_DEFAULT_OBJECT_FILTER);
            msg.setU32(u32Key(STD_MAXOBJS), 0);
            request(policies[CommandPolicies::GET_ALL].command, msg,
                    new CallListener(link, &ObjectMap::onDefaultObject), 0);
        } else {
            onDefaultObject(nv::message());
        }
    }
    // Polling without flags replaces notifications altogether, so no subscription is sent.
    if (pollPeriod != 0 && pollFlags == 0)
        return;
    nv::message msg = commonPart(pollFlags);
    addQuery(msg);
    msg.setU32(MAP_CREDIT_FIELD | nv::FIELD_U32, MAP_CREDIT);
    msg.setBool(MAP_NOTIFY_ALL, !(pollFlags != 0 && policies.loaded));
    credit = MAP_CREDIT;
    // Loads at once, unless the policies are still on their way and there are no poll flags; then
    // onPolicyListener decides when they have arrived.
    if (ownHandler()->subscribe(subscription, path, msg) && !(!policies.loaded && pollFlags == 0))
        startGetAll(0);
}

void ObjectMap::unsubscriptionStep()
{
    // Polling without flags sent no subscription, so there is none to withdraw.
    if (!subscription || (pollPeriod != 0 && pollFlags == 0))
        return;
    nv::message msg = commonPart(pollFlags);
    addQuery(msg);
    msg.setU32(MAP_CREDIT_FIELD | nv::FIELD_U32, MAP_CREDIT);
    msg.setBool(MAP_NOTIFY_ALL, true);
    ownHandler()->unsubscribe(subscription, path, msg);
    subscription = nullptr;
}

// The default object (when asked for) is followed in every case by the
// device's policies.
void ObjectMap::onDefaultObject(const nv::message& reply)
{
    if (reply.fieldCount() && !isError(reply, nullptr, nullptr) && reply.hasField(msgKey(MAP_DEFAULT_OBJECT))) {
        defaults = reply.getMessage(msgKey(MAP_DEFAULT_OBJECT), nv::message());
        // Taken out so that createObject does not copy these three states from the default object
        // into each new one.
        defaults.removeBool(STD_INACTIVE);
        defaults.removeBool(STD_DYNAMIC);
        defaults.removeBool(STD_DISABLED);
    }
    nv::message msg;
    if (routeId != NO_OBJECT_ID)
        msg.setU32Array(nv::FIELD_U32_ARRAY | SYS_TO, vector<uint32_t>(1, routeId));
    // Goes through the global handler, so detaching the map's own handler does not cancel it; the
    // link in the listener protects against a reply after shutdown.
    if (path[0] != PATH_END)
        getGlobalHandler()->requestCommand(CMD_GETPOLICIES, path, msg, new CallListener(link, &ObjectMap::onPolicies),
                                           0);
}

// An error reply must not stall the map: it loads as without device
// policies, and the policy listeners hear that the policies are settled.
void ObjectMap::onPolicies(const nv::message& reply)
{
    if (!isError(reply, nullptr, nullptr)) {
        const vector<nv::byte_vector>& objs = reply.messageArray(nv::FIELD_MESSAGE_ARRAY | STD_OBJS);
        for (uint32_t i = 0; i < objs.size(); ++i) {
            nv::message entry;
            if (!entry.unflatten(objs[i]))
                continue;
            // An entry names its policy in STD_ID and carries the permission in boolean field 2; a
            // missing permission counts as refused.
            policies.setPolicy(entry.getU32(u32Key(STD_ID), 0), entry.getBool(2, false));
        }
    }
    // Set before the announcement, so that a listener asking whether the policies are loaded gets
    // yes.
    policies.loaded = true;
    policies.announce();
}

void ObjectMap::onPolicyListener()
{
    // Where the credit policy is allowed, no load is started here; a polled map gets its rows from
    // pollStart instead.
    if (isSubscribed() && pollPeriod == 0 && !policies[CommandPolicies::CREDIT].allowed)
        startGetAll(0);
}

// ---- loading ----------------------------------------------------------------------

void ObjectMap::reload()
{
    // Lifts the row limit, since a maximum of 0 is left out of the request.
    if (seldom)
        seldom->maxObjects = 0;
    // onNotify ignores notifications while an error text is set, so clearing it lets them through
    // again.
    errorText = string();
    unknownIdRestarts = 0;
    startGetAll(0);
}

void ObjectMap::startGetAll(uint32_t flags)
{
    if (shutDown)
        return;
    failureReload = false;
    if (flags == 0)
        flags = defaultFlags;
    // Marks every held object as unseen. The reply pages strike out the ids they contain, and what
    // is left at the end no longer exists on the device.
    for (auto i = index.begin(); i != index.end(); ++i)
        insertSorted(unseen, i->key);
    // A load already running is cancelled and its flags are kept: 0x1 running and 0x4 requested
    // gives one load with 0x5, so neither requester loses fields.
    if (loadListener) {
        if (handler)
            handler->cancel(loadListener);
        flags |= loadFlags;
    } else {
        unknownIdRestarts = 0;
    }
    loadFlags = flags;
    nv::message msg = commonPart(loadFlags);
    addQuery(msg);
    if (seldom && seldom->maxObjects)
        msg.setU32(u32Key(STD_MAXOBJS), seldom->maxObjects);
    // This reference also serves as the sign that a load is running; polling, cancelling and the
    // end of a load all test it.
    loadListener = new CallListener(link, &ObjectMap::onGetAllReply);
    request(policies[CommandPolicies::GET_ALL].command, msg, loadListener, 0);
}

// Edits sent together fail together: their replies come before the reply
// to the reload the first failure starts, so that reload serves them all.
void ObjectMap::reloadAfterFailure()
{
    if (failureReload && loadListener)
        return;
    startGetAll(0);
    // Set after the call, because startGetAll clears it.
    failureReload = true;
}

void ObjectMap::onGetAllReply(const nv::message& reply)
{
    Reference<ObjectMap> self(this);
    uint32_t code = 0;
    string text;
    if (isError(reply, &code, &text)) {
        // Cleared first, so that a restart below is not taken for a second load on top of a
        // running one.
        loadListener = nullptr;
        // The device forgot the paging state: start again, a few times.
        if (code == ERROR_UNKNOWNID && unknownIdRestarts < MAP_UNKNOWNID_RESTARTS) {
            ++unknownIdRestarts;
            // startGetAll resets the counter when no load is running, so the count is saved and
            // put back. Otherwise a device that keeps giving this error would be asked without
            // end.
            uint32_t restarts = unknownIdRestarts;
            startGetAll(loadFlags);
            unknownIdRestarts = restarts;
            if (replyObserver)
                deliverMessage(replyObserver, reply);
            return;
        }
        // Objects not confirmed before the failure are dropped silently; the reset sent by
        // errorNotification covers them all.
        for (uint32_t i = 0; i < unseen.size(); ++i)
            if (IObject* object = findObject(unseen[i]))
                dropObject(object, false, false);
        unseen.clear();
        loadPreviousId = NO_OBJECT_ID;
        if (code == ERROR_TOOMUCH) {
            errorText = seldom ? seldom->tooManyText : string();
        } else {
            errorText = "ERROR: ";
            errorText += getErrorDescription(code, text);
        }
        errorNotification(code);
        if (replyObserver)
            deliverMessage(replyObserver, reply);
        loadEnded();
        return;
    }
    errorText = string();
    objectCount = reply.getU32(u32Key(STD_OBJ_COUNT), NO_OBJECT_ID);
    replyText = reply.getString(stringKey(MAP_REPLY_TEXT), string());
    // Text in a successful reply reaches the error listeners with code 0.
    if (!replyText.empty())
        errorNotification(0);

    const vector<nv::byte_vector>& objs = reply.messageArray(nv::FIELD_MESSAGE_ARRAY | STD_OBJS);
    uint32_t n = objs.size();
    // A large page ends in one reset; when each of its objects arrived new
    // and became the last in display order, the reset names them, so that
    // tables append their rows instead of re-reading every page so far.
    bool bulk = n >= MAP_BULK;
    bool onlyAppended = bulk;
    vector<uint32_t> appended;
    for (uint32_t i = 0; i < n; ++i) {
        bool last = i + 1 == n;
        nv::message m;
        bool readable = m.unflatten(objs[i]) && m.hasU32(u32Key(STD_ID));
        IObject* object = nullptr;
        // Holds a newly made object until insertObject puts it into the index.
        Reference<IObject> made;
        bool isNew = false;
        uint32_t id = readable ? m.getU32(u32Key(STD_ID), 0) : NO_OBJECT_ID;
        if (readable && id != NO_OBJECT_ID) {
            object = findObject(id);
            if (!object) {
                made = createObject(m, id);
                object = made;
                isNew = true;
            }
        }
        if (!object) {
            // The earlier objects of a small page were announced with more to follow. If the last
            // one is unreadable or cannot be created, a reset closes the series in its place.
            if (last && n < MAP_BULK)
                dispatch(MAP_RESET, NO_OBJECT_ID, false, nullptr);
            continue;
        }
        if (IPacker* packer = object->getPacker())
            packer->unpack(m, object);
        if (isNew)
            insertObject(id, object);
        // Each object goes behind the one before it in the device's order. loadPreviousId outlives
        // the page, so the next page continues where this one stopped.
        placeAfter(object, loadPreviousId);
        loadPreviousId = id;
        if (!bulk)
            dispatch(isNew ? MAP_ADDED : MAP_CHANGED, id, !last, object);
        else if (onlyAppended && isNew && lastDisplayId() == id)
            appended.add(id);
        else
            onlyAppended = false;
        eraseValue(unseen, id);
    }
    // A large page in which nothing could be read leaves appended empty and gets the plain reset.
    if (bulk && onlyAppended && !appended.empty()) {
        Reference<IEvent> event(new MapAppendedEvent(this, appended));
        deliver(event, nullptr);
    } else if (bulk) {
        dispatch(MAP_RESET, NO_OBJECT_ID, false, nullptr);
    }

    // A page id or a cookie means more pages follow; a reply with neither is the last.
    uint32_t pageId = reply.getU32(u32Key(STD_GETALLID), NO_OBJECT_ID);
    bool cookie = reply.hasField(msgKey(STD_GETALL_COOKIE));
    if (pageId == NO_OBJECT_ID && !cookie) {
        loadListener = nullptr;
        // The list is copied and cleared before anything is dropped, because a listener told of a
        // removal may start a new load, which fills unseen again. For the same reason each id is
        // looked up afresh.
        vector<uint32_t> gone = unseen;
        unseen.clear();
        for (uint32_t i = 0; i < gone.size(); ++i) {
            IObject* object = findObject(gone[i]);
            if (object && object->hasID())
                dropObject(object, true, i + 1 < gone.size());
        }
        loadPreviousId = NO_OBJECT_ID;
        // A load that covered all poll flags counts as a poll and postpones the next one:
        // loadFlags 0x5 covers pollFlags 0x4 but not 0x2.
        if (pollTimer && (loadFlags & pollFlags) == pollFlags)
            restartPollTimer();
    } else {
        // The next page is asked for with the same filter and the same listener, so loadListener
        // stays set throughout the load.
        nv::message msg = commonPart(loadFlags);
        addQuery(msg);
        if (pageId != NO_OBJECT_ID)
            msg.setU32(u32Key(STD_GETALLID), pageId);
        if (cookie)
            msg.setMessage(msgKey(STD_GETALL_COOKIE), reply.getMessage(msgKey(STD_GETALL_COOKIE), nv::message()));
        Reference<EventListener> same(loadListener);
        request(policies[CommandPolicies::GET_ALL].command, msg, same, 0);
    }
    if (replyObserver)
        deliverMessage(replyObserver, reply);
    // Tested last: if a listener has started another load meanwhile, the end is reported when that
    // one finishes.
    if (!loadListener)
        loadEnded();
}

// ---- notifications -------------------------------------------------------------

void ObjectMap::onNotify(const nv::message& msg)
{
    Reference<ObjectMap> self(this);
    objectCount = msg.getU32(u32Key(STD_OBJ_COUNT), NO_OBJECT_ID);
    if (!errorText.empty())
        return;
    uint32_t objsKey = nv::FIELD_MESSAGE_ARRAY | STD_OBJS;
    // A notification without an object list says that something changed but not what, so
    // everything is read again.
    if (!msg.hasArray(objsKey)) {
        startGetAll(0);
        return;
    }
    vector<nv::byte_vector> objs = msg.messageArray(objsKey);
    uint32_t n = objs.size();
    // A large batch is applied without single events and ends in one reset, unless adds are still
    // waiting for their replies.
    bool quiet = n >= MAP_BULK && pendingAddCount() == 0;
    for (uint32_t i = 0; i < n; ++i) {
        nv::message m;
        if (!m.unflatten(objs[i]))
            continue;
        uint32_t dead = m.getU32(u32Key(STD_DEAD), 0);
        // A query's results keep their own ids: the run's id rides on the
        // notification.
        const nv::message& tagged = parentField == STD_ID ? msg : m;
        // The fallback ~parentValue can never equal parentValue, so an object lacking the parent
        // field is skipped like one of another parent. Dead objects bypass the test.
        if (dead == 0 && parentField != NO_OBJECT_ID && tagged.getU32(u32Key(parentField), ~parentValue) != parentValue)
            continue;
        // An object that could not be applied while adds are in flight is kept with its id for
        // later.
        if (!notifiedObject(m, quiet) && pendingAddCount() != 0 && m.hasU32(u32Key(STD_ID)))
            seldom->deferredNotifications.add(Deferred{m.getU32(u32Key(STD_ID), 0), m});
    }
    if (quiet)
        dispatch(MAP_RESET, NO_OBJECT_ID, false, nullptr);
    credit -= n;
    // A batch may use more than the remaining credit: 10 minus 12 wraps around, but read as signed
    // it is -2 and not a huge balance. The refill is then MAP_CREDIT + 2, which restores the full
    // amount.
    if (static_cast<int32_t>(credit) < static_cast<int32_t>(MAP_CREDIT_LOW)) {
        nv::message refill;
        refill.setU32(MAP_CREDIT_FIELD | nv::FIELD_U32, MAP_CREDIT - credit);
        if (path[0] != PATH_END && !shutDown)
            ownHandler()->sendCommand(CMD_CREDIT, path, refill);
        credit = MAP_CREDIT;
    }
}

bool ObjectMap::notifiedObject(const nv::message& m, bool quiet)
{
    if (m.getU32(u32Key(STD_DEAD), 0) != 0) {
        if (!m.hasU32(u32Key(STD_ID)))
            return false;
        // A dead object the map does not hold counts as handled, since there is nothing to remove.
        if (IObject* object = findObject(m.getU32(u32Key(STD_ID), 0)))
            dropObject(object, !quiet, false);
        return true;
    }
    return applyObject(m, quiet);
}

bool ObjectMap::applyObject(const nv::message& m, bool quiet)
{
    // Without a usable id there is nothing to store or retry, so this counts as handled; false is
    // returned solely when no object could be created.
    if (!m.hasU32(u32Key(STD_ID)))
        return true;
    uint32_t id = m.getU32(u32Key(STD_ID), 0);
    if (id == NO_OBJECT_ID)
        return true;
    Reference<IObject> object(findObject(id));
    bool isNew = !object;
    if (isNew) {
        object = createObject(m, id);
        if (!object)
            return false;
    }
    if (IPacker* packer = object->getPacker())
        packer->unpack(m, object);
    // The filters judge the unpacked values, so this must follow the unpacking. A new object that
    // fails never enters the map, and a held one that fails after a change leaves it as if
    // removed.
    bool passes = passesFilters(object);
    if (isNew) {
        if (!passes)
            return true;
        insertObject(id, object);
        if (!quiet)
            dispatch(MAP_ADDED, id, false, object);
    } else if (!passes) {
        dropObject(object, !quiet, false);
    } else if (!quiet) {
        dispatch(MAP_CHANGED, id, false, object);
    }
    return true;
}

// ---- polling --------------------------------------------------------------------

void ObjectMap::setPolling(uint32_t periodMs, uint32_t flags)
{
    pollStop();
    // Flags accumulate: 0x1 followed by 0x4 leaves 0x5 in defaultFlags, and later calls do not
    // take earlier flags out again.
    defaultFlags |= flags;
    pollPeriod = periodMs;
    pollFlags = flags;
    if (pollUsers != 0)
        pollStart();
}

void ObjectMap::pollStart()
{
    if (pollPeriod == 0 || shutDown)
        return;
    pollTimer = new TickListener(link, &ObjectMap::onPollTick);
    // A running load makes a second one needless, so just the timer is armed. Otherwise a load
    // starts now, and its last page arms the timer.
    if (loadListener)
        restartPollTimer();
    else
        startGetAll(defaultFlags | pollFlags);
}

void ObjectMap::restartPollTimer()
{
    // Removed before being added, so that the timer is never armed twice.
    getRoutingHost()->removeTimer(pollTimer, nullptr);
    getRoutingHost()->addTimer(pollPeriod, pollTimer, nullptr, false);
}

void ObjectMap::onPollTick()
{
    // A load slower than the poll period is not interrupted; the tick is put off by one more
    // period.
    if (loadListener)
        getRoutingHost()->addTimer(pollPeriod, pollTimer, nullptr, false);
    else
        startGetAll(defaultFlags | pollFlags);
}

void ObjectMap::pollStop()
{
    if (!pollTimer)
        return;
    getRoutingHost()->removeTimer(pollTimer, nullptr);
    // Cleared so that a load ending later does not arm the timer again.
    pollTimer = nullptr;
}

// ---- parent, limits, commands ------------------------------------------------------

void ObjectMap::setParent(uint32_t fieldId, uint32_t value)
{
    if (fieldId != NO_OBJECT_ID) {
        // Keeps the low 27 bits, dropping the type tag that u32Key adds back: 0x08000005 becomes
        // 0x5. Without a field id the value is a route instead.
        parentField = fieldId & 0x07FFFFFFu;
        requestFields = nv::message();
    } else {
        routeId = value;
    }
    parentValue = value;
}

void ObjectMap::setRequestFields(const nv::message& fields)
{
    requestFields = fields;
    parentField = NO_OBJECT_ID;
    // With a route set, parentValue may be the route's value, so it is kept.
    if (routeId == NO_OBJECT_ID)
        parentValue = NO_OBJECT_ID;
}

void ObjectMap::cancelLoad()
{
    if (!loadListener)
        return;
    if (handler)
        handler->cancel(loadListener);
    loadListener = nullptr;
    failureReload = false;
    // With the list forgotten, objects the cancelled load had not reached stay in the map rather
    // than being taken for deleted.
    unseen.clear();
    loadPreviousId = NO_OBJECT_ID;
}

void ObjectMap::firstIds(uint32_t k, vector<uint32_t>& ids)
{
    for (auto i = index.begin(); i != index.end() && ids.size() < k; ++i)
        ids.add(i->key);
}

void ObjectMap::eraseFirst(uint32_t k)
{
    if (k == 0)
        return;
    // The ids are collected first because dropping objects changes the index being walked. The
    // drops are silent, and one reset reports them together.
    vector<uint32_t> ids;
    firstIds(k, ids);
    for (uint32_t i = 0; i < ids.size(); ++i)
        if (IObject* object = findObject(ids[i]))
            dropObject(object, false, false);
    dispatch(MAP_RESET, NO_OBJECT_ID, false, nullptr);
}

void ObjectMap::setMaxObjects(uint32_t max, const string& text)
{
    Seldom& s = seldomState();
    // Takes effect with the next load that startGetAll begins. The text is what listeners find as
    // the error when the device answers that there are too many objects.
    s.maxObjects = max;
    s.tooManyText = text;
}

void ObjectMap::setCommand(CommandPolicies::Entry entry, uint32_t command, bool supported)
{
    // A map without an order has no use for a move command, so the entry is left untouched.
    if (entry == CommandPolicies::MOVE && !isOrdered())
        return;
    policies.setCommand(entry, command, supported);
}

// ---- shutdown ----------------------------------------------------------------------

void ObjectMap::shutdown()
{
    if (shutDown)
        return;
    pollStop();
    if (seldom && seldom->watchTimer) {
        getRoutingHost()->removeTimer(seldom->watchTimer, nullptr);
        seldom->watchTimer = nullptr;
    }
    // Sent while the handler is still attached, since detaching comes further down.
    unsubscribe();
    if (seldom) {
        // Each pending add holds counts on its object and its queued listeners, and no reply will
        // come through the link to release them.
        vector<AddInFlight>& adds = seldom->addsInFlight;
        for (uint32_t i = 0; i < adds.size(); ++i) {
            for (uint32_t j = 0; j < adds[i].queued.size(); ++j)
                adds[i].queued[j]->release();
            adds[i].object->release();
        }
        adds.clear();
        seldom->watched.clear();
    }
    // Objects kept elsewhere must not point to a map that is going away.
    for (auto i = index.begin(); i != index.end(); ++i)
        if (i->object->getOwner() == this)
            i->object->setOwner(nullptr);
    forgetAll();
    shutDown = true;
    // From here on, replies, ticks and notifications still under way find no map and are dropped.
    link->map = nullptr;
    if (handler)
        handler->detach();
    if (!providerName.empty()) {
        unregisterProvider(providerName, this);
        unregisterObjectMap(this, path);
    }
}

ObjectMap* createObjectMap(ObjectCreator creator, const uint32_t* path, bool addRemove, uint32_t writeMask)
{
    // NO_OBJECT_ID takes the place of a type field here; the overload below passes the number of a
    // real one.
    return new ObjectMap(createFunctionFactory(creator, NO_OBJECT_ID), path, addRemove, writeMask);
}

ObjectMap* createObjectMap(ObjectCreator creator, nv::u32_id typeField, const uint32_t* path, bool addRemove,
                           uint32_t writeMask)
{
    return new ObjectMap(createFunctionFactory(creator, typeField.number), path, addRemove, writeMask);
}

ObjectMap* createObjectMap(IObjectFactory* factory, const uint32_t* path, bool addRemove, uint32_t writeMask)
{
    return new ObjectMap(factory, path, addRemove, writeMask);
}
