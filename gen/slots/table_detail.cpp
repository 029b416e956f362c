// Invariants: the detail object lives as long as the core; at most one row
// is watched, and the core's listener is registered with that row's owner
// exactly while it is watched; after end() no event reaches the detail.
#include "gen/slots/table_detail.h"

#include "api/container/map_event.h"
#include "api/container/object_map.h"
#include "api/packer/ipacker.h"
#include "foundation/message.h"
#include "foundation/vector.h"
#include "gen/type/ctype.h"
#include "gen/type/generic_object.h"
#include "gen/type/generic_packer.h"

namespace {

// The owner of a detail object that no device keeps: a change is told to
// its listeners, nothing is sent anywhere.
class DetailOwner : public IObjectOwner {
public:
    void addListener(IObject*, EventListener* listener) override
    {
        if (listener)
            listeners.add(Reference<EventListener>(listener));
    }
    void removeListener(IObject*, EventListener* listener) override
    {
        for (uint32_t i = 0; i < listeners.size(); ++i)
            if (listeners[i].get() == listener) {
                listeners.erase(listeners.begin() + i);
                return;
            }
    }
    void commitChanges(IObject*, EventListener*) override {}
    void refreshObject(IObject*, uint32_t) override {}
    bool isReady() override { return true; }
    bool canChange() override { return false; }
    string getProviderName() override { return string(); }
    void notifyChanged(IObject*) override
    {
        // A listener may leave while it is told.
        vector<Reference<EventListener>> now = listeners;
        for (Reference<EventListener>& l : now) {
            Reference<IEvent> event(new MapEvent(nullptr, MAP_CHANGED, NO_OBJECT_ID, false));
            l->onEvent(event.get());
        }
    }

private:
    vector<Reference<EventListener>> listeners;
};

} // namespace

TableDetail::TableDetail(IGenericMap* rows, CType* detailType)
    : rows(rows), type(detailType), owner(new DetailOwner()), anySelected(false), selectedId(0)
{
    detailObject = type->newRecord();
    if (detailObject)
        detailObject->setOwner(owner.get());
    changes = createListener<TableDetail>(this, &TableDetail::onRowChanged);
}

TableDetail::~TableDetail()
{
    end();
    if (detailObject)
        detailObject->setOwner(nullptr);
}

GenericObject* TableDetail::detail() const { return detailObject.get(); }

IObjectOwner* TableDetail::detailOwner() const { return owner.get(); }

IObject* TableDetail::load()
{
    IObject* row = anySelected && rows ? rows->findObject(selectedId) : nullptr;
    nv::message msg;
    if (row && row->getPacker())
        row->getPacker()->pack(msg, row);
    if (detailObject && type->getPacker()) {
        type->getPacker()->unpack(msg, detailObject.get());
        owner->notifyChanged(detailObject.get());
    }
    return row;
}

void TableDetail::select(bool any, uint32_t id)
{
    anySelected = any;
    selectedId = id;
    IObject* row = load();
    if (row == watchedRow.get())
        return;
    end();
    if (!row || !row->getOwner())
        return;
    watchedRow = row;
    row->getOwner()->addListener(row, changes.get());
}

void TableDetail::end()
{
    if (watchedRow && watchedRow->getOwner())
        watchedRow->getOwner()->removeListener(watchedRow.get(), changes.get());
    watchedRow = nullptr;
}

void TableDetail::onRowChanged(IEvent*) { load(); }
