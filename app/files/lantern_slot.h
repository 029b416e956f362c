#pragma once
// The Lantern query's drill-down slot: it holds no value of its own and sits
// among the query's result slots, where the results table's columns are
// made. There it takes the table's activation: the activated cell narrows
// the request of the running query (lantern_drill_down), which reports the
// change and runs again.
#include <stdint.h>

#include "gen/slots/slot.h"
#include "views/slot_ref.h"

class CQuery;
class EventListener;
class IObject;

class LanternSlot : public Slot {
public:
    // The name it is found by, so that a type gets one only.
    static const char* const NAME;

    explicit LanternSlot(CQuery* query);
    ~LanternSlot() override;
    void release() override;
    // The results table's columns are being made: its activation is ours.
    void addColumn(Skin* skin, ITablePane* pane) override;
    // An activated result cell (`column` -1 for the row as a whole).
    // Answers whether the request changed and the query ran again; nothing
    // happens without a running query.
    bool activate(IObject* result, int column);

private:
    CQuery* query;
    EventListener* listener; // counted; told when the slot goes
    // The result's fields.
    ASlotRef protocol, srcAddress, dstAddress, vlan;
    // The request's switches and filters.
    ASlotRef srcSwitch, dstSwitch, portSwitch, vlanSwitch;
    ASlotRef srcFilter, dstFilter, protocolFilter, portFilter, vlanFilter;
};

// Adds the drill-down to the "Lantern" query of the "Tools" service "Lantern"
// when the device has it; once per type. Answers whether the type has it.
bool setUpLantern();
// The same for a given query type (null: nothing).
bool addLanternDrillDown(CQuery* query);
