#include "views/device_tables.h"

#include "foundation/block_object.h"
#include "foundation/event.h"
#include "foundation/hook.h"
#include "foundation/predicate.h"
#include "foundation/stream.h"
#include "kwt/model/event_source.h"
#include "kwt/view/iview.h"
#include "kwt/view/object_views.h"
#include "views/form_enums.h"

namespace {

DeviceTableLookup installed = nullptr;

// Moves on whenever a map comes or goes or the lookup is replaced: a list
// that answered under an older count asks the lookup again.
uint32_t tablesChanges = 0;

const uint32_t MAX_PATH_IDS = 4;

uint32_t copyIds(unsigned int* into, const unsigned int* source)
{
    uint32_t n = 0;
    while (source && n < MAX_PATH_IDS && source[n] != 0xFFFFFFFFu) {
        into[n] = source[n];
        ++n;
    }
    into[n] = 0xFFFFFFFFu;
    return n;
}

// The list of a device table as it is now. It keeps the path and the
// predicate, not the table: the lookup's answer is kept only until maps come
// or go, so a list made before its map registered, or in an earlier session,
// answers from the map registered now. Checking costs one comparison per
// call. Its listeners hear the changes of the map it answers from, relayed
// while it has listeners; a change of maps itself is seen on the next call
// (a map registers while it is being made, too early to be asked).
class DeviceTableList : public IEnum, public IListener {
public:
    DeviceTableList(const unsigned int* source, Predicate* predicate)
        : predicate(predicate), listeners(createEventSource()),
          relay(createListener<DeviceTableList>(this, &DeviceTableList::relayEvent))
    {
        copyIds(path, source);
    }
    ~DeviceTableList() override
    {
        detach();
        inner = nullptr;
        delete predicate;
    }

    void values(vector<unsigned int>& list) override
    {
        if (IEnum* e = current())
            e->values(list);
    }
    bool name(unsigned int value, string* text) override
    {
        IEnum* e = current();
        return e && e->name(value, text);
    }
    string getText(unsigned int value) override
    {
        IEnum* e = current();
        return e ? e->getText(value) : string();
    }
    unsigned int getFontStyle(unsigned int value) override
    {
        IEnum* e = current();
        return e ? e->getFontStyle(value) : 0;
    }
    IListener* notifier() override { return this; }
    void* cast(unsigned int id) override
    {
        if (id == IEnum::TYPE_ID)
            return static_cast<IEnum*>(this);
        return id == IListener::TYPE_ID ? static_cast<IListener*>(this) : nullptr;
    }
    void addListener(EventListener* listener) override
    {
        listeners->addListener(listener);
        current();
        attach();
    }
    void removeListener(EventListener* listener) override
    {
        listeners->removeListener(listener);
        if (listeners->size() == 0)
            detach();
    }

private:
    IEnum* current()
    {
        if (!asked || seen != tablesChanges) {
            detach();
            asked = true;
            seen = tablesChanges;
            inner = installed ? installed(path, predicate) : nullptr;
            if (listeners->size() > 0)
                attach();
        }
        return inner.get();
    }
    void attach()
    {
        if (relayedFrom || !inner || !inner->notifier())
            return;
        relayedFrom = inner->notifier();
        relayedFrom->addListener(relay.get());
    }
    void detach()
    {
        if (relayedFrom)
            relayedFrom->removeListener(relay.get());
        relayedFrom = nullptr;
    }
    void relayEvent(IEvent* event) { listeners->fire(event); }

    unsigned int path[MAX_PATH_IDS + 1];
    Predicate* predicate; // owned; the lookup's lists borrow it
    Reference<EventSource> listeners;
    Reference<EventListener> relay;
    Reference<IEnum> inner;
    // The inner list's notifier while the relay listens there; the inner
    // list holds it.
    IListener* relayedFrom = nullptr;
    bool asked = false;
    uint32_t seen = 0;
};

// The recipe: it hands its predicate to the list it makes.
class DeviceTableEnum : public CEnum, public BlockObject {
public:
    DeviceTableEnum(const unsigned int* source, Predicate* predicate) : predicate(predicate) { copyIds(path, source); }
    ~DeviceTableEnum() override { delete predicate; }
    IEnum* create() override
    {
        Predicate* handed = predicate;
        predicate = nullptr;
        return new DeviceTableList(path, handed);
    }

private:
    unsigned int path[MAX_PATH_IDS + 1];
    Predicate* predicate;
};

} // namespace

