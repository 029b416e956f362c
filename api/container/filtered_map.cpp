/*
 * Selects objects of a source map by asking the predicate anew on each lookup or walk; no list of
 * passing ids is kept between calls. Events travel from the source to a relay, then to the view,
 * which may rewrite them before its own listeners hear them. The relay exists only while the view
 * has listeners. The second half makes keyed families of maps, where settings are stored first and
 * applied to a map when its key is first asked for.
 */
#include "api/container/filtered_map.h"

#include "api/container/id_snapshot_iterator.h"
#include "api/container/ordered_object_map.h"

namespace {

// Hears the source for the view while the view lives.
class Relay : public EventListener {
public:
    explicit Relay(FilteredMap* v) : view(v) {}
    void onEvent(IEvent* event) override
    {
        if (view)
            view->onSourceEvent(event);
    }
    // Not counted, since the view holds the relay and a count back would keep both alive for good.
    // The view clears it when it drops the relay, so an event that still arrives afterwards finds
    // null and is ignored.
    FilteredMap* view;
};

} // namespace

FilteredMap::FilteredMap(IGenericMap* s, Predicate* p, IObjectFactory* f, bool ar)
    : source(s), predicate(p), factory(f), addRemove(ar)
{
}

FilteredMap::~FilteredMap()
{
    // A relay is left here only if listeners were never removed. It must be detached before the
    // predicate goes, because a source event would run the predicate.
    if (relay) {
        source->removeListener(nullptr, relay);
        static_cast<Relay*>(relay.get())->view = nullptr;
    }
    for (uint32_t i = 0; i < listeners.size(); ++i)
        listeners[i]->release();
    delete predicate;
}

// Without a predicate every object passes; a null object never does, so callers can hand in a
// failed lookup directly.
bool FilteredMap::passes(IObject* object) { return object && (!predicate || predicate->test(object)); }

void FilteredMap::addListener(IObject* object, EventListener* listener)
{
    // A listener for one object goes straight to the source and hears of it whether or not the
    // predicate accepts it. Only listeners for the whole map get the view's filtered events.
    if (object)
        source->addListener(object, listener);
    else
        addListener(listener);
}

void FilteredMap::removeListener(IObject* object, EventListener* listener)
{
    if (object)
        source->removeListener(object, listener);
    else
        removeListener(listener);
}

void FilteredMap::addListener(EventListener* listener)
{
    listener->addRef();
    listeners.add(listener);
    // Tested after the add, so 1 means that the list was empty before and the relay is needed now.
    if (listeners.size() == 1) {
        relay = new Relay(this);
        source->addListener(nullptr, relay);
    }
}

void FilteredMap::removeListener(EventListener* listener)
{
    // Takes out one entry per call: a listener that was added twice hears each event twice and has
    // to be removed twice.
    for (uint32_t i = 0; i < listeners.size(); ++i) {
        if (listeners[i] == listener) {
            listeners[i]->release();
            listeners.erase(listeners.begin() + i);
            break;
        }
    }
    if (listeners.empty() && relay) {
        source->removeListener(nullptr, relay);
        static_cast<Relay*>(relay.get())->view = nullptr;
        relay = nullptr;
    }
}

// Added and changed objects that the predicate rejects leave the view with a
// removed event; every other kind passes as it is.
void FilteredMap::onSourceEvent(IEvent* event)
{
    // A listener may drop the last reference to the view while it is being told; this one keeps
    // the view until the loop is done.
    Reference<FilteredMap> self(this);
    MapEvent* e = static_cast<MapEvent*>(event);
    Reference<IEvent> passed(event);
    if (e->kind() == MAP_ADDED || e->kind() == MAP_CHANGED) {
        IObject* object = source->findObject(e->index());
        // The object has gone from the source since the event was made, so there is nothing to
        // test or show.
        if (!object)
            return;
        // If object 7 changes and now fails the test, listeners hear that 7 was removed. The view
        // does not remember what passed before, so they may hear a removal for an id they never
        // had, and an object that newly passes arrives as changed, not as added.
        if (!passes(object))
            passed = new MapEvent(e->map(), MAP_REMOVED, e->index(), e->more());
    }
    // Listeners may add or remove themselves while being told, so the loop runs over a copy. All
    // are counted before the first call; one that is removed meanwhile still lives and still hears
    // this event.
    vector<EventListener*> now = listeners;
    for (uint32_t i = 0; i < now.size(); ++i)
        now[i]->addRef();
    for (uint32_t i = 0; i < now.size(); ++i) {
        now[i]->onEvent(passed);
        now[i]->release();
    }
}

IObject* FilteredMap::createObject(const nv::message& msg, uint32_t id)
{
    IObject* object = factory->create(msg);
    if (object) {
        object->setID(id);
        // The source becomes the owner, not the view, so what the object asks of its owner reaches
        // the map that keeps the data. The object is not entered into the source here.
        object->setOwner(source);
    }
    return object;
}

