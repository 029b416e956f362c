#include "views/device_tables.h"

#include "foundation/block_object.h"
#include "foundation/hook.h"
#include "foundation/predicate.h"

namespace {

DeviceTableLookup installed = nullptr;

const uint32_t MAX_PATH_IDS = 4;

class DeviceTableEnum : public CEnum, public BlockObject {
public:
    DeviceTableEnum(const unsigned int* source, Predicate* predicate) : predicate(predicate)
    {
        uint32_t n = 0;
        while (source && n < MAX_PATH_IDS && source[n] != 0xFFFFFFFFu) {
            path[n] = source[n];
            ++n;
        }
        path[n] = 0xFFFFFFFFu;
    }
    ~DeviceTableEnum() override { delete predicate; }
    IEnum* create() override { return installed ? installed(path, predicate) : nullptr; }
    const unsigned int* getPath() const { return path; }

private:
    unsigned int path[MAX_PATH_IDS + 1];
    Predicate* predicate;
};

} // namespace

DeviceTableLookup setDeviceTableLookup(DeviceTableLookup lookup) { return exchangeHook(installed, lookup); }

CEnum* cenum(const unsigned int* path) { return new DeviceTableEnum(path, nullptr); }

CEnum* cenum(const mapfilter& f) { return new DeviceTableEnum(f.path, f.predicate); }

#include "foundation/event.h"
#include "foundation/stream.h"
#include "kwt/model/event_source.h"
#include "kwt/view/iview.h"
#include "kwt/view/object_views.h"
#include "views/form_enums.h"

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
    explicit RemapEnum(const remapenum& r) : values(r.values), master(r.master)
    {
        uint32_t n = 0;
        while (r.path && n < MAX_PATH_IDS && r.path[n] != 0xFFFFFFFFu) {
            path[n] = r.path[n];
            ++n;
        }
        path[n] = 0xFFFFFFFFu;
    }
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
