/*
 * Keeps one object in step with the state behind a device path. subscribe() asks for
 * notifications, or relies on polling when a period is set, and then reads the object once;
 * replies and notifications are unpacked into it and changed() tells the listeners. commit() goes
 * the other way, and a refused set reads the object again. Get and set both pass startRequest(),
 * which refuses when the holder is shut down or lacks a path or parent value. The poll timer runs
 * while there are listeners, and callbacks arrive through a link that shutdown() cuts.
 */
#include "api/container/object_holder.h"

#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/message_event.h"
#include "api/connection/routing_host.h"
#include "api/container/map_event.h"
#include "api/container/provider_name.h"
#include "api/container/session_services.h"
#include "api/packer/ipacker.h"

namespace {

// Serves several kinds of reply by carrying the member function to call, so a new kind needs a
// handler method but no new class.
class HolderCall : public EventListener {
public:
    typedef void (ObjectHolder::*Call)(const nv::message&);
    HolderCall(HolderLink* l, Call c) : link(l), call(c) {}
    void onEvent(IEvent* event) override
    {
        if (ObjectHolder* h = link->holder)
            (h->*call)(messageOf(event));
    }
    Reference<HolderLink> link;
    Call call;
};

class HolderTick : public EventListener {
public:
    explicit HolderTick(HolderLink* l) : link(l) {}
    void onEvent(IEvent*) override
    {
        if (ObjectHolder* h = link->holder)
            h->onPollTick();
    }
    Reference<HolderLink> link;
};

// Separate from HolderCall because a set reply must also bring along the listener that waits for
// its result.
class HolderSet : public EventListener {
public:
    HolderSet(HolderLink* l, EventListener* r) : link(l), result(r) {}
    void onEvent(IEvent* event) override
    {
        if (ObjectHolder* h = link->holder)
            h->onSetReply(result, messageOf(event));
    }
    Reference<HolderLink> link;
    Reference<EventListener> result;
};

} // namespace

ObjectHolder::ObjectHolder(IObject* o, const uint32_t* p, bool unregistered)
    : object(o), refreshing(false), policies(false), parentField(NO_OBJECT_ID), parentValue(NO_OBJECT_ID),
      pollPeriod(0), pollFlags(0), permissionsRead(false), registered(!unregistered), shutDown(false)
{
    // Everything is switched off first, as a single object has no use for the other commands; get
    // and set are then turned on with their defaults.
    for (uint32_t e = 0; e < CommandPolicies::ENTRIES; ++e)
        policies.setCommand(static_cast<CommandPolicies::Entry>(e), NO_COMMAND, false);
    policies.setCommand(CommandPolicies::GET_ONE, CMD_GET, true);
    policies.setCommand(CommandPolicies::SET, CMD_SET, true);
    copyPath(path, p);
    object->setOwner(this);
    object->setID(NO_OBJECT_ID);
    // Made before the registrations below, so the holder is complete by the time others can find
    // it.
    link = new HolderLink(this);
    providerName = containerProviderName(path, PROVIDER_HOLDER);
    registerProvider(providerName, this);
    if (registered)
        registerObjectHolder(this, path);
}

// Gives back the counts taken by addListener() for listeners that never removed themselves.
ObjectHolder::~ObjectHolder()
{
    shutdown();
    for (uint32_t i = 0; i < listeners.size(); ++i)
        listeners[i]->release();
}

// Takes the first permissions from the login, once. A mask of 0x40 allows reading alone and 0xC0
// allows reading and setting. Bits are only ever granted here; onPolicies() may change them later.
void ObjectHolder::applyLoginPolicy()
{
    if (permissionsRead)
        return;
    uint32_t mask = getLoginPolicy();
    if (mask & 0x40)
        policies[CommandPolicies::GET_ONE].allowed = true;
    if (mask & 0x80)
        policies[CommandPolicies::SET].allowed = true;
    permissionsRead = true;
}

// Made at the first message the holder sends, as a map's is.
IHandler* ObjectHolder::ownHandler()
{
    if (!handler)
        handler = createHandler(nullptr, IHandler::NO_HANDLER);
    return handler;
}

IObject* ObjectHolder::getObject()
{
    applyLoginPolicy();
    return object;
}

void ObjectHolder::changed()
{
    // The listeners as they are now, each held while the events go out: one
    // may remove itself or another. An open form adds one or two, and a
    // status tick tells every form's holder, so a few stay on the stack.
    const uint32_t FEW = 4;
    EventListener* few[FEW];
    vector<EventListener*> many;
    const uint32_t count = listeners.size();
    EventListener** now = few;
    if (count > FEW) {
        many = listeners;
        // Points into the local copy, which lives until the loops below are done.
        now = many.data();
    } else {
        for (uint32_t i = 0; i < count; ++i)
            few[i] = listeners[i];
    }
    // All are counted before the first is told, since that one could remove and free a later one.
    for (uint32_t i = 0; i < count; ++i)
        now[i]->addRef();
    for (uint32_t i = 0; i < count; ++i) {
        Reference<MapEvent> event(new MapEvent(nullptr, MAP_CHANGED, NO_OBJECT_ID, false));
        event->setOwner(this);
        now[i]->onEvent(event);
        now[i]->release();
    }
}

