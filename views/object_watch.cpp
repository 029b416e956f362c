/*
 * Keeps one shared watch function; each watcher copies it when built and uses that copy to add and
 * later remove its listener.
 */
#include "views/object_watch.h"

#include "foundation/hook.h"

namespace {
ObjectWatch installed = nullptr;
}

ObjectWatch setObjectWatch(ObjectWatch watch) { return exchangeHook(installed, watch); }

ObjectWatcher::ObjectWatcher(IObject* object, EventListener* listener)
    : watch(object && listener ? installed : nullptr), object(object), listener(listener)
{
    if (watch)
        watch(object, listener, true);
}

ObjectWatcher::~ObjectWatcher()
{
    if (watch)
        watch(object, listener, false);
}
