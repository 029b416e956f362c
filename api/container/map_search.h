#pragma once
// Waits, within a bound, until the object map registered at a device path
// holds what a caller looks for, or has finished a load without it. A map
// is only registered while the descriptors that name it live; without
// one the search is over at once, and a device that never answers costs
// the bound, not a hang.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/event.h"

class ObjectMap;

class IMapMatch {
public:
    virtual ~IMapMatch() {}
    // True when the map's objects hold what is looked for.
    virtual bool matches(ObjectMap* map) = 0;
};

class MapSearch : public virtual IBase {
public:
    // `match` and `done` stay the caller's and must outlive the search or
    // its cancel; `path` is copied.
    MapSearch(const uint32_t* path, IMapMatch* match, EventListener* done, uint32_t boundMs);
    ~MapSearch() override;

    // True when the search is over at once (no map, or the match is there
    // already); `done` hears of it only when it ends later.
    bool start();
    // No `done` after this.
    void cancel();

private:
    void onMapEvent(IEvent* event);
    void onLoadEnd(IEvent* event);
    void onBound(IEvent* event);
    void finish(bool tell);

    uint32_t path[7];
    IMapMatch* match;
    EventListener* done;
    uint32_t boundMs;
    Reference<ObjectMap> map;
    Reference<EventListener> mapListener;
    Reference<EventListener> loadEndListener;
    Reference<EventListener> boundListener;
    unsigned int boundTimer;
};
