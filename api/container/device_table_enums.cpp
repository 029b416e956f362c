#include "api/container/device_table_enums.h"

#include "api/container/container_registry.h"
#include "api/container/object_map.h"
#include "api/object/object.h"
#include "foundation/predicate.h"
#include "views/device_tables.h"
#include "views/object_watch.h"

namespace {

// The filtered view owns its predicate; the caller of the lookup keeps its
// own, which outlives the list, so the view gets one that only asks it.
class BorrowedPredicate : public Predicate {
public:
    explicit BorrowedPredicate(Predicate* p) : kept(p) {}
    bool test(const void* value) override { return kept->test(value); }
    void touch() override { kept->touch(); }

private:
    Predicate* kept;
};

// The map's own list of objects, or its filtered view for the predicate;
// the map starts loading when it has not loaded yet.
IEnum* deviceTable(const unsigned int* path, Predicate* predicate)
{
    ObjectMap* map = getObjectMap(path);
    if (!map)
        return nullptr;
    if (!map->isReady() && !map->isLoading())
        map->reload();
    return predicate ? map->createFilteredView(new BorrowedPredicate(predicate)) : map->getObjectList();
}

IObject* mapObject(const unsigned int* path, unsigned int id)
{
    ObjectMap* map = getObjectMap(path);
    return map ? map->findObject(id) : nullptr;
}

// Lists that follow the edited object listen at its owner; an object
// without one never changes.
void watchObject(IObject* object, EventListener* listener, bool add)
{
    IObjectOwner* owner = object->getOwner();
    if (!owner)
        return;
    if (add)
        owner->addListener(object, listener);
    else
        owner->removeListener(object, listener);
}

} // namespace

void installDeviceTableEnums()
{
    setDeviceTableLookup(deviceTable);
    setMapObjectLookup(mapObject);
    setObjectWatch(watchObject);
    installDeviceQueries();
}
