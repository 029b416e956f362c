// The edits, single-object reads, watched objects, lookups and unique names
// of the object map.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "api/connection/ihandler.h"
#include "api/connection/message_event.h"
#include "api/connection/routing_host.h"
#include "api/container/object_map.h"
#include "api/container/session_services.h"
#include "api/packer/ipacker.h"

namespace {

// The typed key of a u32 field: the type bits joined to the field id.
uint32_t u32Key(uint32_t id) { return nv::FIELD_U32 | id; }

// Add, set and remove replies share this signature, so one listener class serves all three by
// holding the handler to call.
typedef void (ObjectMap::*EditReply)(IObject*, EventListener*, const nv::message&);

// The reply of one edit, with the object and result listener it was made for.
class EditListener : public EventListener {
public:
    // The listener counts the link, the object and the result, so all three last until the reply
    // has been handled, even if the caller lets go of them sooner. It counts the link and not the
    // map, so a request in flight does not keep the map alive.
    EditListener(MapLink* l, EditReply c, IObject* o, EventListener* r) : link(l), call(c), object(o), result(r) {}
    void onEvent(IEvent* event) override
    {
        if (ObjectMap* map = link->map)
            (map->*call)(object, result, messageOf(event));
    }
    Reference<MapLink> link;
    EditReply call;
    Reference<IObject> object;
    Reference<EventListener> result;
};

class RefreshListener : public EventListener {
public:
    RefreshListener(MapLink* l, IObject* o) : link(l), object(o) {}
    void onEvent(IEvent* event) override
    {
        if (ObjectMap* map = link->map)
            map->onRefreshReply(object, messageOf(event));
    }
    Reference<MapLink> link;
    Reference<IObject> object;
};

class LookupListener : public EventListener {
public:
    LookupListener(MapLink* l, uint32_t i, IObjectConsumer* c) : link(l), id(i), consumer(c) {}
    void onEvent(IEvent* event) override
    {
        // Unlike an edit's reply, a lookup's reply still answers when the map has shut down: the
        // consumer gets null and is not left waiting.
        if (ObjectMap* map = link->map)
            map->onLookupReply(id, consumer, messageOf(event));
        else if (consumer)
            consumer->objectFound(nullptr);
    }
    Reference<MapLink> link;
    uint32_t id;
    Reference<IObjectConsumer> consumer;
};

class WatchListener : public EventListener {
public:
    explicit WatchListener(MapLink* l) : link(l) {}
    void onEvent(IEvent*) override
    {
        if (ObjectMap* map = link->map)
            map->onWatchTick();
    }
    Reference<MapLink> link;
};

} // namespace

// The pointer leads into the vector, so it holds only until an add is queued or dropped. The test
// of seldom in the loop lets a map without such state answer null without creating it.
ObjectMap::AddInFlight* ObjectMap::findAdd(IObject* object)
{
    for (uint32_t i = 0; seldom && i < seldom->addsInFlight.size(); ++i)
        if (seldom->addsInFlight[i].object == object)
            return &seldom->addsInFlight[i];
    return nullptr;
}

// The commits queued behind the object's add, each with a reference for the
// caller; the object leaves the adds in flight.
vector<EventListener*> ObjectMap::takeQueued(IObject* object)
{
    vector<EventListener*> queued;
    if (AddInFlight* add = findAdd(object))
        queued = add->queued;
    // The references must be taken before dropAdd, which releases those of the list; otherwise a
    // listener held only there would be gone before the caller could answer it.
    for (uint32_t i = 0; i < queued.size(); ++i)
        if (queued[i])
            queued[i]->addRef();
    dropAdd(object);
    return queued;
}

void ObjectMap::dropAdd(IObject* object)
{
    if (!seldom)
        return;
    vector<AddInFlight>& adds = seldom->addsInFlight;
    for (uint32_t i = 0; i < adds.size(); ++i) {
        if (adds[i].object != object)
            continue;
        for (uint32_t j = 0; j < adds[i].queued.size(); ++j)
            adds[i].queued[j]->release();
        // Gives back the reference that commitObject took when it sent the add. A caller that goes
        // on using the object needs one of its own, as onAddReply has.
        adds[i].object->release();
        adds.erase(adds.begin() + i);
        return;
    }
}

