/*
 * Runs a search on the device and gathers its answers in a results map. start() packs the query
 * object into a message; with a start command it sends that message and begins polling once the
 * reply arrives, and without one it hands the fields to the map and loads at once. Results replies
 * come back through an observer, which updates the status object, ends the run on an error or a
 * finished flag and trims the map. Callbacks hold a shared link instead of the query, so
 * shutdown() cuts them off by clearing one pointer.
 */
#include "api/container/object_query.h"

#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/message_event.h"
#include "api/container/command_policies.h"
#include "api/container/container_registry.h"
#include "api/container/map_event.h"
#include "api/container/object_map.h"
#include "api/container/ordered_object_map.h"
#include "api/container/provider_name.h"
#include "api/container/running_event.h"
#include "api/container/session_services.h"
#include "api/packer/ipacker.h"

namespace {

const uint32_t ID_KEY = nv::FIELD_U32 | STD_ID;

class ObjectQuery;

// Shared by the query and its callbacks; the plain pointer doesn't keep the query alive. Null
// means the query has shut down, so callbacks must test it before use.
class QueryLink : public IBase {
public:
    explicit QueryLink(ObjectQuery* q) : query(q) {}
    ObjectQuery* query;
};

class ObjectQuery : public IObjectQuery {
public:
    ObjectQuery(IObject* q, IObjectFactory* factory, IObject* st, const uint32_t* p, bool ordered, uint32_t max);
    ~ObjectQuery() override;

    void addListener(IObject* object, EventListener* listener) override;
    void removeListener(IObject* object, EventListener* listener) override;
    void commitChanges(IObject*, EventListener*) override {}
    void refreshObject(IObject* object, uint32_t flags) override { results->refreshObject(object, flags); }
    bool isReady() override { return true; }
    bool canChange() override { return true; }
    string getProviderName() override { return containerProviderName(path, PROVIDER_QUERY); }
    void notifyChanged(IObject* object) override;
    // Only stored here: the values reach the results map at the next start() or start reply, so a
    // run already polling keeps its period.
    void setPolling(uint32_t periodMs, uint32_t flags) override
    {
        pollPeriod = periodMs;
        pollFlags = flags;
    }
    void setStateListener(EventListener* listener) override { stateListener = listener; }
    void clearStateListener() override { stateListener = nullptr; }
    bool isRunning() override { return running; }
    IObject* getQueryObject() override { return query; }
    ObjectMap* getResults() override { return results; }
    IObject* getStatusObject() override { return status; }
    // NO_COMMAND counts as unsupported whatever the caller passes, so start() then takes the path
    // without a start command.
    void setStartCommand(uint32_t command, bool supported) override
    {
        startEntry = CommandEntry{command, supported && command != NO_COMMAND, false};
    }
    void setCancelCommand(uint32_t command, bool supported) override
    {
        cancelEntry = CommandEntry{command, supported && command != NO_COMMAND, false};
    }
    void setGetAllCommand(uint32_t command, bool supported) override
    {
        results->setCommand(CommandPolicies::GET_ALL, command, supported);
    }
    void start(EventListener* result) override;
    void stop() override;
    void addResultsListener(EventListener* listener) override { results->addListener(listener); }
    void removeResultsListener(EventListener* listener) override { results->removeListener(listener); }
    void shutdown() override;
    void* cast(unsigned int id) override { return id == TYPE_ID ? this : nullptr; }

    void onStartReply(uint32_t run, EventListener* result, const nv::message& reply);
    void onResults(const nv::message& reply);

private:
    void setRunning(bool on);
    static void tell(vector<Reference<EventListener>>& to);
    static void drop(vector<Reference<EventListener>>& from, EventListener* listener);

