#pragma once
// An object map mirrors one table of the device: it loads the table in pages,
// follows the device's notifications or polls, sends the user's edits, and
// tells its listeners about every change. Objects are held in id order.
//
// Requests leave through the map's own handler; replies, notifications and
// timers come back through listeners that reach the map only while it is
// alive and not shut down (a MapLink), so nothing arrives after shutdown.
#include <stdint.h>

#include "api/container/command_policies.h"
#include "api/container/container_registry.h"
#include "api/container/map_event.h"
#include "api/container/object_factory.h"
#include "api/object/object.h"
#include "foundation/listener.h"
#include "foundation/maps.h"
#include "foundation/message.h"
#include "foundation/predicate.h"
#include "foundation/vector.h"
#include "kwt/model/ienum.h"
#include "kwt/model/object_provider.h"
#include "kwt/table/table_data.h"
#include "views/filter_factories.h"

class IHandler;
class ObjectMap;

// The interface that object maps and filtered maps share.
class IGenericMap : public IObjectOwner {
public:
    virtual bool supportsGetAll() = 0;
    virtual bool supportsGetObject() = 0;
    virtual bool supportsSet() = 0;
    virtual bool supportsAdd() = 0;
    virtual bool supportsRemove() = 0;
    virtual bool supportsMove() = 0;
    virtual bool canAdd() = 0;
    virtual bool canRemove() = 0;
    virtual bool canGetAll() = 0;
    virtual bool canMove() = 0;
    virtual uint32_t getParentValue() = 0;
    virtual bool isReadOnly() = 0;
    virtual bool isOrdered() = 0;
    virtual IObjectFactory* getFactory() = 0;
    virtual IPacker* getPacker() = 0;
    virtual IObject* createObject(const nv::message& msg, uint32_t id) = 0;
    virtual void collectIds(vector<uint32_t>& ids) = 0;
    virtual IObject* findObject(uint32_t id) = 0;
    virtual IObject* getOrCreateObject(uint32_t id) = 0;
    virtual void reload() = 0;
    virtual void startGetAll(uint32_t flags) = 0;
    virtual void watchObject(IObject* object) = 0;
    virtual void unwatchObject(IObject* object) = 0;
    virtual void commitObject(IObject* object, EventListener* result) = 0;
    virtual void removeObject(IObject* object, EventListener* result) = 0;
    virtual void moveObject(IObject* object, uint32_t nextId, EventListener* result) = 0;
    virtual void addPolicyListener(EventListener* listener) = 0;
    virtual void removePolicyListener(EventListener* listener) = 0;
    virtual void addErrorListener(EventListener* listener) = 0;
    virtual void removeErrorListener(EventListener* listener) = 0;
};

// The link from listeners back to their map; cleared when the map shuts
// down, so late replies, notifications and timers find nobody.
class MapLink : public IBase {
public:
    explicit MapLink(ObjectMap* m) : map(m) {}
    ObjectMap* map;
};

// Fields and commands of the map protocol that the message tables do not name.
enum : uint32_t {
    MAP_DEFAULT_OBJECT = 0xfe001d, // message field of the default-object reply
    MAP_REPLY_TEXT = 0xfe0022,     // string field of a page reply
    MAP_CREDIT_FIELD = 0xff0012,   // u32: notification credit granted
    MAP_NOTIFY_ALL = 0xff0017,     // bool field of a subscription
    MAP_DEFAULT_FILTER = 5,
    MAP_DEFAULT_OBJECT_FILTER = 0x20000000,
    MAP_BULK = 50, // from this many objects, one reset event
    MAP_CREDIT = 1000,
    MAP_CREDIT_LOW = 500,
    MAP_WATCH_MS = 1000,
    MAP_LOOKUP_MS = 5000,
    MAP_UNKNOWNID_RESTARTS = 3, // ERROR_UNKNOWNID restarts of one load
};

// The map's list of objects (an enumeration of ids with the objects' names)
// and its pair of passive listener operations, as separate interfaces.
class MapObjectList;
class MapListenerPair;

class ObjectMap : public IGenericMap, public ITableData, public IObjectProvider {
public:
    enum { TYPE_ID = TYPE_ID_OBJECT_SOURCE };

    ObjectMap(IObjectFactory* factory, const uint32_t* path, bool addRemove, uint32_t writeMask);
    ~ObjectMap() override;