// A dynamic object (tag 2 set) is the device's own: nothing is sent, and the
// result listener hears that the commit failed.
void ObjectMap::commitChanges(IObject* object, EventListener* result)
{
    IPacker* packer = object->getPacker();
    uint8_t dynamic = 0;
    // An object without a packer, or whose packer yields no value for the tag, counts as not
    // dynamic and is committed normally.
    if (packer && packer->getValue(FIELD_TAG_DYNAMIC, object, &dynamic) && dynamic) {
        answer(result, object, true);
        return;
    }
    commitObject(object, result);
}

void ObjectMap::commitObject(IObject* object, EventListener* result)
{
    Reference<IObject> keep(object);
    Reference<EventListener> hold(result);
    if (shutDown) {
        answer(result, object, true);
        return;
    }
    nv::message msg = commonPart(0);
    packObject(msg, object);
    // The id decides the command: without one the device does not know the object yet, so it is
    // added; with one it is set.
    if (!object->hasID()) {
        uint32_t command = policies[CommandPolicies::ADD].command;
        if (command == NO_COMMAND || path[0] == PATH_END) {
            answer(result, object, true);
            return;
        }
        // A second add for the same object would ask the device for a second object. The commit
        // waits instead, and the message packed above is dropped: onAddReply commits again once
        // the id is known, packing the values the object has then.
        if (AddInFlight* add = findAdd(object)) {
            if (result)
                result->addRef();
            add->queued.add(result);
            return;
        }
        // This reference belongs to the entry in addsInFlight, and dropAdd releases it.
        object->addRef();
        Seldom& s = seldomState();
        s.addsInFlight.add(AddInFlight{object, vector<EventListener*>()});
        ++s.pendingAdds;
        request(command, msg, new EditListener(link, &ObjectMap::onAddReply, object, result), 0);
        return;
    }
    // Without a set command nothing can be sent: the commit failed.
    uint32_t command = policies[CommandPolicies::SET].command;
    if (command == NO_COMMAND || path[0] == PATH_END) {
        answer(result, object, true);
        return;
    }
    msg.setU32(u32Key(STD_ID), object->getID());
    request(command, msg, new EditListener(link, &ObjectMap::onSetReply, object, result), 0);
}

void ObjectMap::onSetReply(IObject* object, EventListener* result, const nv::message& reply)
{
    // Listeners called below may let go of the map; this reference keeps it alive to the end of
    // the method.
    Reference<ObjectMap> self(this);
    if (isError(reply, nullptr, nullptr)) {
        // The object still holds the values the device refused, so the map loads the device's
        // state again.
        reloadAfterFailure();
        string text("Couldn't change ");
        text += object->getName();
        showError(text, reply);
        answer(result, object, true);
        return;
    }
    // The committer hears the result before the other listeners hear of the change.
    answer(result, object, false);
    dispatch(MAP_CHANGED, object->getID(), false, object);
    if (refreshAfterCommit)
        refreshObject(object, 0);
}

