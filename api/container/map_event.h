#pragma once
// The change event of the containers and the outcome of one edit.
#include <stdint.h>

#include "api/object/object_owner.h"
#include "foundation/event.h"
#include "foundation/vector.h"
#include "kwt/model/enum_event.h"
#include "kwt/table/table_data.h"

class IGenericMap;
class IObject;

enum MapEventKind : uint32_t {
    MAP_ADDED = 0,
    MAP_CHANGED = 1,
    MAP_REMOVED = 2,
    MAP_MOVED = 3,
    MAP_RESET = 4, // anything may have changed: re-read the whole map
    MAP_ERROR = 5, // to error listeners only; index = code, 0 for a reply text
};

// Tables and enumerations hear a map's events as enumeration events: the
// kind is the type, the index the value, more the flag.
class MapEvent : public IEnumEvent {
public:
    MapEvent(IGenericMap* map, uint32_t kind, uint32_t index, bool more);
    ~MapEvent() override;
    EventType getType() override { return eventKind; }
    unsigned int getValue() override { return eventIndex; }
    bool getFlag() override { return moreFollow; }
    uint32_t kind() const { return eventKind; }
    // The object's id for kinds 0 to 3, 0xFFFFFFFF for a reset, the code for
    // an error.
    uint32_t index() const { return eventIndex; }
    // Further events of the same batch follow at once.
    bool more() const { return moreFollow; }
    IGenericMap* map() const { return source; }
    // Who sent the event: the map, or a holder (which is no map) that set
    // itself; null when neither was given. A listener to several sources
    // tells them apart by it.
    IObjectOwner* owner() const { return sender.get(); }
    void setOwner(IObjectOwner* from) { sender = from; }

private:
    IGenericMap* source; // counted
    Reference<IObjectOwner> sender;
    uint32_t eventKind;
    uint32_t eventIndex;
    bool moreFollow;
};

// The reset after a page whose objects all arrived new at the end of the
// map's order: tables take those rows alone; other listeners re-read.
class MapAppendedEvent : public MapEvent, public IAppendedRows {
public:
    MapAppendedEvent(IGenericMap* map, const vector<uint32_t>& ids);
    const vector<uint32_t>& appendedIndexes() override { return ids; }
    void* cast(unsigned int id) override;

private:
    vector<uint32_t> ids;
};

// Hands one edit's result listener (when given) its outcome.
void answerResult(EventListener* result, IObject* object, bool failed);

class ObjectResultEvent : public IEvent {
public:
    ObjectResultEvent(IObject* object, bool failed);
    ~ObjectResultEvent() override;
    IObject* object() const { return target; }
    bool failed() const { return didFail; }

private:
    IObject* target; // counted
    bool didFail;
};
