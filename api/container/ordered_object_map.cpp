/*
 * Keeps a map's objects in the order the device gives, as a ring of links hung on the objects and
 * closed by a sentinel that stands for both ends. Messages name the object that comes next, and an
 * object is linked in front of that one, or at the back if it is unknown. moveObject() only asks
 * the device; the chain changes when the reply arrives. The base map stores the objects, and the
 * overrides here add the chain to its inserts, erases and updates.
 */
#include "api/container/ordered_object_map.h"

#include "api/connection/ihandler.h"
#include "api/connection/message_event.h"
#include "api/container/session_services.h"
#include "foundation/assertion.h"
#include "foundation/stream.h"

namespace {

uint32_t u32Key(uint32_t id) { return nv::FIELD_U32 | id; }

// Holds the map's link, not the map, and does nothing once that link is empty. The cast holds
// because only moveObject() makes this listener, with its own map's link.
class MoveListener : public EventListener {
public:
    MoveListener(MapLink* l, IObject* o, uint32_t n, EventListener* r) : link(l), object(o), nextId(n), result(r) {}
    void onEvent(IEvent* event) override
    {
        if (link->map)
            static_cast<OrderedObjectMap*>(link->map)->onMoveReply(
                object, nextId, result, event ? static_cast<IMessageEvent*>(event)->getMessage() : nv::message());
    }
    Reference<MapLink> link;
    Reference<IObject> object;
    uint32_t nextId;
    Reference<EventListener> result;
};

} // namespace

OrderedObjectMap::OrderedObjectMap(IObjectFactory* f, const uint32_t* p, bool addRemove, bool move, uint32_t mask)
    : ObjectMap(f, p, addRemove, mask), sentinel(new PlaceholderObject())
{
    // An empty chain is the sentinel pointing at itself both ways, so linking and unlinking need
    // no special case for the first or last object.
    sentinel->setChainLink(new ChainLink{sentinel.get(), sentinel.get(), NO_OBJECT_ID});
    policies.setCommand(CommandPolicies::MOVE, CMD_MOVEOBJ, move);
    // Needs every bit of the mask: with mask 6 a policy of 2 fails, as 2 & 6 is 2. A mask of 0
    // asks for no right.
    policies[CommandPolicies::MOVE].allowed = move && (getLoginPolicy() & mask) == mask;
}

OrderedObjectMap::~OrderedObjectMap()
{
    // Called here because virtual calls from the base destructor would no longer reach this class,
    // and while the sentinel still has its link.
    shutdown();
    delete linkOf(sentinel);
    sentinel->setChainLink(nullptr);
}

ChainLink* OrderedObjectMap::linkOf(IObject* object)
{
    ChainLink* l = static_cast<ChainLink*>(object->getChainLink());
    ZV_ASSERT_LINE("api/container", 2243, l != nullptr);
    return l;
}

// The object must be out of the chain already, as its old neighbours aren't patched here. The
// sentinel as target appends.
void OrderedObjectMap::linkBefore(IObject* object, IObject* target)
{
    ChainLink* t = linkOf(target);
    IObject* previous = t->previous;
    ChainLink* o = static_cast<ChainLink*>(object->getChainLink());
    if (!o) {
        o = new ChainLink{nullptr, nullptr, NO_OBJECT_ID};
        object->setChainLink(o);
    }
    o->previous = previous;
    o->next = target;
    linkOf(previous)->next = object;
    t->previous = object;
}

void OrderedObjectMap::unlink(IObject* object)
{
    ChainLink* o = linkOf(object);
    linkOf(o->previous)->next = o->next;
    linkOf(o->next)->previous = o->previous;
    // The link stays on the object, pointing at itself, for linkBefore() to use again; a caller
    // that drops the object deletes it.
    o->previous = o->next = object;
}

void OrderedObjectMap::invalidateFrom(IObject* object)
{
    for (IObject* o = object; o != sentinel.get(); o = linkOf(o)->next) {
        ChainLink* l = linkOf(o);
        if (l->position == NO_OBJECT_ID)
            break;
        l->position = NO_OBJECT_ID;
    }
}