// In the source's display order when it has one.
void FilteredMap::collectIds(vector<uint32_t>& ids)
{
    if (ITableData* table = sourceTable()) {
        Reference<IObjectIterator> walk(table->iterate());
        while (IObject* object = walk->next())
            if (passes(object))
                ids.add(object->getID());
        return;
    }
    vector<uint32_t> all;
    source->collectIds(all);
    // The source may answer null for an id it has just listed; passes() then leaves it out.
    for (uint32_t i = 0; i < all.size(); ++i)
        if (passes(source->findObject(all[i])))
            ids.add(all[i]);
}

IObject* FilteredMap::findObject(uint32_t id)
{
    IObject* object = source->findObject(id);
    return passes(object) ? object : nullptr;
}

IObject* FilteredMap::getOrCreateObject(uint32_t id)
{
    IObject* object = source->getOrCreateObject(id);
    // An object that the predicate rejects is answered as null, though the source holds it.
    return passes(object) ? object : nullptr;
}

void* FilteredMap::cast(unsigned int id)
{
    if (id == ITableData::TYPE_ID)
        return static_cast<ITableData*>(this);
    return source->cast(id);
}

uint32_t FilteredMap::nextIndex(IObject* object)
{
    vector<uint32_t> ids;
    collectIds(ids);
    // Comparing i + 1 keeps an empty list from wrapping below zero. With ids 4, 9 and 12, object 9
    // gives 12; object 12, an unknown object and null give NONE.
    for (uint32_t i = 0; i + 1 < ids.size(); ++i)
        if (object && ids[i] == object->getID())
            return ids[i + 1];
    return NONE;
}

uint32_t FilteredMap::count()
{
    vector<uint32_t> ids;
    collectIds(ids);
    return ids.size();
}

IObjectIterator* FilteredMap::iterate()
{
    // The walk holds a reference to the view and looks objects up through it, so the predicate is
    // asked again at each step.
    IdSnapshotIterator* walk = new IdSnapshotIterator(this);
    collectIds(walk->ids);
    return walk;
}

FilteredMap* createFilteredMap(IGenericMap* source, Predicate* predicate, IObjectFactory* factory, bool addRemove)
{
    return new FilteredMap(source, predicate, factory, addRemove);
}

ContainerMap::ContainerMap(IObjectFactory* f, const uint32_t* p, bool ar, bool o)
    : factory(f), defaultFlags(0), pollPeriod(0), pollFlags(0), subscribed(false), refreshAfterCommit(false),
      addRemove(ar), ordered(o)
{
    copyPath(path, p);
}

ContainerMap::~ContainerMap()
{
    // Maps are counted and a caller may hold one longer than the family, so each is shut down here
    // and not merely released.
    for (auto i = maps.begin(); i != maps.end(); ++i)
        i->object->shutdown();
}

ObjectMap* ContainerMap::createMap()
{
    if (ordered)
        return new OrderedObjectMap(factory, path, addRemove, true, 0x80);
    return new ObjectMap(factory, path, addRemove, 0x80);
}

ObjectMap* ContainerMap::getMap(uint32_t key)
{
    if (auto* node = maps.find(key))
        return node->object;
    Reference<ObjectMap> map(createMap());
    map->setParent(NO_OBJECT_ID, key);
    // Zero for the flags or the period means not set, and the map then keeps its own defaults.
    if (defaultFlags)
        map->setDefaultFlags(defaultFlags);
    if (pollPeriod)
        map->setPolling(pollPeriod, pollFlags);
    map->setRefreshAfterCommit(refreshAfterCommit);
    // Subscribing comes last, when the key, flags and polling are already in place.
    if (subscribed)
        map->subscribe(true);
    // From here the family holds the map. Without this entry the local reference would be the last
    // one and the returned pointer would dangle.
    maps.insert(key, 0, map);
    return map;
}

void ContainerMap::subscribeAll()
{
    subscribed = true;
    for (auto i = maps.begin(); i != maps.end(); ++i)
        i->object->subscribe(true);
}

void ContainerMap::unsubscribeAll()
{
    subscribed = false;
    for (auto i = maps.begin(); i != maps.end(); ++i)
        i->object->unsubscribe();
}

ContainerMap* createContainerMap(ObjectCreator creator, const uint32_t* path, bool addRemove)
{
    // NO_OBJECT_ID as type field makes the factory use this one creator for every message.
    return new ContainerMap(createFunctionFactory(creator, NO_OBJECT_ID), path, addRemove, false);
}

ContainerMap* createOrderedContainerMap(ObjectCreator creator, const uint32_t* path, bool addRemove)
{
    return new ContainerMap(createFunctionFactory(creator, NO_OBJECT_ID), path, addRemove, true);
}
