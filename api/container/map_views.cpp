// The read views of an object map: the table data, the list of objects as an
// enumeration, the passive listener pair, the iterator, and the filters that
// tables set.
#include "api/container/id_snapshot_iterator.h"
#include "api/container/object_map.h"
#include "api/container/object_row_info.h"
#include "api/packer/ipacker.h"
#include "kwt/model/ienum.h"
#include "kwt/table/row_info.h"
#include "foundation/event.h"

// The objects as an enumeration: values are ids in display order, names the
// objects' texts. Reaches the map through its link, so it may outlive it.
class MapObjectList : public IEnum {
public:
    explicit MapObjectList(MapLink* l) : link(l) {}
    void values(vector<unsigned int>& list) override
    {
        // Once the map is gone the link holds null and the list stays as the caller passed it.
        if (link->map)
            link->map->collectDisplayIds(list);
    }
    // False means that the id is unknown or the map is gone, and the text is then left untouched.
    // A null text is allowed and makes this a plain test for existence.
    bool name(unsigned int value, string* text) override
    {
        IObject* object = link->map ? link->map->findObject(value) : nullptr;
        if (!object)
            return false;
        if (text)
            *text = object->toString();
        return true;
    }
    IListener* notifier() override;
    void* cast(unsigned int id) override;
    Reference<MapLink> link;
};

// The passive listener pair: listeners that do not keep a polling map busy.
class MapListenerPair : public IListener {
public:
    explicit MapListenerPair(MapLink* l) : link(l) {}
    void addListener(EventListener* listener) override
    {
        if (link->map)
            link->map->addPassiveListener(listener);
    }
    void removeListener(EventListener* listener) override
    {
        if (link->map)
            link->map->removePassiveListener(listener);
    }
    void* cast(unsigned int id) override { return id == TYPE_ID ? static_cast<IListener*>(this) : nullptr; }
    Reference<MapLink> link;
};

// Hands out the map's passive listener pair, so watching the list does not count as watching the
// map itself. Null once the map is gone, so callers must check it.
IListener* MapObjectList::notifier()
{
    return link->map ? static_cast<IListener*>(link->map->cast(IListener::TYPE_ID)) : nullptr;
}

void* MapObjectList::cast(unsigned int id) { return id == IEnum::TYPE_ID ? static_cast<IEnum*>(this) : nullptr; }

// The enumeration and the listener pair are helper objects made at the first request and kept, so
// repeated casts give the same pointer. Each case returns a pointer of exactly the interface asked
// for, because the caller turns the void pointer back without any adjustment.
void* ObjectMap::cast(unsigned int id)
{
    switch (id) {
    case TYPE_ID: return this;
    case ITableData::TYPE_ID: return static_cast<ITableData*>(this);
    case IEnum::TYPE_ID: return getObjectList();
    case IListener::TYPE_ID:
        if (!listenerPair)
            listenerPair = new MapListenerPair(link);
        return listenerPair.get();
    default: return nullptr;
    }
}

IEnum* ObjectMap::getObjectList()
{
    if (!objectList)
        objectList = new MapObjectList(link);
    return objectList;
}

// Finds the object that follows in display order by a linear walk over a freshly collected id
// list. With ids 4, 9, 2 the object 9 gives 2, while 2 gives NONE because nothing follows it. A
// null or unlisted object gives NONE too.
uint32_t ObjectMap::nextIndex(IObject* object)
{
    if (!object)
        return NONE;
    vector<uint32_t> ids;
    collectDisplayIds(ids);
    // Written as i + 1 < size rather than i < size - 1: the unsigned subtraction would wrap on an
    // empty list.
    for (uint32_t i = 0; i + 1 < ids.size(); ++i)
        if (ids[i] == object->getID())
            return ids[i + 1];
    return NONE;
}

IObjectIterator* ObjectMap::iterate()
{
    // The ids are collected now, so the walk follows the order of this moment even if the map is
    // sorted or changed during it.
    IdSnapshotIterator* walk = new IdSnapshotIterator(this);
    collectDisplayIds(walk->ids);
    return walk;
}

string ObjectMap::getEmptyMessage(bool* offerShowAll)
{
    // The offer is made when the error shown is the too-many text itself. The test for an empty
    // error comes first, so that two empty texts do not count as a match.
    if (offerShowAll)
        *offerShowAll = !errorText.empty() && seldom && errorText == seldom->tooManyText;
    return errorText;
}

void ObjectMap::getRowInfo(IObject* object, RowInfo& info) { fillRowInfo(object, info); }

