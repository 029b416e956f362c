/*
 * Turns an activated cell of the result table into a narrower run of the same query.
 * addLanternDrillDown puts one slot among the result type's slots, and addColumn hands the slot's
 * listener to the table pane. Table events then pass through the listener to activate, which
 * copies the request's fields into a LanternRequest and lets drillDownLantern change that copy. On
 * success the query is stopped, the copy is written back, the owner is notified and the query
 * starts again.
 */
#include "app/files/lantern_slot.h"

#include "app/files/lantern_drill_down.h"
#include "foundation/event.h"
#include "foundation/member_type.h"
#include "gen/service/service.h"
#include "gen/type/cquery.h"
#include "kwt/table/table_event.h"

const char* const LanternSlot::NAME = "Lantern drill-down";

namespace {

// The table holds the listener and may outlive the types of a session: the
// slot tells it when it goes.
class LanternActivation : public EventListener {
public:
    explicit LanternActivation(LanternSlot* slot) : slot(slot) {}
    void onEvent(IEvent* event) override
    {
        // Null once the slot was released; events that still arrive are dropped.
        if (!slot)
            return;
        TableEvent* e = static_cast<TableEvent*>(event);
        const uint32_t column = e->getColumn();
        // An event without a column becomes LANTERN_ROW, since activate takes a signed column.
        slot->activate(e->getObject(), column == TableEvent::NONE ? LANTERN_ROW : static_cast<int>(column));
    }
    LanternSlot* slot;
};

// The cast is unchecked, so `kind` must be the one that stands for T, as SLOT_FIELD_NETWORK does
// for NumberPair. Callers test the result for null.
template <class T> T* fieldOf(const ASlotRef& ref, IObject* object, unsigned int kind)
{
    return static_cast<T*>(ref.getField(object, kind));
}

uint32_t u32Of(const ASlotRef& ref, IObject* object)
{
    const uint32_t* v = fieldOf<uint32_t>(ref, object, SLOT_FIELD_U32);
    return v ? *v : 0;
}

string textOf(const ASlotRef& ref, IObject* object)
{
    const string* v = fieldOf<string>(ref, object, SLOT_FIELD_TEXT);
    return v ? *v : string();
}

// When the field is absent `to` keeps its value, so the caller's default survives. The other read
// helpers do the same.
void readSwitch(const ASlotRef& ref, IObject* object, bool& to)
{
    if (const bool* v = fieldOf<bool>(ref, object, SLOT_FIELD_BOOL))
        to = *v;
}

// An absent field is skipped; the remaining fields are still written.
void writeSwitch(const ASlotRef& ref, IObject* object, bool from)
{
    if (bool* v = fieldOf<bool>(ref, object, SLOT_FIELD_BOOL))
        *v = from;
}

void readNumber(const ASlotRef& ref, IObject* object, uint32_t& to)
{
    if (const uint32_t* v = fieldOf<uint32_t>(ref, object, SLOT_FIELD_U32))
        to = *v;
}

void writeNumber(const ASlotRef& ref, IObject* object, uint32_t from)
{
    if (uint32_t* v = fieldOf<uint32_t>(ref, object, SLOT_FIELD_U32))
        *v = from;
}

// The pair holds the address first and the mask second; writeNetwork keeps the same order.
void readNetwork(const ASlotRef& ref, IObject* object, uint32_t& address, uint32_t& mask)
{
    if (const NumberPair* v = fieldOf<NumberPair>(ref, object, SLOT_FIELD_NETWORK)) {
        address = v->first;
        mask = v->second;
    }
}

void writeNetwork(const ASlotRef& ref, IObject* object, uint32_t address, uint32_t mask)
{
    if (NumberPair* v = fieldOf<NumberPair>(ref, object, SLOT_FIELD_NETWORK)) {
        v->first = address;
        v->second = mask;
    }
}

} // namespace

