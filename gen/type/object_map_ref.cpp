/*
 * Joins two ids into a path and looks its map up afresh each time.
 */
#include "gen/type/object_map_ref.h"

#include "api/container/container_registry.h"

ObjectMapRef::ObjectMapRef(unsigned int id0, unsigned int id1) : ids{id0, id1, 0xFFFFFFFFu}, map(nullptr) {}

ObjectMap* ObjectMapRef::getObjectMap()
{
    map = ::getObjectMap(ids);
    return map;
}
