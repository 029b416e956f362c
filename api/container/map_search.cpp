/*
 * Runs one bounded wait on an object map: start() hooks up listeners and a timer, and whichever
 * comes first of a match, the end of a load or the bound ends it through finish(). That method
 * undoes all hooks and forgets `done`, so the caller is told at most once per search object.
 */
#include "api/container/map_search.h"

#include "api/connection/routing_host.h"
#include "api/container/container_registry.h"
#include "api/container/object_map.h"
#include "foundation/timer_handle.h"

MapSearch::MapSearch(const uint32_t* p, IMapMatch* match, EventListener* done, uint32_t boundMs)
    : match(match), done(done), boundMs(boundMs), boundTimer(NO_TIMER)
{
    copyPath(path, p);
    mapListener = createListener(this, &MapSearch::onMapEvent);
    boundListener = createListener(this, &MapSearch::onBound);
    loadEndListener = createListener(this, &MapSearch::onLoadEnd);
}

MapSearch::~MapSearch() { finish(false); }

bool MapSearch::start()
{
    ObjectMap* found = getObjectMap(path);
    if (!found || match->matches(found))
        return true;
    map = found;
    map->addListener(mapListener.get());
    map->addLoadEndListener(loadEndListener.get());
    // What the map holds may be old: one fresh load, unless one runs.
    if (!map->isLoading())
        map->startGetAll(0);
    boundTimer = getRoutingHost()->addTimer(boundMs, boundListener.get(), nullptr, false);
    return false;
}

void MapSearch::cancel() { finish(false); }

void MapSearch::onMapEvent(IEvent*)
{
    // `done` may release the search from inside its callback; this reference keeps the members
    // valid until the handler returns.
    Reference<MapSearch> keep(this);
    if (map && match->matches(map.get()))
        finish(true);
}

void MapSearch::onLoadEnd(IEvent*)
{
    Reference<MapSearch> keep(this);
    // A finished load ends the search even without a match, so the caller has to look at the map
    // again to learn which it was.
    if (map)
        finish(true);
}

void MapSearch::onBound(IEvent*)
{
    Reference<MapSearch> keep(this);
    // The timer has fired, so its id is forgotten before finish() would try to remove it.
    boundTimer = NO_TIMER;
    finish(true);
}

void MapSearch::finish(bool tell)
{
    if (boundTimer != NO_TIMER)
        getRoutingHost()->removeTimerByID(boundTimer);
    boundTimer = NO_TIMER;
    // Noted before the map is let go: a search that never started waiting has nobody to tell.
    bool waiting = map.get() != nullptr;
    if (map) {
        map->removeListener(mapListener.get());
        map->removeLoadEndListener(loadEndListener.get());
        map = nullptr;
    }
    // Cleared before the call, so that a cancel or a destructor run from inside the callback finds
    // nothing left to tell.
    EventListener* listener = done;
    done = nullptr;
    if (tell && waiting && listener)
        listener->onEvent(nullptr);
}