// The strings are look-up names and must match exactly. The request has a switch and a filter that
// differ only by a trailing space: "Port " is the switch, "Port" the filter. The result's fields
// share names with the filters but are read from another object.
LanternSlot::LanternSlot(CQuery* q)
    : query(q), listener(new LanternActivation(this)), protocol("Protocol"), srcAddress("Src. Address"),
      dstAddress("Dst. Address"), vlan("VLAN Id"), srcSwitch("Src. Address "), dstSwitch("Dst. Address "),
      portSwitch("Port "), vlanSwitch("VLAN Id "), srcFilter("Src. Address"), dstFilter("Dst. Address"),
      protocolFilter("Protocol"), portFilter("Port"), vlanFilter("VLAN Id")
{
    // The slot's own reference, given back in release().
    listener->addRef();
    setName(NAME);
    // No column and no field of its own: nothing to show or pack.
    setWidth(0);
    nonpublic = true;
}

LanternSlot::~LanternSlot() { release(); }

// The back pointer is cleared before the reference is given up, because the table may keep the
// listener alive. With `listener` null, a later call skips this block and addColumn offers
// nothing.
void LanternSlot::release()
{
    if (listener) {
        static_cast<LanternActivation*>(listener)->slot = nullptr;
        listener->release();
        listener = nullptr;
    }
    Slot::release();
}

void LanternSlot::addColumn(Skin*, ITablePane* pane)
{
    if (pane && listener)
        pane->takeActivation(listener);
}

bool LanternSlot::activate(IObject* result, int column)
{
    IObjectQuery* running = query ? query->getObjectQuery() : nullptr;
    if (!running || !running->isRunning() || !result)
        return false;
    // Holds the query until the method returns, across stop, notifyChanged and start.
    Reference<IObjectQuery> keep(running);
    IObject* request = running->getQueryObject();
    if (!request)
        return false;

    // A copy to work on: until drillDownLantern agrees, the request itself stays as it was. Fields
    // the request lacks keep the defaults of LanternRequest.
    LanternRequest r;
    readSwitch(srcSwitch, request, r.srcSwitch);
    readSwitch(dstSwitch, request, r.dstSwitch);
    readSwitch(portSwitch, request, r.portSwitch);
    readSwitch(vlanSwitch, request, r.vlanSwitch);
    readNetwork(srcFilter, request, r.srcAddress, r.srcMask);
    readNetwork(dstFilter, request, r.dstAddress, r.dstMask);
    readNumber(protocolFilter, request, r.protocol);
    readNumber(portFilter, request, r.port);
    readNumber(vlanFilter, request, r.vlan);

    // Fields missing from the result read as 0 or as empty text.
    LanternResult cell;
    cell.protocol = u32Of(protocol, result);
    cell.srcAddress = textOf(srcAddress, result);
    cell.dstAddress = textOf(dstAddress, result);
    cell.vlan = u32Of(vlan, result);

    // A refusal leaves here before the stop, so the query runs on undisturbed.
    if (!drillDownLantern(r, cell, column))
        return false;
    // Stopped before the first write, so the request does not change under a running query.
    running->stop();
    writeSwitch(srcSwitch, request, r.srcSwitch);
    writeSwitch(dstSwitch, request, r.dstSwitch);
    writeSwitch(portSwitch, request, r.portSwitch);
    writeSwitch(vlanSwitch, request, r.vlanSwitch);
    writeNetwork(srcFilter, request, r.srcAddress, r.srcMask);
    writeNetwork(dstFilter, request, r.dstAddress, r.dstMask);
    writeNumber(protocolFilter, request, r.protocol);
    writeNumber(portFilter, request, r.port);
    writeNumber(vlanFilter, request, r.vlan);
    // The owner hears of the change once, after all fields are written and before the query runs
    // again.
    if (IObjectOwner* owner = request->getOwner())
        owner->notifyChanged(request);
    running->start(nullptr);
    return true;
}

// Looks for the slot by NAME first, so a repeated call answers true without adding a second one. A
// null result type skips that look-up and goes on to the add.
bool addLanternDrillDown(CQuery* type)
{
    if (!type)
        return false;
    CType* results = type->resultType();
    if (results && results->slot(LanternSlot::NAME))
        return true;
    type->reply();
    type->add(*new LanternSlot(type));
    return true;
}

// Answers false when the service, the type or its query side is not there.
bool setUpLantern()
{
    ServiceEntry* service = getService("Tools", "Lantern");
    CType* type = service ? service->findType("Lantern") : nullptr;
    CQuery* lantern = type ? type->asQuery() : nullptr;
    if (!lantern)
        return false;
    return addLanternDrillDown(lantern);
}