void OrderedObjectMap::renumber()
{
    uint32_t n = 0;
    for (IObject* o = linkOf(sentinel)->next; o != sentinel.get(); o = linkOf(o)->next)
        linkOf(o)->position = n++;
}

IObject* OrderedObjectMap::createObject(const nv::message& msg, uint32_t id)
{
    IObject* object = ObjectMap::createObject(msg, id);
    if (object)
        object->setNextId(msg.getU32(u32Key(STD_NEXTID), NO_OBJECT_ID));
    return object;
}

void OrderedObjectMap::insertObject(uint32_t id, IObject* object)
{
    IObject* old = findObject(id);
    if (old && old != object && old->getChainLink()) {
        invalidateFrom(linkOf(old)->next);
        unlink(old);
        delete linkOf(old);
        old->setChainLink(nullptr);
    }
    IObject* target = findObject(object->getNextId());
    // An unknown neighbour, the object itself or one without a link means the back: in chain 3, 7
    // an object with next id 7 gives 3, new, 7, and with next id 9 it gives 3, 7, new.
    if (!target || target == object || !target->getChainLink())
        target = sentinel;
    ObjectMap::insertObject(id, object);
    if (object->getChainLink()) {
        invalidateFrom(object);
        unlink(object);
    }
    linkBefore(object, target);
    invalidateFrom(object);
}

void OrderedObjectMap::eraseObject(IObject* object)
{
    if (object->getChainLink() && findObject(object->getID()) == object) {
        // Comes before unlink(), which turns the object's links on itself and cuts the way to
        // those behind it.
        invalidateFrom(object);
        unlink(object);
        delete linkOf(object);
        object->setChainLink(nullptr);
    }
    ObjectMap::eraseObject(object);
}

void OrderedObjectMap::forgetAll()
{
    ChainLink* s = linkOf(sentinel);
    for (IObject* o = s->next; o != sentinel.get();) {
        // Read before the link that holds it is deleted.
        IObject* next = linkOf(o)->next;
        delete linkOf(o);
        o->setChainLink(nullptr);
        o = next;
    }
    s->previous = s->next = sentinel;
    ObjectMap::forgetAll();
}

bool OrderedObjectMap::placeBefore(IObject* object, uint32_t nextId)
{
    if (!object->getChainLink())
        return false;
    if (nextIdOf(object) == nextId)
        return false;
    IObject* target = findObject(nextId);
    if (!target || target == object || !target->getChainLink())
        target = sentinel;
    invalidateFrom(object);
    unlink(object);
    linkBefore(object, target);
    invalidateFrom(object);
    return true;
}

uint32_t OrderedObjectMap::lastDisplayId()
{
    IObject* last = linkOf(sentinel)->previous;
    return last && last != sentinel.get() ? last->getID() : NO_OBJECT_ID;
}

bool OrderedObjectMap::placeAfter(IObject* object, uint32_t previousId)
{
    if (!object->getChainLink())
        return false;
    IObject* anchor = findObject(previousId);
    // Here the fallback is the front, since the sentinel's next is the first object. In chain 1,
    // 2, 3, placing 3 after 1 links it before 2 and gives 1, 3, 2.
    if (!anchor || !anchor->getChainLink())
        anchor = sentinel;
    if (anchor == object || linkOf(anchor)->next == object)
        return false;
    invalidateFrom(object);
    unlink(object);
    linkBefore(object, linkOf(anchor)->next);
    invalidateFrom(object);
    return true;
}

void OrderedObjectMap::packObject(nv::message& msg, IObject* object)
{
    ObjectMap::packObject(msg, object);
    // Only an object without an id sends its wanted place; one that has an id moves through
    // moveObject().
    if (!object->hasID() && object->getNextId() != 0)
        msg.setU32(u32Key(STD_NEXTID), object->getNextId());
}