string ObjectMap::getComment(IObject* object)
{
    string text;
    IPacker* packer = object->getPacker();
    // The text stays empty when there is no packer or nothing is written to it; the caller sees no
    // difference between the two.
    if (packer)
        packer->getValue(FIELD_TAG_COMMENT, object, &text);
    return text;
}

void ObjectMap::getNotes(IObject* object, vector<string>& notes)
{
    vector<string> all;
    IPacker* packer = object->getPacker();
    if (!packer || !packer->getValue(FIELD_TAG_ABOUT, object, &all))
        return;
    // Notes are appended to what the caller's list already holds, and empty ones are left out.
    for (uint32_t i = 0; i < all.size(); ++i)
        if (!all[i].empty())
            notes.add(all[i]);
}

// A block's objects mostly share their type's packer: whether it has a
// comment or a notes field is asked once per packer met, and objects of a
// packer with neither cost no text or list copies.
void ObjectMap::shapeRows(IObject* const* objects, uint32_t count, bool comments, RowShape* out)
{
    IPacker* known = nullptr;
    bool hasComment = false;
    bool hasNotes = false;
    string text;
    vector<string> notes;
    for (uint32_t i = 0; i < count; ++i) {
        IObject* object = objects[i];
        RowShape& shape = out[i];
        shape.id = indexOf(object);
        // Both counts are set before the packer is looked at, so a row without an object or packer
        // still gets a complete shape.
        shape.commentLines = 0;
        shape.noteLines = 0;
        IPacker* packer = object ? object->getPacker() : nullptr;
        if (!packer)
            continue;
        if (packer != known) {
            known = packer;
            // With comments off the field is not even asked for, and commentLines stays 0 for the
            // whole block.
            hasComment = comments && packer->hasUnpackField(FIELD_TAG_COMMENT);
            hasNotes = packer->hasUnpackField(FIELD_TAG_ABOUT);
        }
        if (hasComment && packer->getValue(FIELD_TAG_COMMENT, object, &text) && !text.empty())
            shape.commentLines = 1;
        if (hasNotes) {
            // The list is shared by the rows of the block, so the notes of the row before must go
            // first.
            notes.clear();
            if (packer->getValue(FIELD_TAG_ABOUT, object, &notes)) {
                // Empty notes take no line: "a", "", "b" count as 2, which matches what getNotes()
                // returns.
                for (uint32_t k = 0; k < notes.size(); ++k)
                    shape.noteLines += notes[k].empty() ? 0 : 1;
            }
        }
    }
}

void ObjectMap::setFilters(const vector<FilterPredicate*>& list)
{
    // Clearing filters on a map that never had any must not create the seldom state.
    if (!seldom && list.empty())
        return;
    vector<DeviceFilterPredicate*>& filters = seldomState().filters;
    for (uint32_t i = 0; i < filters.size(); ++i)
        filters[i]->release();
    filters.clear();
    vector<nv::byte_vector> next;
    for (uint32_t i = 0; i < list.size(); ++i) {
        // Predicates that are not device filters are skipped here; they reach neither the query
        // nor passesFilters().
        void* device = list[i] ? list[i]->cast(TYPE_ID_DEVICE_FILTER) : nullptr;
        if (!device)
            continue;
        DeviceFilterPredicate* filter = static_cast<DeviceFilterPredicate*>(device);
        // This count is given back by the release loop above when the next set of filters arrives.
        filter->addRef();
        filters.add(filter);
        next.add(filter->filterMessage().flatten());
    }
    // No query before and none now leaves the subscription alone. Going from one filter to none
    // does not return here, since the device must be told to stop filtering.
    if (seldom->query.empty() && next.empty())
        return;
    // The old subscription ends before the query is replaced, and the new one starts after it,
    // because addQuery() reads the stored query when a message is built.
    unsubscriptionStep();
    seldom->query = next;
    subscriptionStep();
}

// An object must pass each of the filters; with no seldom state or an empty list it passes.
bool ObjectMap::passesFilters(IObject* object)
{
    for (uint32_t i = 0; seldom && i < seldom->filters.size(); ++i)
        if (!seldom->filters[i]->test(object))
            return false;
    return true;
}

void ObjectMap::addQuery(nv::message& msg)
{
    if (seldom && !seldom->query.empty())
        msg.setMessageArray(nv::FIELD_MESSAGE_ARRAY | STD_QUERY, seldom->query);
}

void ObjectMap::adoptObject(uint32_t id, IObject* object)
{
    // Keeps the object alive through the dispatch, whose listeners may drop it.
    Reference<IObject> keep(object);
    if (!object->hasID()) {
        object->setID(id);
        object->setOwner(this);
        insertObject(id, object);
    }
    // The event carries the object's own id, not the parameter: an object that already has id 3,
    // adopted with 7, is announced as 3 and not inserted again.
    dispatch(MAP_ADDED, object->getID(), false, object);
}

