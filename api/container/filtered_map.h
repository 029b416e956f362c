/*
 * Declares a filtering view that serves both as a map and as table data, and a family of maps that
 * are told apart by a key. In the view, calls that load, commit, move or remove go through to the
 * source unchanged, while lookups, id lists, counts and walks pass through the predicate first.
 * Table questions about a single row are handed to the source's table data, which the view asks
 * for again on each call. The family keeps its settings beside its maps, so that a map made later
 * starts out like the others.
 */
#pragma once
// The part of another map whose objects pass a predicate. The source map
// loads and keeps the objects; this view only selects among them and makes
// new objects with its own factory. It owns its predicate, so the predicate
// lives exactly as long as the view.
#include "api/container/object_map.h"
#include "foundation/predicate.h"

class FilteredMap : public IGenericMap, public ITableData {
public:
    FilteredMap(IGenericMap* source, Predicate* predicate, IObjectFactory* factory, bool addRemove);
    ~FilteredMap() override;

    void addListener(IObject* object, EventListener* listener) override;
    void removeListener(IObject* object, EventListener* listener) override;
    // The source does the commit and the result listener gets its answer from there; the predicate
    // has no say in whether an edit is allowed.
    void commitChanges(IObject* o, EventListener* r) override { source->commitChanges(o, r); }
    void refreshObject(IObject* o, uint32_t flags) override { source->refreshObject(o, flags); }
    bool isReady() override { return source->isReady(); }
    bool canChange() override { return source->canChange(); }
    string getProviderName() override { return source->getProviderName(); }
    // The notice goes to the source first and comes back through the relay as a map event, so the
    // view's listeners hear it filtered.
    void notifyChanged(IObject* o) override { source->notifyChanged(o); }

    bool supportsGetAll() override { return source->supportsGetAll(); }
    bool supportsGetObject() override { return source->supportsGetObject(); }
    bool supportsSet() override { return source->supportsSet(); }
    // Adding and removing need both the view's own flag and the source's support: a view made with
    // addRemove false offers neither, even over a source that has both.
    bool supportsAdd() override { return addRemove && source->supportsAdd(); }
    bool supportsRemove() override { return addRemove && source->supportsRemove(); }
    bool supportsMove() override { return source->supportsMove(); }
    bool canAdd() override { return source->canAdd(); }
    bool canRemove() override { return source->canRemove(); }
    bool canGetAll() override { return source->canGetAll(); }
    bool canMove() override { return source->canMove(); }
    uint32_t getParentValue() override { return source->getParentValue(); }
    bool isReadOnly() override { return source->isReadOnly(); }
    bool isOrdered() override { return source->isOrdered(); }
    // The view's own factory, which may make objects of another kind than the source's does.
    IObjectFactory* getFactory() override { return factory; }
    IPacker* getPacker() override { return factory->getPacker(); }
    IObject* createObject(const nv::message& msg, uint32_t id) override;
    void collectIds(vector<uint32_t>& ids) override;
    IObject* findObject(uint32_t id) override;
    IObject* getOrCreateObject(uint32_t id) override;
    void reload() override { source->reload(); }
    void startGetAll(uint32_t flags) override { source->startGetAll(flags); }
    void watchObject(IObject* o) override { source->watchObject(o); }
    void unwatchObject(IObject* o) override { source->unwatchObject(o); }
    void commitObject(IObject* o, EventListener* r) override { source->commitObject(o, r); }
    void removeObject(IObject* o, EventListener* r) override { source->removeObject(o, r); }
    void moveObject(IObject* o, uint32_t next, EventListener* r) override { source->moveObject(o, next, r); }
    // Command policies belong to the source, so these listeners are kept there and do not cause a
    // relay to be made.
    void addPolicyListener(EventListener* l) override { source->addPolicyListener(l); }
    void removePolicyListener(EventListener* l) override { source->removePolicyListener(l); }
    void addErrorListener(EventListener* l) override { source->addErrorListener(l); }
    void removeErrorListener(EventListener* l) override { source->removeErrorListener(l); }
    // 205 answers the view's own table data; other ids go to the source.
    void* cast(unsigned int id) override;

    // The view's own listeners; the first makes it listen to the source.
    void addListener(EventListener* listener) override;
    void removeListener(EventListener* listener) override;