bool OrderedObjectMap::applyObject(const nv::message& msg, bool quiet)
{
    if (!ObjectMap::applyObject(msg, quiet))
        return false;
    if (msg.getU32(u32Key(STD_DEAD), 0) != 0 || !msg.hasU32(u32Key(STD_ID)))
        return true;
    uint32_t id = msg.getU32(u32Key(STD_ID), 0);
    IObject* object = findObject(id);
    if (!object)
        return false;
    // A message without a next id puts the object last.
    if (placeBefore(object, msg.getU32(u32Key(STD_NEXTID), NO_OBJECT_ID)) && !quiet)
        dispatch(MAP_MOVED, id, false, object);
    return true;
}

void OrderedObjectMap::collectOrder(vector<uint32_t>& ids)
{
    for (IObject* o = linkOf(sentinel)->next; o != sentinel.get(); o = linkOf(o)->next)
        ids.add(o->getID());
}

void OrderedObjectMap::firstIds(uint32_t k, vector<uint32_t>& ids)
{
    // k limits the whole vector, counting ids it already holds: with 2 inside and k at 5, at most
    // 3 are added.
    for (IObject* o = linkOf(sentinel)->next; o != sentinel.get() && ids.size() < k; o = linkOf(o)->next)
        ids.add(o->getID());
}

uint32_t OrderedObjectMap::nextIdOf(IObject* object)
{
    if (!object->getChainLink())
        return NO_OBJECT_ID;
    IObject* next = linkOf(object)->next;
    return next == sentinel.get() ? NO_OBJECT_ID : next->getID();
}

uint32_t OrderedObjectMap::positionOf(IObject* object)
{
    if (!object->getChainLink())
        return NO_OBJECT_ID;
    // Asking for an unset position numbers the whole chain from 0, so the lookups that follow can
    // read the cached values.
    if (linkOf(object)->position == NO_OBJECT_ID)
        renumber();
    return linkOf(object)->position;
}

void OrderedObjectMap::moveObject(IObject* object, uint32_t nextId, EventListener* result)
{
    uint32_t command = policies[CommandPolicies::MOVE].command;
    if (command == NO_COMMAND || !object->hasID() || nextId == object->getID()) {
        answer(result, object, true);
        return;
    }
    nv::message msg = commonPart(0);
    msg.setU32(u32Key(STD_ID), object->getID());
    // Leaving the field out asks for the last place.
    if (nextId != NO_OBJECT_ID)
        msg.setU32(u32Key(STD_NEXTID), nextId);
    request(command, msg, new MoveListener(link, object, nextId, result), 0);
}

void OrderedObjectMap::onMoveReply(IObject* object, uint32_t nextId, EventListener* result, const nv::message& reply)
{
    Reference<ObjectMap> self(this);
    if (isError(reply, nullptr, nullptr)) {
        reloadAfterFailure();
        string text("Couldn't move ");
        text += object->getName();
        showError(text, reply);
        answer(result, object, true);
        return;
    }
    // The object can lose its id while the request is under way; the move still counts as done,
    // but there is nothing left to place.
    if (!object->hasID()) {
        answer(result, object, false);
        return;
    }
    bool moved = placeBefore(object, nextId);
    // The requester hears the result before the map's listeners hear of the move.
    answer(result, object, false);
    if (moved)
        dispatch(MAP_MOVED, object->getID(), false, object);
}

OrderedObjectMap* createOrderedObjectMap(ObjectCreator creator, const uint32_t* path, bool addRemove, bool move,
                                         uint32_t writeMask)
{
    return new OrderedObjectMap(createFunctionFactory(creator, NO_OBJECT_ID), path, addRemove, move, writeMask);
}

OrderedObjectMap* createOrderedObjectMap(IObjectFactory* factory, const uint32_t* path, bool addRemove, bool move,
                                         uint32_t writeMask)
{
    return new OrderedObjectMap(factory, path, addRemove, move, writeMask);
}