void ObjectMap::replaceAll(const vector<Adopted>& objects)
{
    forgetAll();
    for (uint32_t i = 0; i < objects.size(); ++i) {
        IObject* object = objects[i].object;
        // An object listed twice has its id from the first round and is skipped in the second, as
        // is one that already belongs somewhere.
        if (!object || object->hasID())
            continue;
        object->setID(objects[i].id);
        object->setOwner(this);
        insertObject(objects[i].id, object);
        placeBefore(object, NO_OBJECT_ID);
    }
    // Sent after the loop, so listeners that read the map on the reset find the new contents
    // complete.
    dispatch(MAP_RESET, NO_OBJECT_ID, false, nullptr);
}

namespace {

// The map's objects that pass a predicate. It listens to the map (as a
// passive listener) only while it has listeners of its own.
class FilteredView : public IEnum, public IListener {
public:
    FilteredView(ObjectMap* m, Predicate* p) : map(m), predicate(p) {}
    // The relay leaves the map before the predicate is deleted, since a map event would still test
    // objects with it.
    ~FilteredView() override
    {
        if (relay)
            map->removePassiveListener(relay);
        for (uint32_t i = 0; i < listeners.size(); ++i)
            listeners[i]->release();
        delete predicate;
    }
    void values(vector<unsigned int>& list) override
    {
        vector<uint32_t> ids;
        map->collectIds(ids);
        for (uint32_t i = 0; i < ids.size(); ++i)
            if (passes(map->findObject(ids[i])))
                list.add(ids[i]);
    }
    // Names are not filtered: an id that the predicate rejects still gets its text.
    bool name(unsigned int value, string* text) override { return map->getObjectList()->name(value, text); }
    IListener* notifier() override { return this; }
    void* cast(unsigned int id) override
    {
        if (id == IEnum::TYPE_ID)
            return static_cast<IEnum*>(this);
        if (id == IListener::TYPE_ID)
            return static_cast<IListener*>(this);
        return nullptr;
    }
    void addListener(EventListener* listener) override
    {
        listener->addRef();
        listeners.add(listener);
        // True just when the count goes from none to one, so a single relay serves however many
        // listeners follow.
        if (listeners.size() == 1) {
            relay = createListener(this, &FilteredView::onMapEvent);
            map->addPassiveListener(relay);
        }
    }
    void removeListener(EventListener* listener) override
    {
        for (uint32_t i = 0; i < listeners.size(); ++i) {
            if (listeners[i] == listener) {
                listeners[i]->release();
                listeners.erase(listeners.begin() + i);
                // One call undoes one addListener(); a listener added twice stays in once.
                break;
            }
        }
        if (listeners.empty() && relay) {
            map->removePassiveListener(relay);
            relay = nullptr;
        }
    }
    // Added, changed and moved objects pass only when held and accepted;
    // removals, resets and errors pass as they are.
    void onMapEvent(IEvent* event)
    {
        MapEvent* e = static_cast<MapEvent*>(event);
        uint32_t kind = e->kind();
        if (kind == MAP_ADDED || kind == MAP_CHANGED || kind == MAP_MOVED) {
            if (!passes(map->findObject(e->index())))
                return;
        } else if (kind > MAP_ERROR) {
            return;
        }
        // A listener may let go of the last reference to the view while it is being told.
        Reference<FilteredView> self(this);
        // The loop runs over a copy with every listener counted first, so one may remove itself or
        // another without upsetting it. A listener removed midway still hears this event.
        vector<EventListener*> now = listeners;
        for (uint32_t i = 0; i < now.size(); ++i)
            now[i]->addRef();
        for (uint32_t i = 0; i < now.size(); ++i) {
            now[i]->onEvent(event);
            now[i]->release();
        }
    }

private:
    // Without a predicate every object still held passes; an id whose object is gone never does.
    bool passes(IObject* object) { return object && (!predicate || predicate->test(object)); }

    // Counted, unlike the link used by MapObjectList: the view keeps the map alive.
    Reference<ObjectMap> map;
    Predicate* predicate;             // owned
    vector<EventListener*> listeners; // counted
    Reference<EventListener> relay;
};

} // namespace

// The view takes over the predicate and deletes it, so it must come from new and not be shared.
// Null accepts every object.
IEnum* ObjectMap::createFilteredView(Predicate* predicate) { return new FilteredView(this, predicate); }