    // Table data: rows are the objects that pass; the rest is the source's.
    IObject* getObject(uint32_t index) override { return findObject(index); }
    // Answered by the source's table without a look at the predicate. This and the other calls
    // through sourceTable() need a source that has table data, as the pointer is used at once.
    uint32_t indexOf(IObject* object) override { return sourceTable()->indexOf(object); }
    uint32_t nextIndex(IObject* object) override;
    uint32_t parentIndexOf(IObject* object) override { return sourceTable()->parentIndexOf(object); }
    uint32_t positionOf(IObject* object) override { return sourceTable()->positionOf(object); }
    // Collects all passing ids on each call, so the cost grows with the size of the source. Keep
    // the answer instead of asking again in a loop.
    uint32_t count() override;
    IObjectIterator* iterate() override;
    string getEmptyMessage(bool* offerShowAll) override { return sourceTable()->getEmptyMessage(offerShowAll); }
    string getPlaceholder() override { return sourceTable()->getPlaceholder(); }
    void showAll() override { sourceTable()->showAll(); }
    void getRowInfo(IObject* object, RowInfo& info) override { sourceTable()->getRowInfo(object, info); }
    string getComment(IObject* object) override { return sourceTable()->getComment(object); }
    void getNotes(IObject* object, vector<string>& notes) override { sourceTable()->getNotes(object, notes); }
    void shapeRows(IObject* const* objects, uint32_t count, bool comments, RowShape* out) override
    {
        sourceTable()->shapeRows(objects, count, comments, out);
    }
    // The filters land on the source's table and not in this view's predicate, so other readers of
    // that table meet them too.
    void setFilters(const vector<FilterPredicate*>& filters) override { sourceTable()->setFilters(filters); }
    // Public because the relay, a class local to the source file, calls it.
    void onSourceEvent(IEvent* event);

private:
    bool passes(IObject* object);
    // The source answers with an ITableData pointer turned into void*, so it has to be cast back
    // to exactly that type. Null means that the source has no table data; collectIds() then falls
    // back to the plain id list.
    ITableData* sourceTable() { return static_cast<ITableData*>(source->cast(ITableData::TYPE_ID)); }

    // Counted, so the source outlives the view and the calls above need no null test.
    Reference<IGenericMap> source;
    Predicate* predicate; // owned
    Reference<IObjectFactory> factory;
    // Set exactly while the list of listeners is not empty.
    Reference<EventListener> relay;
    // Each entry holds one reference, taken on adding and given back on removal or by the
    // destructor.
    vector<EventListener*> listeners; // counted
    bool addRemove;
};

// Takes ownership of the predicate.
FilteredMap* createFilteredMap(IGenericMap* source, Predicate* predicate, IObjectFactory* factory, bool addRemove);

// A family of maps on one path and factory that differ by one extra route
// element, the key; each is made when first asked for and set up alike.
class ContainerMap : public virtual IBase {
public:
    ContainerMap(IObjectFactory* factory, const uint32_t* path, bool addRemove, bool ordered);
    ~ContainerMap() override;

    // Works on maps made afterwards; those that exist already keep the flags they have. The same
    // goes for polling and for the refresh after a commit.
    void setDefaultFlags(uint32_t flags) { defaultFlags = flags; }
    void setPolling(uint32_t periodMs, uint32_t flags)
    {
        pollPeriod = periodMs;
        pollFlags = flags;
    }
    void setRefreshAfterCommit(bool on) { refreshAfterCommit = on; }
    // Unlike the setters, this reaches the maps that exist as well as those made later, and so
    // does its counterpart.
    void subscribeAll();
    void unsubscribeAll();
    // The same key gives the same map each time. The family keeps the reference, so a caller that
    // needs the map for longer takes its own.
    ObjectMap* getMap(uint32_t key);

private:
    ObjectMap* createMap();

    Reference<IObjectFactory> factory;
    // Room for six ids and the terminator, as copyPath() needs.
    uint32_t path[7];
    U32RefMap<ObjectMap> maps;
    uint32_t defaultFlags;
    // In milliseconds; 0 leaves new maps without a polling setup, whatever pollFlags says.
    uint32_t pollPeriod;
    uint32_t pollFlags;
    bool subscribed;
    bool refreshAfterCommit;
    bool addRemove;
    // Chooses the class of each new map: OrderedObjectMap when true, plain ObjectMap otherwise.
    bool ordered;
};

ContainerMap* createContainerMap(ObjectCreator creator, const uint32_t* path, bool addRemove);
ContainerMap* createOrderedContainerMap(ObjectCreator creator, const uint32_t* path, bool addRemove);