DeviceTableLookup setDeviceTableLookup(DeviceTableLookup lookup)
{
    deviceTablesChanged();
    return exchangeHook(installed, lookup);
}

void deviceTablesChanged() { ++tablesChanges; }

bool hasDeviceTable(const unsigned int* path)
{
    unsigned int ids[MAX_PATH_IDS + 1];
    copyIds(ids, path);
    Reference<IEnum> found(installed ? installed(ids, nullptr) : nullptr);
    return found.get() != nullptr;
}

CEnum* cenum(const unsigned int* path) { return new DeviceTableEnum(path, nullptr); }

CEnum* cenum(const mapfilter& f) { return new DeviceTableEnum(f.path, f.predicate); }

namespace {

MapObjectLookup installedObjects = nullptr;

// The inner list is made on demand for the object the master field names
// and dropped when the master value changes.
class RemapList : public IEnum {
public:
    RemapList(CEnum* recipe, IObjectViews* form, IView* master, const unsigned int* path)
        : recipe(recipe), form(form), master(master), path(path), changes(createEventSource()),
          masterListener(createListener<RemapList>(this, &RemapList::masterChanged)),
          innerListener(createListener<RemapList>(this, &RemapList::innerChanged))
    {
        master->addValueListener(masterListener.get());
    }
    ~RemapList() override
    {
        drop();
        master->removeValueListener(masterListener.get());
    }

    void values(vector<unsigned int>& list) override
    {
        if (IEnum* e = current())
            e->values(list);
    }
    bool name(unsigned int value, string* text) override
    {
        IEnum* e = current();
        return e && e->name(value, text);
    }
    IListener* notifier() override { return changes.get(); }

private:
    IEnum* current()
    {
        if (inner || !recipe)
            return inner.get();
        // A view without a live value names no object.
        const uint32_t* id = static_cast<const uint32_t*>(master->getValue());
        IObject* object = id ? findMapObject(path, *id) : nullptr;
        if (!object)
            return nullptr;
        inner = recipe->getEnumFor(object, form);
        if (inner && inner->notifier())
            inner->notifier()->addListener(innerListener.get());
        return inner.get();
    }
    void drop()
    {
        if (inner && inner->notifier())
            inner->notifier()->removeListener(innerListener.get());
        inner = nullptr;
    }
    void masterChanged(IEvent*)
    {
        drop();
        Reference<IEvent> e(createListChangedEvent());
        changes->fire(e.get());
    }
    void innerChanged(IEvent* event) { changes->fire(event); }

    CEnum* recipe;
    // Not counted: the form holds the views that hold this list.
    IObjectViews* form;
    Reference<IView> master;
    const unsigned int* path;
    Reference<EventSource> changes;
    Reference<EventListener> masterListener;
    Reference<EventListener> innerListener;
    Reference<IEnum> inner;
};

class RemapEnum : public CEnum {
public:
    explicit RemapEnum(const remapenum& r) : values(r.values), master(r.master) { copyIds(path, r.path); }
    ~RemapEnum() override
    {
        delete values;
        delete[] master;
    }
    IEnum* create() override { return nullptr; }
    IEnum* getEnum() override { return values ? values->getEnum() : nullptr; }
    IEnum* getEnumFor(IObject*, IObjectViews* form) override
    {
        IView* view = form && master ? form->find(master) : nullptr;
        if (!view) {
            logStream << "unknown view <" << (master ? master : "") << ">" << endl;
            return nullptr;
        }
        return new RemapList(values, form, view, path);
    }

private:
    CEnum* values;
    char* master;
    unsigned int path[MAX_PATH_IDS + 1];
};

} // namespace

MapObjectLookup setMapObjectLookup(MapObjectLookup lookup) { return exchangeHook(installedObjects, lookup); }

IObject* findMapObject(const unsigned int* path, unsigned int id)
{
    return installedObjects ? installedObjects(path, id) : nullptr;
}

CEnum* cenum(const remapenum& r) { return new RemapEnum(r); }