void ObjectMap::onAddReply(IObject* object, EventListener* result, const nv::message& reply)
{
    Reference<ObjectMap> self(this);
    Reference<IObject> keep(object);
    uint32_t newId = reply.getU32(u32Key(STD_ID), NO_OBJECT_ID);
    bool failed = isError(reply, nullptr, nullptr);
    // Two cases end here: an error, and a success that names no id. Only the first shows an error
    // and answers as failed, but commits queued behind the add fail in both, since there is no id
    // to send them with.
    if (failed || newId == NO_OBJECT_ID) {
        // Commits queued behind a failed add hear that they failed too.
        vector<EventListener*> queued = takeQueued(object);
        reloadAfterFailure();
        if (failed) {
            string text("Couldn't add ");
            text += object->getName();
            showError(text, reply);
        }
        // A success without STD_ID cannot be indexed: the reload above
        // brings the object in under the id the device gave it.
        answer(result, object, failed);
        for (uint32_t i = 0; i < queued.size(); ++i) {
            answer(queued[i], object, true);
            if (queued[i])
                queued[i]->release();
        }
    } else {
        // A notification can outrun the reply. If the reply says 17 and another object already
        // stands under 17, that one is dropped with an event, so that the id leads to the object
        // the user added.
        if (IObject* early = findObject(newId)) {
            if (early != object)
                dropObject(early, true, false);
        }
        if (!object->hasID()) {
            // NO_OBJECT_ID here means that the total is unknown, and an unknown total must not be
            // counted up.
            if (objectCount != NO_OBJECT_ID)
                ++objectCount;
            object->setID(newId);
            insertObject(newId, object);
            // Does nothing in this class, whose placeBefore just returns false; a map that
            // overrides it can give the object its place.
            placeBefore(object, NO_OBJECT_ID);
        }
        answer(result, object, false);
        dispatch(MAP_ADDED, newId, false, object);
        if (refreshAfterCommit)
            refreshObject(object, 0);
        // Replays the notifications held back for this id, now that the object can be found under
        // it. The message is copied before its entry is erased, and i stays put after an erase
        // because the next entry moves into its place.
        for (uint32_t i = 0; seldom && i < seldom->deferredNotifications.size();) {
            vector<Deferred>& deferred = seldom->deferredNotifications;
            if (deferred[i].id == newId) {
                nv::message m = deferred[i].object;
                deferred.erase(deferred.begin() + i);
                notifiedObject(m, false);
            } else {
                ++i;
            }
        }
        // Must come after setID: with the id in place, commitObject sends these as sets and not as
        // another add. The call is needed even when nothing is queued, because it also takes the
        // object out of the adds in flight.
        vector<EventListener*> queued = takeQueued(object);
        for (uint32_t i = 0; i < queued.size(); ++i) {
            commitObject(object, queued[i]);
            if (queued[i])
                queued[i]->release();
        }
    }
    // With two adds pending, the first reply lowers the count to 1 and keeps notifications for
    // other ids, which the second may need; the second reply lowers it to 0 and the rest are
    // discarded. The test for zero keeps the count from wrapping.
    if (seldom && seldom->pendingAdds > 0 && --seldom->pendingAdds == 0)
        seldom->deferredNotifications.clear();
}

// Without an id or a command nothing is sent, and the result listener hears
// that the removal failed.
void ObjectMap::removeObject(IObject* object, EventListener* result)
{
    Reference<IObject> keep(object);
    uint32_t command = policies[CommandPolicies::REMOVE].command;
    if (!object->hasID() || command == NO_COMMAND || shutDown || path[0] == PATH_END) {
        answer(result, object, true);
        return;
    }
    nv::message msg = commonPart(0);
    msg.setU32(u32Key(STD_ID), object->getID());
    request(command, msg, new EditListener(link, &ObjectMap::onRemoveReply, object, result), 0);
}

// ERROR_UNKNOWNID: the object is gone already; that is not a failure.
void ObjectMap::onRemoveReply(IObject* object, EventListener* result, const nv::message& reply)
{
    Reference<ObjectMap> self(this);
    uint32_t code = 0;
    bool failed = isError(reply, &code, nullptr);
    if (failed && code != ERROR_UNKNOWNID) {
        reloadAfterFailure();
        string text("Couldn't remove ");
        text += object->getName();
        showError(text, reply);
        answer(result, object, true);
        return;
    }
    if (failed) {
        answer(result, object, false);
        return;
    }
    // The object may have lost its id while the request was under way. Then the removal is still
    // answered as done, but the count, the index and the listeners are left alone, so nothing is
    // removed or announced twice.
    bool hadId = object->hasID();
    uint32_t id = object->getID();
    if (hadId) {
        if (objectCount != NO_OBJECT_ID && objectCount != 0)
            --objectCount;
        eraseObject(object);
    }
    answer(result, object, false);
    if (hadId) {
        dispatch(MAP_REMOVED, id, false, object);
        // The id goes last, so listeners of the removed event can still read it from the object.
        // From here on a commit of this object would be an add.
        object->setID(NO_OBJECT_ID);
    }
}

