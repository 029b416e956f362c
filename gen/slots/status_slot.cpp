// Invariants: the record's value is a counted reference to the status
// sub-object, constructed with the record and released with it; a
// sub-object read from the status table is the table's own object, so the
// map keeps it up to date and the record only holds it.
#include "gen/slots/status_slot.h"

#include <new>

#include "api/container/object_map.h"
#include "foundation/jsnode.h"
#include "foundation/message_fields.h"
#include "foundation/object_set.h"
#include "foundation/sized_block.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/record_value.h"
#include "gen/slots/slot_ui.h"
#include "gen/type/cmap.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/generic_object.h"
#include "gen/type/slot_master.h"
#include "views/skin.h"

namespace {

typedef Reference<IObject> Held;

} // namespace

SStatus::SStatus() : poll(CMD_POLL, STATUS_POLL_MS), getAllCommand(NO_STATUS_TABLE), type(new CMap()), typeUsable(false)
{
    type->setReadOnly();
}

SStatus::~SStatus() { delete type; }

void SStatus::setup(const JSNode* node)
{
    // One walk for its keys and the levels'; the table's slots after it.
    const JSNode* slotsFrom = nullptr;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (isKey(c, "c")) {
            if (!slotsFrom)
                slotsFrom = c;
        } else if (isKey(c, "cmdgetall"))
            getAllCommand = numberKey(c, NO_STATUS_TABLE);
        else if (!poll.read(c))
            readSlotKey(c);
    }
    for (const JSNode* c = slotsFrom; c; c = keyFrom(c->next, "c"))
        type->readSlotList(c);
}

bool SStatus::add(Slot* child)
{
    if (!child)
        return false;
    type->add(*child);
    return true;
}

void SStatus::realize(SlotMaster* master)
{
    CType* owner = master->type();
    const bool hasPath = poll.inheritPath(owner ? owner->getPath() : nullptr);
    master->allocate(this, sizeof(Held), true, true, alignof(Held));
    if (!hasPath) {
        refuseDescriptor(string("status <") + (name ? name : "") + "> has no path", "gen/slots", __LINE__);
        return;
    }
    type->setPath(poll.path());
    if (getAllCommand != NO_STATUS_TABLE)
        type->getallcmd = getAllCommand;
    if (poll.refreshMs != 0)
        type->autorefresh = poll.refreshMs;
    typeUsable = type->realize();
    if (!typeUsable) {
        refuseDescriptor(string("status <") + (name ? name : "") + ">: its type is refused", "gen/slots", __LINE__);
        return;
    }
    if (getAllCommand != NO_STATUS_TABLE)
        type->init();
    // Asked while the set is still open: a status table's container made
    // just now is of no set, and the type stays visited.
    type->noteGoesWhole();
}

bool SStatus::holdsOnlySetObjects() const
{
    return typeUsable && type->goesWhole() && sizedBlockGoesWithItsSet(poll.path());
}

void SStatus::release()
{
    type->release();
    Slot::release();
}

void SStatus::ctor(void* record) { new (&valueIn<Held>(record, offset)) Held(); }

void SStatus::dtor(void* record) { valueIn<Held>(record, offset).~Held(); }

void SStatus::copy(void* to, const void* from)
{
    valueIn<Held>(to, offset) = valueIn<Held>(const_cast<void*>(from), offset).get();
}

void* SStatus::remap(void* record)
{
    if (!typeUsable)
        return nullptr;
    Held& held = valueIn<Held>(record, offset);
    IObject* owner = static_cast<IObject*>(record);
    if (getAllCommand != NO_STATUS_TABLE && owner->hasID()) {
        if (held && held->hasID())
            return held.get();
        // The map and its objects are of no set.
        markToVisit();
        // The status table's object of the owner's id, loaded by the table.
        ObjectMap* map = type->liveMap();
        if (!map)
            return held.get();
        held = map->getOrCreateObject(owner->getID());
        if (poll.refreshMs == 0 && held)
            map->refreshObject(held.get(), 0);
        return held.get();
    }
    if (!held) {
        // A record of no set, which the type's packer fills.
        markToVisit();
        Reference<GenericObject> made(type->create());
        held = made.get();
    }
    return held.get();
}

// A condition of the owner's type asks while the set is open; a slot
// handed out after the load may take something of no set.
Slot* SStatus::lookupSlot(const char* slotName)
{
    if (!ObjectSet::isOpen())
        markToVisit();
    return type->slot(slotName);
}

IView* SStatus::addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views&)
{
    // The type's slots hand their convertors to the views.
    markToVisit();
    IObject* sub = static_cast<IObject*>(remap(record));
    if (!sub)
        return nullptr;
    // A table's object is kept by its table; one of its own is polled.
    bool polled = getAllCommand == NO_STATUS_TABLE || !sub->hasID();
    Reference<IObject> previous(polled ? pane->addSubObject(sub, poll.path(), poll.command, poll.refreshMs)
                                       : pane->setObject(sub));
    Skin* entry = skin ? skin->lookup(string(name ? name : "")) : nullptr;
    type->buildEditor(entry, pane, static_cast<GenericObject*>(sub), readOnly);
    pane->setObject(previous.get());
    return nullptr;
}

void SStatus::addColumn(Skin* skin, ITablePane* pane)
{
    // A polled sub-object exists only while a form is open: only a status
    // table has a status object for every row.
    if (getAllCommand == NO_STATUS_TABLE || !typeUsable || !pane)
        return;
    markToVisit();
    ObjectMap* map = type->liveMap();
    if (!map)
        return;
    // Columns added while the map is the pane's further source read the
    // map's object of the row's id; after "none" they read the row again.
    pane->addMap(map);
    Skin* entry = skin ? skin->lookup(string(name ? name : "")) : nullptr;
    type->addColumns(entry, pane);
    pane->addMap(nullptr);
}

Slot* makeStatusSlot(const JSNode* node)
{
    SStatus* s = new SStatus();
    s->setup(node);
    return s;
}