    CommandEntry startEntry;
    CommandEntry cancelEntry;
    Reference<IObject> query;
    Reference<IObject> status;
    Reference<ObjectMap> results;
    uint32_t maxResults;
    uint32_t path[MAX_PATH_IDS + 1];
    uint32_t pollPeriod;
    uint32_t pollFlags;
    vector<Reference<EventListener>> statusListeners;
    vector<Reference<EventListener>> queryListeners;
    Reference<EventListener> stateListener;
    Reference<QueryLink> link;
    bool running;
    // Taken from the packed query, then replaced by the id in the start reply if it has one;
    // NO_OBJECT_ID means there is nothing to cancel.
    uint32_t queryId;
    uint32_t run; // serial of the current start; an older start's reply is ignored
};

class QueryStart : public EventListener {
public:
    QueryStart(QueryLink* l, uint32_t r, EventListener* res) : link(l), run(r), result(res) {}
    void onEvent(IEvent* event) override
    {
        if (ObjectQuery* q = link->query)
            q->onStartReply(run, result, messageOf(event));
    }
    Reference<QueryLink> link;
    uint32_t run;
    Reference<EventListener> result;
};

class QueryResults : public EventListener {
public:
    explicit QueryResults(QueryLink* l) : link(l) {}
    void onEvent(IEvent* event) override
    {
        if (ObjectQuery* q = link->query)
            q->onResults(messageOf(event));
    }
    Reference<QueryLink> link;
};

ObjectQuery::ObjectQuery(IObject* q, IObjectFactory* factory, IObject* st, const uint32_t* p, bool ordered,
                         uint32_t max)
    : startEntry{NO_COMMAND, false, false}, cancelEntry{NO_COMMAND, false, false}, query(q), status(st),
      maxResults(max), pollPeriod(1000), pollFlags(0), running(false), queryId(NO_OBJECT_ID), run(0)
{
    copyPath(path, p);
    link = new QueryLink(this);
    if (ordered)
        results = createOrderedObjectMap(factory, path, false, false, 0);
    else
        results = createObjectMap(factory, path, false, 0);
    results->setReadOnly(true);
    results->setReplyObserver(new QueryResults(link));
    if (query)
        query->setOwner(this);
    if (status)
        status->setOwner(this);
}

ObjectQuery::~ObjectQuery()
{
    shutdown();
    // Clears the owner only while it is still this query; another owner may have taken the object
    // since, and its claim must stay.
    if (query && query->getOwner() == this)
        query->setOwner(nullptr);
    if (status && status->getOwner() == this)
        status->setOwner(nullptr);
}

void ObjectQuery::shutdown()
{
    // Callbacks already handed out share the old link and now find null, while the fresh link lets
    // a later start() get its reply. running is set directly, so the state listener hears nothing.
    link->query = nullptr;
    link = new QueryLink(this);
    running = false;
    results->setReplyObserver(nullptr);
    results->shutdown();
}

void ObjectQuery::tell(vector<Reference<EventListener>>& to)
{
    Reference<IEvent> event(new MapEvent(nullptr, MAP_CHANGED, NO_OBJECT_ID, false));
    // Works on a copy, since a listener may add or remove listeners while it is called; one
    // removed during the round still hears this event.
    vector<Reference<EventListener>> now = to;
    for (uint32_t i = 0; i < now.size(); ++i)
        now[i]->onEvent(event);
}

void ObjectQuery::drop(vector<Reference<EventListener>>& from, EventListener* listener)
{
    // Removes the first match only, so a listener added twice must be removed twice.
    for (uint32_t i = 0; i < from.size(); ++i)
        if (from[i].get() == listener) {
            from.erase(from.begin() + i);
            return;
        }
}

void ObjectQuery::addListener(IObject* object, EventListener* listener)
{
    if (object && object == status.get())
        statusListeners.add(listener);
    else if (object && object == query.get())
        queryListeners.add(listener);
}

void ObjectQuery::removeListener(IObject* object, EventListener* listener)
{
    if (object && object == status.get())
        drop(statusListeners, listener);
    else if (object && object == query.get())
        drop(queryListeners, listener);
}

void ObjectQuery::notifyChanged(IObject* object)
{
    // Keeps the query alive if a listener drops the last other reference to it.
    Reference<IObjectQuery> self(this);
    if (object && object == query.get())
        tell(queryListeners);
    else if (object && object == status.get())
        tell(statusListeners);
}

void ObjectQuery::setRunning(bool on)
{
    if (running == on)
        return;
    running = on;
    if (stateListener) {
        // The listener may be cleared or replaced during its own call, so a reference is held
        // until it returns.
        Reference<EventListener> hold(stateListener);
        Reference<IEvent> event(new RunningEvent(on));
        hold->onEvent(event);
    }
}

void ObjectQuery::start(EventListener* result)
{
    Reference<IObjectQuery> self(this);
    Reference<EventListener> hold(result);
    // Ends the earlier run while queryId still names it, so that its cancel command carries the
    // right id.
    stop();
    // Makes replies to earlier starts stale: after a second start() run is 2, and a reply that
    // carries 1 is dropped.
    ++run;
    results->clear();
    nv::message msg;
    if (query && query->getPacker())
        query->getPacker()->pack(msg, query);
    queryId = msg.getU32(ID_KEY, NO_OBJECT_ID);
    if (startEntry.supported) {
        // Set before the request goes out, because onStartReply() ignores a reply while the query
        // isn't running.
        setRunning(true);
        if (path[0] != PATH_END)
            getGlobalHandler()->requestCommand(startEntry.command, path, msg, new QueryStart(link, run, result), 0);
        return;
    }
    results->setRequestFields(msg);
    results->setPolling(pollPeriod, pollFlags);
    // A period of 0 loads once without counting as running, so a later stop() has nothing to do.
    if (pollPeriod == 0)
        results->startGetAll(0);
    else
        setRunning(true);
    answerResult(result, query, false);
}

void ObjectQuery::onStartReply(uint32_t forRun, EventListener* result, const nv::message& reply)
{
    Reference<IObjectQuery> self(this);
    if (forRun != run || !running)
        return;
    bool failed = isError(reply, nullptr, nullptr);
    answerResult(result, query, failed);
    if (failed) {
        setRunning(false);
        showError(string("Couldn't start"), reply);
        return;
    }
    // Falls back to the id packed from the query when the reply names none. The parent is set
    // before polling begins so that the requests carry it.
    queryId = reply.getU32(ID_KEY, queryId);
    results->setParent(STD_ID, queryId);
    results->setPolling(pollPeriod, pollFlags);
}

void ObjectQuery::stop()
{
    if (!running)
        return;
    Reference<IObjectQuery> self(this);
    // Goes false before anything else, so a stop() called from the state listener returns at once.
    setRunning(false);
    // Without an id, a cancel command or a path there is nothing to send, but polling and loading
    // still end below.
    if (queryId != NO_OBJECT_ID && cancelEntry.supported && path[0] != PATH_END) {
        nv::message msg;
        msg.setU32(ID_KEY, queryId);
        getGlobalHandler()->sendCommand(cancelEntry.command, path, msg);
    }
    queryId = NO_OBJECT_ID;
    results->setPolling(0, 0);
    results->cancelLoad();
}

void ObjectQuery::onResults(const nv::message& reply)
{
    Reference<IObjectQuery> self(this);
    if (isError(reply, nullptr, nullptr)) {
        stop();
        return;
    }
    const vector<nv::byte_vector>& objs = reply.messageArray(nv::FIELD_MESSAGE_ARRAY | STD_OBJS);
    // Only the last object of the reply counts, and it is unpacked into the existing status object
    // rather than a new one.
    if (status && !objs.empty()) {
        nv::message last;
        if (last.unflatten(objs[objs.size() - 1]) && status->getPacker())
            status->getPacker()->unpack(last, status);
        tell(statusListeners);
    }
    if (reply.getBool(nv::FIELD_BOOL | STD_FINISHED, false))
        stop();
    // The surplus goes from the front: with a limit of 100 and 130 results, the first 30 are
    // erased.
    if (maxResults != 0 && results->size() > maxResults)
        results->eraseFirst(results->size() - maxResults);
}

} // namespace

IObjectQuery* createObjectQuery(IObject* query, IObjectFactory* factory, IObject* status, const uint32_t* path,
                                bool ordered, uint32_t maxResults)
{
    return new ObjectQuery(query, factory, status, path, ordered, maxResults);
}