    // IObjectOwner
    void addListener(IObject* filter, EventListener* listener) override;
    void removeListener(IObject* filter, EventListener* listener) override;
    void commitChanges(IObject* object, EventListener* result) override;
    void refreshObject(IObject* object, uint32_t flags) override;
    bool isReady() override { return policies.loaded; }
    bool canChange() override { return policies[CommandPolicies::SET].allowed; }
    string getProviderName() override { return providerName; }
    void notifyChanged(IObject* object) override;

    // IGenericMap
    bool supportsGetAll() override { return policies[CommandPolicies::GET_ALL].supported; }
    bool supportsGetObject() override { return policies[CommandPolicies::GET_ONE].supported; }
    bool supportsSet() override { return policies[CommandPolicies::SET].supported; }
    bool supportsAdd() override { return policies[CommandPolicies::ADD].supported; }
    bool supportsRemove() override { return policies[CommandPolicies::REMOVE].supported; }
    bool supportsMove() override { return false; }
    bool canAdd() override { return policies[CommandPolicies::ADD].allowed; }
    bool canRemove() override { return policies[CommandPolicies::REMOVE].allowed; }
    bool canGetAll() override { return policies[CommandPolicies::GET_ALL].allowed; }
    bool canMove() override { return false; }
    uint32_t getParentValue() override { return parentValue; }
    bool isReadOnly() override { return readOnly; }
    bool isOrdered() override { return false; }
    IObjectFactory* getFactory() override { return factory; }
    IPacker* getPacker() override { return factory->getPacker(); }
    IObject* createObject(const nv::message& msg, uint32_t id) override;
    void collectIds(vector<uint32_t>& ids) override;
    IObject* findObject(uint32_t id) override;
    IObject* getOrCreateObject(uint32_t id) override;
    void reload() override;
    void startGetAll(uint32_t flags) override;
    void watchObject(IObject* object) override;
    void unwatchObject(IObject* object) override;
    void commitObject(IObject* object, EventListener* result) override;
    void removeObject(IObject* object, EventListener* result) override;
    void moveObject(IObject*, uint32_t, EventListener*) override {}
    void addPolicyListener(EventListener* listener) override { policies.addListener(listener); }
    void removePolicyListener(EventListener* listener) override { policies.removeListener(listener); }
    void addErrorListener(EventListener* listener) override;
    void removeErrorListener(EventListener* listener) override;

    // The map's own.
    void shutdown();
    // Every request carries the u32 field with the value, and only objects
    // with it are accepted; without a field, the value is the route (SYS_TO).
    // With STD_ID as the field the value names a run of a device query: the
    // objects keep their own ids, and notifications carry the run's id.
    void setParent(uint32_t fieldId, uint32_t value);
    // Copies every field of the message into each request, and accepts every
    // notified object (a parent set before is dropped); an empty message
    // ends it.
    void setRequestFields(const nv::message& fields);
    // Forgets the load in flight, whose reply then reaches nobody.
    void cancelLoad();
    // Drops the first k objects in iteration order without an event each,
    // then tells the listeners once with a reset; costs by k, not by the map.
    void eraseFirst(uint32_t k);
    void setMaxObjects(uint32_t max, const string& text);
    void setRefreshAfterCommit(bool on) { refreshAfterCommit = on; }
    void setDefaultFlags(uint32_t flags) { defaultFlags = flags; }
    void setPolling(uint32_t periodMs, uint32_t flags);
    void subscribe(bool now);
    void unsubscribe();
    bool isSubscribed();
    void setReplyObserver(EventListener* observer) { replyObserver = observer; }
    void setCommand(CommandPolicies::Entry entry, uint32_t command, bool supported);
    void setReadOnly(bool on) { readOnly = on; }
    void addListener(EventListener* listener) override;
    void removeListener(EventListener* listener) override;
    void addPassiveListener(EventListener* listener);
    // Told (with a reset event) each time a load of the whole map ends, with
    // or without an error: a reader waiting for the device's rows can stop
    // then, whether or not they changed anything.
    void addLoadEndListener(EventListener* listener);
    void removeLoadEndListener(EventListener* listener);
    void removePassiveListener(EventListener* listener);
    virtual void insertObject(uint32_t id, IObject* object);
    virtual void eraseObject(IObject* object);
    virtual bool placeBefore(IObject*, uint32_t) { return false; }
    virtual bool placeAfter(IObject*, uint32_t) { return false; }
    // An object without id takes the id and joins; an added event either way.
    void adoptObject(uint32_t id, IObject* object);
    struct Adopted {
        uint32_t id;
        IObject* object;
    };
    // Empties the map, then every object without id takes its id and joins at
    // the end; one reset event.
    void replaceAll(const vector<Adopted>& objects);
    void clear();
    // The objects that pass the predicate, as an enumeration (type id 200)
    // with its passive listener pair (201); the view owns the predicate.
    IEnum* createFilteredView(Predicate* predicate);
    string makeUniqueName(const string& prefix);
    virtual void packObject(nv::message& msg, IObject* object);
    virtual bool applyObject(const nv::message& msg, bool quiet);
    void lookup(const string& key, unsigned int id, IObjectConsumer* consumer) override;
    void* cast(unsigned int id) override;

