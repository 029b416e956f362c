#pragma once
// A device search: the query object the user fills in starts a run, and its
// results arrive as objects of a results map that polls the device. With a
// start command the device names the run and every results request carries
// its id; without one the query's fields go with every results request. A
// status object, when given, follows the last result of each reply.
#include <stdint.h>

#include "api/container/object_factory.h"
#include "api/object/object.h"
#include "foundation/type_ids.h"

class ObjectMap;

class IObjectQuery : public IObjectOwner {
public:
    enum { TYPE_ID = TYPE_ID_OBJECT_QUERY };
    virtual ~IObjectQuery() {}
    virtual void setPolling(uint32_t periodMs, uint32_t flags) = 0;
    // Hears a RunningEvent whenever the query starts or stops running.
    virtual void setStateListener(EventListener* listener) = 0;
    virtual void clearStateListener() = 0;
    virtual bool isRunning() = 0;
    virtual IObject* getQueryObject() = 0;
    virtual ObjectMap* getResults() = 0;
    virtual IObject* getStatusObject() = 0;
    virtual void setStartCommand(uint32_t command, bool supported) = 0;
    virtual void setCancelCommand(uint32_t command, bool supported) = 0;
    virtual void setGetAllCommand(uint32_t command, bool supported) = 0;
    // The result listener (null allowed) hears an ObjectResultEvent.
    virtual void start(EventListener* result) = 0;
    virtual void stop() = 0;
    virtual void addResultsListener(EventListener* listener) = 0;
    virtual void removeResultsListener(EventListener* listener) = 0;
    // Stops without sending and shuts the results map down.
    virtual void shutdown() = 0;
};

// A new query (count 0) over the query object and the optional status
// object, which it owns; results are made by the factory into a read-only
// map (ordered when asked) of at most maxResults objects (0: no limit).
IObjectQuery* createObjectQuery(IObject* query, IObjectFactory* factory, IObject* status, const uint32_t* path,
                                bool ordered, uint32_t maxResults);
