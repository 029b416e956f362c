/*
 * Creates an object holder for a path, and shuts one down only when its cast to ObjectHolder
 * succeeds.
 */
#include "tests/app/device_holders.h"

#include "api/container/object_holder.h"

IBase* holdDeviceObject(IObject* object, const uint32_t* path) { return createObjectHolder(object, path, false); }

void releaseDeviceHolder(IBase* holder)
{
    if (ObjectHolder* held = static_cast<ObjectHolder*>(holder->cast(ObjectHolder::TYPE_ID)))
        held->shutdown();
}