    // The read view that tables use (type id 205): indexes are object ids.
    IObject* getObject(uint32_t index) override { return findObject(index); }
    uint32_t indexOf(IObject* object) override { return object ? object->getID() : NONE; }
    uint32_t nextIndex(IObject* object) override;
    uint32_t parentIndexOf(IObject* object) override { return object ? object->getParentID() : NONE; }
    uint32_t positionOf(IObject*) override { return NONE; }
    uint32_t count() override { return objectCount != NO_OBJECT_ID ? objectCount : index.size(); }
    IObjectIterator* iterate() override;
    string getEmptyMessage(bool* offerShowAll) override;
    string getPlaceholder() override { return replyText; }
    void showAll() override { reload(); }
    void getRowInfo(IObject* object, RowInfo& info) override;
    string getComment(IObject* object) override;
    void getNotes(IObject* object, vector<string>& notes) override;
    void shapeRows(IObject* const* objects, uint32_t count, bool comments, RowShape* out) override;
    // Device filters (type id 212) test notified objects and go with loads
    // and subscriptions as STD_QUERY; other predicates are the table's own.
    void setFilters(const vector<FilterPredicate*>& filters) override;
    // Ids in display order: id order here, the device's order when ordered.
    virtual void collectDisplayIds(vector<uint32_t>& ids) { collectIds(ids); }
    // The id of the last object in display order, NO_OBJECT_ID when empty.
    virtual uint32_t lastDisplayId();
    IEnum* getObjectList();

    uint32_t objectCountKnown() const { return objectCount; }
    uint32_t size() const { return index.size(); }
    const string& getErrorText() const { return errorText; }
    const string& getReplyText() const { return replyText; }
    const uint32_t* getPath() const { return path; }
    bool isLoading() const { return loadListener.get() != nullptr; }
    uint32_t pendingAddCount() const { return seldom ? seldom->pendingAdds : 0; }
    uint32_t getCredit() const { return credit; }
    // Null until the map first sends.
    IHandler* getHandler() const { return handler; }
    // False until the map first uses what few maps use (see Seldom).
    bool keepsSeldomState() const { return seldom != nullptr; }

