#include "views/device_tables.h"

#include "foundation/block_object.h"
#include "foundation/event.h"
#include "foundation/hook.h"
#include "foundation/predicate.h"
#include "foundation/stream.h"
#include "kwt/model/enum_event.h"
#include "kwt/model/event_source.h"
#include "kwt/view/iview.h"
#include "kwt/view/object_views.h"
#include "views/convertor_timers.h"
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

// A list of a device table as it is now. It keeps the path and the
// predicate, not the table: the lookup's answer is kept only until maps come
// or go, so a list made before its map registered, or in an earlier session,
// answers from the map registered now. Checking costs one comparison per
// call. Its listeners hear the changes of the map it answers from, relayed
// while it has listeners, and a reset when a change of maps gives it another
// map (or none): announced from a timer, since a map registers while it is
// being made, too early to be asked.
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
        leaveHeard();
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
        joinHeard();
    }
    void removeListener(EventListener* listener) override
    {
        listeners->removeListener(listener);
        if (listeners->size() == 0) {
            detach();
            leaveHeard();
        }
    }

    // Asks the lookup now (a map found starts loading).
    void resolve() { current(); }
    // Maps came or went: asks again, and tells the listeners when the
    // answer is another list.
    void announce()
    {
        IEnum* before = inner.get();
        if (current() == before)
            return;
        Reference<IEnumEvent> reset(createEnumEvent(LIST_RESET, 0xFFFFFFFFu, false));
        listeners->fire(reset.get());
    }

    // The lists that have listeners, to announce to.
    static DeviceTableList* heard;
    DeviceTableList* nextHeard = nullptr;

private:
    // An enumeration event's kind for "the whole list changed".
    static const unsigned int LIST_RESET = 4;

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
    void joinHeard()
    {
        if (inHeard)
            return;
        inHeard = true;
        nextHeard = heard;
        heard = this;
    }
    void leaveHeard()
    {
        if (!inHeard)
            return;
        inHeard = false;
        for (DeviceTableList** at = &heard; *at; at = &(*at)->nextHeard)
            if (*at == this) {
                *at = nextHeard;
                break;
            }
        nextHeard = nullptr;
    }

    unsigned int path[MAX_PATH_IDS + 1];
    Predicate* predicate; // owned; the lookup's lists borrow it
    Reference<EventSource> listeners;
    Reference<EventListener> relay;
    Reference<IEnum> inner;
    // The inner list's notifier while the relay listens there: held, since
    // it may belong to the map rather than to the list, and the map may go
    // first.
    Reference<IListener> relayedFrom;
    bool asked = false;
    bool inHeard = false;
    uint32_t seen = 0;
};

DeviceTableList* DeviceTableList::heard = nullptr;

// Runs the announcement once per batch of changes: maps register by the
// hundred at a login, and only lists with listeners need telling.
class Announcer {
public:
    Announcer() : run(createListener<Announcer>(this, &Announcer::onTimer)) {}
    void changed()
    {
        ConvertorTimers* timers = getConvertorTimers();
        if (!DeviceTableList::heard || postedTo == timers)
            return;
        postedTo = timers;
        timers->start(0, run.get());
    }

private:
    void onTimer(IEvent*)
    {
        postedTo = nullptr;
        // A listener may drop lists (or add some) while it hears: the lists
        // are held while each is told.
        vector<Reference<DeviceTableList>> lists;
        for (DeviceTableList* l = DeviceTableList::heard; l; l = l->nextHeard)
            lists.add(Reference<DeviceTableList>(l));
        for (uint32_t i = 0; i < lists.size(); ++i)
            lists[i]->announce();
    }

    Reference<EventListener> run;
    // The timers the pending run was started on, null when none is pending
    // (the timers may be replaced meanwhile, and then never run it).
    ConvertorTimers* postedTo = nullptr;
};

Announcer& announcer()
{
    static Announcer* one = new Announcer();
    return *one;
}

// The recipe: it hands its predicate to the list it makes.
class DeviceTableEnum : public CEnum, public BlockObject {
public:
    DeviceTableEnum(const unsigned int* source, Predicate* predicate) : predicate(predicate) { copyIds(path, source); }
    ~DeviceTableEnum() override { delete predicate; }
    IEnum* create() override
    {
        Predicate* handed = predicate;
        predicate = nullptr;
        DeviceTableList* list = new DeviceTableList(path, handed);
        list->resolve();
        return list;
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

void deviceTablesChanged()
{
    ++tablesChanges;
    announcer().changed();
}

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