void ObjectMap::refreshObject(IObject* object, uint32_t flags)
{
    // Only an object that this map owns and the device knows can be read again; for others the
    // call does nothing and reports nothing.
    if (object->getOwner() != this || !object->hasID() || shutDown)
        return;
    nv::message msg = commonPart(flags | defaultFlags);
    msg.setU32(u32Key(STD_ID), object->getID());
    request(policies[CommandPolicies::GET_ONE].command, msg, new RefreshListener(link, object), 0);
}

void ObjectMap::onRefreshReply(IObject* object, const nv::message& reply)
{
    Reference<ObjectMap> self(this);
    // Cleared on success and on error alike, or the watch would never ask for this object again.
    // The entry is searched for anew because the object may have been unwatched meanwhile.
    if (Watched* w = findWatched(object))
        w->refreshing = false;
    uint32_t code = 0;
    if (!isError(reply, &code, nullptr)) {
        if (IPacker* packer = object->getPacker())
            packer->unpack(reply, object);
        // The same object is filled in place, so pointers to it stay good. Of the errors, only an
        // unknown id has an effect, dropping the object; after others it keeps its old values.
        dispatch(MAP_CHANGED, object->getID(), false, object);
    } else if (code == ERROR_UNKNOWNID && object->hasID()) {
        dropObject(object, true, false);
    }
}

// ---- watched objects ------------------------------------------------------------

ObjectMap::Watched* ObjectMap::findWatched(IObject* object)
{
    for (uint32_t i = 0; seldom && i < seldom->watched.size(); ++i)
        if (seldom->watched[i].object == object)
            return &seldom->watched[i];
    return nullptr;
}

// Watches are counted, so each call needs its own unwatchObject. The entry takes no reference to
// the object: whoever watches must keep it alive until then.
void ObjectMap::watchObject(IObject* object)
{
    if (Watched* w = findWatched(object)) {
        ++w->count;
        return;
    }
    Seldom& s = seldomState();
    bool first = s.watched.empty();
    s.watched.add(Watched{object, 1, false});
    if (first) {
        // The timer must exist before the tick, which returns at once without one. Calling the
        // tick directly refreshes the first object now; objects watched later wait for the next
        // tick, up to a second.
        s.watchTimer = new WatchListener(link);
        onWatchTick();
    }
}

void ObjectMap::unwatchObject(IObject* object)
{
    if (!seldom)
        return;
    vector<Watched>& watched = seldom->watched;
    for (uint32_t i = 0; i < watched.size(); ++i) {
        if (watched[i].object != object)
            continue;
        if (--watched[i].count == 0)
            watched.erase(watched.begin() + i);
        break;
    }
    if (watched.empty() && seldom->watchTimer) {
        getRoutingHost()->removeTimer(seldom->watchTimer, nullptr);
        seldom->watchTimer = nullptr;
    }
}

// At most one refresh per object in flight, and at most one per second.
void ObjectMap::onWatchTick()
{
    // A tick that arrives after the last object was unwatched ends here and does not start the
    // timer again.
    if (!seldom || !seldom->watchTimer)
        return;
    vector<Watched>& watched = seldom->watched;
    for (uint32_t i = 0; i < watched.size(); ++i) {
        if (watched[i].refreshing)
            continue;
        watched[i].refreshing = true;
        refreshObject(watched[i].object, pollFlags);
    }
    getRoutingHost()->addTimer(MAP_WATCH_MS, seldom->watchTimer, nullptr, false);
}

// ---- lookups --------------------------------------------------------------------

void ObjectMap::lookup(const string&, unsigned int id, IObjectConsumer* consumer)
{
    Reference<IObjectConsumer> hold(consumer);
    applyLoginPolicy();
    // An object already held is handed over at once, so the consumer may be called before lookup
    // returns.
    if (IObject* held = findObject(id)) {
        consumer->objectFound(held);
        return;
    }
    if (shutDown || path[0] == PATH_END) {
        consumer->objectFound(nullptr);
        return;
    }
    nv::message msg = commonPart(defaultFlags);
    msg.setU32(u32Key(STD_ID), id);
    request(policies[CommandPolicies::GET_ONE].command, msg, new LookupListener(link, id, consumer), MAP_LOOKUP_MS);
}