    // Replies, notifications and timers, reached through the map's link.
    void onGetAllReply(const nv::message& reply);
    void onNotify(const nv::message& msg);
    void onPolicies(const nv::message& reply);
    void onDefaultObject(const nv::message& reply);
    void onPolicyListener();
    void onPollTick();
    void onWatchTick();
    void onSetReply(IObject* object, EventListener* result, const nv::message& reply);
    void onAddReply(IObject* object, EventListener* result, const nv::message& reply);
    void onRemoveReply(IObject* object, EventListener* result, const nv::message& reply);
    void onRefreshReply(IObject* object, const nv::message& reply);
    void onLookupReply(uint32_t id, IObjectConsumer* consumer, const nv::message& reply);

protected:
    // The reload after a failed edit; one for the failures of edits sent
    // together.
    void reloadAfterFailure();
    // Every object leaves at once (clear, shutdown): ordered maps empty
    // their chain first.
    virtual void forgetAll() { index.clear(); }
    // The ids of the first k objects in iteration order.
    virtual void firstIds(uint32_t k, vector<uint32_t>& ids);
    nv::message commonPart(uint32_t flags);
    void request(uint32_t command, nv::message& msg, EventListener* listener, uint32_t timeoutMs);
    void dispatch(uint32_t kind, uint32_t id, bool more, IObject* object);
    // Hands one event to every listener (those of one object only when it is
    // about that object).
    void deliver(IEvent* event, IObject* object);
    static void answer(EventListener* result, IObject* object, bool failed) { answerResult(result, object, failed); }
    Reference<MapLink> link;
    CommandPolicies policies;

private:
    struct ListenerRecord {
        EventListener* listener; // counted
        IObject* filter;         // counted; null = every object
        bool removed;
        bool pollUser;
    };
    struct Watched {
        IObject* object;
        uint16_t count;
        bool refreshing;
    };
    struct Deferred {
        uint32_t id;
        nv::message object;
    };
    struct AddInFlight {
        IObject* object;
        vector<EventListener*> queued; // counted
    };
    // What few maps ever use: edits in flight, watched objects, a cap on
    // the objects, device filters, error and load-end listeners. Made at
    // first use, so that the hundreds of maps a session starts stay small.
    struct Seldom {
        vector<EventListener*> errorListeners; // counted
        vector<Reference<EventListener>> loadEndListeners;
        Reference<EventListener> watchTimer;
        vector<Watched> watched;
        uint32_t pendingAdds = 0;
        vector<Deferred> deferredNotifications;
        vector<AddInFlight> addsInFlight;
        uint32_t maxObjects = 0;
        string tooManyText;
        vector<DeviceFilterPredicate*> filters; // counted
        vector<nv::byte_vector> query;
    };
    Seldom& seldomState();

    void errorNotification(uint32_t code);
    void loadEnded();
    bool passesFilters(IObject* object);
    // STD_QUERY of the filters, when there are any.
    void addQuery(nv::message& msg);
    void applyLoginPolicy();
    void subscriptionStep();
    void unsubscriptionStep();
    void addRecord(EventListener* listener, IObject* filter, bool passive);
    void removeRecord(EventListener* listener, IObject* filter);
    void pollStart();
    void pollStop();
    void restartPollTimer();
    bool notifiedObject(const nv::message& msg, bool quiet);
    void dropObject(IObject* object, bool announce, bool more);
    AddInFlight* findAdd(IObject* object);
    void dropAdd(IObject* object);
    vector<EventListener*> takeQueued(IObject* object);
    Watched* findWatched(IObject* object);
    vector<uint32_t> numbersAfter(const string& stem);

    U32RefMap<IObject> index;
    vector<uint32_t> unseen; // ascending, no duplicates
    uint32_t loadPreviousId;
    Reference<IObjectFactory> factory;
    vector<ListenerRecord> listeners;
    uint32_t dispatchDepth;
    uint32_t pollUsers;
    Reference<EventListener> loadListener;
    bool failureReload = false; // the load in flight was started by a failed edit
    uint32_t unknownIdRestarts;
    string errorText;
    string replyText;
    Reference<EventListener> subscription;
    uint32_t parentValue;
    uint32_t routeId;
    uint32_t parentField;
    bool readOnly;
    bool refreshAfterCommit;
    uint32_t defaultFlags;
    uint32_t pollPeriod;
    uint32_t pollFlags;
    Reference<EventListener> pollTimer;
    Reference<EventListener> replyObserver;
    uint32_t loadFlags;
    uint32_t writeMask;
    nv::message defaults;
    nv::message requestFields;
    uint32_t objectCount;
    bool subscribeWanted;
    uint32_t credit;
    uint32_t path[7]; // a copy: at most six ids and the end
    // Null until the first message sent (ownHandler).
    Reference<IHandler> handler;
    IHandler* ownHandler();
    Seldom* seldom; // owned; null until first used
    Reference<IEnum> objectList;
    Reference<IListener> listenerPair;
    Reference<EventListener> ownPolicyListener;
    string providerName;
    bool shutDown;
};

// The factories: each returns a new map (count 0).
ObjectMap* createObjectMap(ObjectCreator creator, const uint32_t* path, bool addRemove, uint32_t writeMask);
ObjectMap* createObjectMap(ObjectCreator creator, nv::u32_id typeField, const uint32_t* path, bool addRemove,
                           uint32_t writeMask);
ObjectMap* createObjectMap(IObjectFactory* factory, const uint32_t* path, bool addRemove, uint32_t writeMask);