void ObjectHolder::notifyChanged(IObject* o)
{
    if (o == object.get())
        changed();
}

void ObjectHolder::addListener(IObject* o, EventListener* listener)
{
    // Refusing listeners after the shutdown also keeps the poll timer from being started again.
    if (o != object.get() || shutDown)
        return;
    listener->addRef();
    listeners.add(listener);
    // Polling begins with the first listener and, in removeListener(), ends with the last.
    if (listeners.size() == 1)
        startPollTimer();
}

void ObjectHolder::removeListener(IObject* o, EventListener* listener)
{
    if (o != object.get())
        return;
    for (uint32_t i = 0; i < listeners.size(); ++i) {
        if (listeners[i] == listener) {
            listeners[i]->release();
            listeners.erase(listeners.begin() + i);
            break;
        }
    }
    if (listeners.empty())
        stopPollTimer();
}

void ObjectHolder::commitChanges(IObject* o, EventListener* result)
{
    if (o == object.get())
        commit(result);
}

void ObjectHolder::refreshObject(IObject* o, uint32_t flags)
{
    if (o == object.get())
        refresh(flags);
}

void ObjectHolder::setParent(uint32_t fieldId, uint32_t value)
{
    // Strips the top five bits, so 0x08000005 becomes 5, and startRequest() puts the u32 type back
    // in. NO_OBJECT_ID is kept whole because it is compared later to tell that there is no parent.
    parentField = fieldId == NO_OBJECT_ID ? NO_OBJECT_ID : fieldId & 0x07FFFFFFu;
    parentValue = value;
}

void ObjectHolder::setGetCommand(uint32_t command, bool supported)
{
    policies.setCommand(CommandPolicies::GET_ONE, command, supported);
}

void ObjectHolder::setSetCommand(uint32_t command, bool supported)
{
    policies.setCommand(CommandPolicies::SET, command, supported);
}

bool ObjectHolder::startRequest(nv::message& msg)
{
    if (shutDown || path[0] == PATH_END)
        return false;
    if (parentField != NO_OBJECT_ID) {
        // A parent field is set but its value is not known yet, so the request would not say which
        // object is meant.
        if (parentValue == NO_OBJECT_ID)
            return false;
        msg.setU32(nv::FIELD_U32 | parentField, parentValue);
    }
    return true;
}

bool ObjectHolder::subscribe()
{
    applyLoginPolicy();
    if (subscription || shutDown)
        return false;
    subscription = new HolderCall(link, &ObjectHolder::onNotify);
    // With polling no notifications are asked for, and the subscription object merely marks the
    // holder as subscribed.
    if (pollPeriod == 0) {
        nv::message msg;
        if (path[0] == PATH_END || !ownHandler()->subscribe(subscription, path, msg))
            return false;
    }
    nv::message policiesRequest;
    if (path[0] != PATH_END)
        getGlobalHandler()->requestCommand(CMD_GETPOLICIES, path, policiesRequest,
                                           new HolderCall(link, &ObjectHolder::onPolicies), 0);
    // Notifications tell of later changes, so the present state has to be read once.
    refresh(0);
    return true;
}

bool ObjectHolder::unsubscribe()
{
    if (!subscription)
        return false;
    bool answer = true;
    // A polling holder never sent a subscription, so there is nothing to take back and the answer
    // stays true.
    if (pollPeriod == 0) {
        nv::message msg;
        answer = ownHandler()->unsubscribe(subscription, path, msg);
    }
    subscription = nullptr;
    return answer;
}

void ObjectHolder::onPolicies(const nv::message& reply)
{
    if (!isError(reply, nullptr, nullptr)) {
        const vector<nv::byte_vector>& objs = reply.messageArray(nv::FIELD_MESSAGE_ARRAY | STD_OBJS);
        for (uint32_t i = 0; i < objs.size(); ++i) {
            nv::message entry;
            if (entry.unflatten(objs[i]))
                policies.setPolicy(entry.getU32(nv::FIELD_U32 | STD_ID, 0), entry.getBool(2, false));
        }
    }
    // Also done after an error, so that whoever waits for the policies is not left waiting.
    policies.loaded = true;
    policies.announce();
}

// A request that may not be sent leaves the holder as it was: not marked
// refreshing, so polls go on.
void ObjectHolder::refresh(uint32_t flags)
{
    uint32_t command = policies[CommandPolicies::GET_ONE].command;
    if (command == NO_COMMAND)
        return;
    nv::message msg;
    if (!startRequest(msg))
        return;
    if (flags)
        msg.setU32(nv::FIELD_U32 | STD_FILTER, flags);
    refreshing = true;
    ownHandler()->requestCommand(command, path, msg, new HolderCall(link, &ObjectHolder::onGetReply), 0);
}

