#pragma once
// Where lists that follow the edited object hear of changes to it: the
// object layer sits above the enumerations and installs the watch (adding
// and removing a listener with the object's owner) when its first map
// registers. The events are the owner's change events, typed by the kind
// of change. Without a watch nothing is heard.
class EventListener;
class IObject;

typedef void (*ObjectWatch)(IObject* object, EventListener* listener, bool add);
ObjectWatch setObjectWatch(ObjectWatch watch);

// Listens to one object while it lives; removed with the watch it was added
// through, so a watch installed later does not strand it.
class ObjectWatcher {
public:
    ObjectWatcher(IObject* object, EventListener* listener);
    ~ObjectWatcher();
    ObjectWatcher(const ObjectWatcher&) = delete;
    ObjectWatcher& operator=(const ObjectWatcher&) = delete;

private:
    ObjectWatch watch;
    IObject* object;
    EventListener* listener;
};