void ObjectMap::onLookupReply(uint32_t id, IObjectConsumer* consumer, const nv::message& reply)
{
    Reference<ObjectMap> self(this);
    if (isError(reply, nullptr, nullptr)) {
        consumer->objectFound(nullptr);
        return;
    }
    // A reply without STD_ID is taken to be about the id asked for. The index is searched again
    // because the object may have joined while the request was under way, and a second one under
    // the same id must not be made.
    uint32_t found = reply.getU32(u32Key(STD_ID), id);
    Reference<IObject> object(found == NO_OBJECT_ID ? nullptr : findObject(found));
    if (!object && found != NO_OBJECT_ID) {
        object = createObject(reply, found);
        if (object)
            insertObject(found, object);
    }
    // An object that was already held takes the reply's values too. The consumer gets null if no
    // object could be created.
    if (object && object->getPacker())
        object->getPacker()->unpack(reply, object);
    consumer->objectFound(object);
    subscribe(true);
}

// ---- unique names -----------------------------------------------------------------

// The numbers that held names carry after the stem (leading digits; none is
// 0), ascending.
vector<uint32_t> ObjectMap::numbersAfter(const string& stem)
{
    vector<uint32_t> numbers;
    for (auto i = index.begin(); i != index.end(); ++i) {
        string name = i->object->toString();
        if (name.length() < stem.length() || memcmp(name.data(), stem.data(), stem.length()) != 0)
            continue;
        uint32_t value = 0;
        // Sticks at the largest u32 instead of wrapping: 429496728 can still take any digit
        // (4294967289 at most), while 429496729 followed by 9 would overflow. Digits end at the
        // first other character, so after the stem "Item" the name "Item12b" gives 12 and
        // "Item007" gives 7.
        for (uint32_t k = stem.length(); k < name.length() && name[k] >= '0' && name[k] <= '9'; ++k)
            value = value > 429496728u ? 0xFFFFFFFFu : value * 10 + static_cast<uint32_t>(name[k] - '0');
        if (value == 0)
            continue;
        // Inserts in order and skips duplicates; makeUniqueName finds the first gap in one pass
        // and relies on both.
        uint32_t at = 0;
        while (at < numbers.size() && numbers[at] < value)
            ++at;
        if (at == numbers.size() || numbers[at] != value)
            numbers.insert(numbers.begin() + at, value);
    }
    return numbers;
}

// The prefix and the smallest positive number that no held name carries,
// within 19 characters. A prefix too long to leave room for the number is
// cut, and the numbers are collected again for the cut stem, so the name is
// never one already held.
string ObjectMap::makeUniqueName(const string& prefix)
{
    const uint32_t LIMIT = 19;
    // At most 18 characters of the prefix are kept, which leaves room for at least one digit.
    uint32_t keep = prefix.length() < LIMIT - 1 ? prefix.length() : LIMIT - 1;
    for (;;) {
        string stem(prefix.data(), keep);
        vector<uint32_t> numbers = numbersAfter(stem);
        uint32_t candidate = 1;
        // Stops at the first gap: with 1, 2 and 4 held, the candidate goes from 1 to 3, and 4 does
        // not match it.
        for (uint32_t i = 0; i < numbers.size() && numbers[i] == candidate; ++i)
            ++candidate;
        char digits[12];
        snprintf(digits, sizeof digits, "%u", candidate);
        uint32_t nd = static_cast<uint32_t>(strlen(digits));
        if (keep + nd <= LIMIT) {
            stem += digits;
            return stem;
        }
        // With 18 characters kept and 1 to 9 held, the candidate 10 would make 20 characters, so
        // the stem is cut to 17 and the search repeats. Each round shortens the stem, and a number
        // has at most ten digits, so the loop ends with at least nine characters kept.
        keep = LIMIT - nd;
    }
}