void ObjectHolder::onGetReply(const nv::message& reply)
{
    // Cleared before the error check; otherwise one failed read would make onPollTick() skip its
    // refresh for good.
    refreshing = false;
    if (isError(reply, nullptr, nullptr))
        return;
    if (IPacker* packer = object->getPacker())
        packer->unpack(reply, object);
    changed();
}

// Without set support or without its parent value nothing can be sent: the
// result listener hears that the commit failed.
void ObjectHolder::commit(EventListener* result)
{
    // Keeps the listener alive through the early answers as well as the request.
    Reference<EventListener> hold(result);
    if (!policies[CommandPolicies::SET].supported) {
        answerResult(result, object, true);
        return;
    }
    nv::message msg;
    if (!startRequest(msg)) {
        answerResult(result, object, true);
        return;
    }
    if (IPacker* packer = object->getPacker())
        packer->pack(msg, object);
    ownHandler()->requestCommand(policies[CommandPolicies::SET].command, path, msg, new HolderSet(link, result), 0);
}

void ObjectHolder::onSetReply(EventListener* result, const nv::message& reply)
{
    // The result listener may drop the last reference to the holder, and changed() still has to
    // run after it.
    Reference<ObjectHolder> self(this);
    if (isError(reply, nullptr, nullptr)) {
        // The object still holds the values the device refused, so they are replaced by what it
        // really has.
        refresh(0);
        string text("Couldn't change ");
        text += object->getName();
        showError(text, reply);
        answerResult(result, object, true);
        return;
    }
    answerResult(result, object, false);
    changed();
}

void ObjectHolder::onNotify(const nv::message& msg)
{
    const vector<nv::byte_vector>& objs = msg.messageArray(nv::FIELD_MESSAGE_ARRAY | STD_OBJS);
    for (uint32_t i = 0; i < objs.size(); ++i) {
        nv::message m;
        if (!m.unflatten(objs[i]))
            continue;
        // The held object has no id, so entries that carry one belong to other objects and are
        // passed over.
        if (m.getU32(nv::FIELD_U32 | STD_ID, NO_OBJECT_ID) != NO_OBJECT_ID)
            continue;
        if (IPacker* packer = object->getPacker())
            packer->unpack(m, object);
        changed();
        return;
    }
    // No entry was meant for this object, or the message held none: read it again rather than miss
    // a change.
    refresh(0);
}

void ObjectHolder::setPolling(uint32_t periodMs, uint32_t flags)
{
    // Removes a timer running with the old period. A period of 0 leaves it off, as
    // startPollTimer() then returns at once.
    stopPollTimer();
    pollPeriod = periodMs;
    pollFlags = flags;
    if (!listeners.empty())
        startPollTimer();
}

void ObjectHolder::startPollTimer()
{
    if (pollPeriod == 0 || shutDown)
        return;
    if (!pollTimer)
        pollTimer = new HolderTick(link);
    getRoutingHost()->addTimer(pollPeriod, pollTimer, nullptr, false);
}

void ObjectHolder::stopPollTimer()
{
    if (!pollTimer)
        return;
    getRoutingHost()->removeTimer(pollTimer, nullptr);
    pollTimer = nullptr;
}

void ObjectHolder::onPollTick()
{
    if (pollPeriod == 0)
        return;
    // While a read is unanswered this tick sends nothing, so requests do not pile up on a slow
    // device. Flags of 8 go out as 13 and flags of 2 as 7; 0 stays 0, and refresh() then leaves
    // the filter field out.
    if (!refreshing)
        refresh(pollFlags ? pollFlags | 5 : 0);
    // Armed again on every tick, even when the refresh was skipped, or polling would end here.
    getRoutingHost()->addTimer(pollPeriod, pollTimer, nullptr, false);
}

void ObjectHolder::lookup(const string&, unsigned int, IObjectConsumer* consumer)
{
    Reference<IObjectConsumer> hold(consumer);
    // Safe to repeat, as a second call returns at once. The object is handed over without waiting
    // for the first reply, so it may not be filled yet; its listeners hear when it is.
    subscribe();
    consumer->objectFound(object);
}

// Runs once, although the destructor calls it again. The subscription is ended while the handler
// is still attached, and the link is cut so that late replies find no holder.
void ObjectHolder::shutdown()
{
    if (shutDown)
        return;
    stopPollTimer();
    unsubscribe();
    shutDown = true;
    link->holder = nullptr;
    // Another owner may have taken the object meanwhile and must keep it.
    if (object->getOwner() == this)
        object->setOwner(nullptr);
    if (handler)
        handler->detach();
    unregisterProvider(providerName, this);
    if (registered)
        unregisterObjectHolder(this, path);
}

ObjectHolder* createObjectHolder(IObject* object, const uint32_t* path, bool unregistered)
{
    return new ObjectHolder(object, path, unregistered);
}
