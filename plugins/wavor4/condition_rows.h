#pragma once
// Slot conditions as a table: one row per condition, made and added in row
// order by one loop (as slot_rows.h does for slots: a table is data, a
// chain of calls is code run for the first time on every load).
#include "plugins/host/host_slots.h"
#include "plugins/host/host_types.h"

PLUGIN_BEGIN

// A condition: a clause on a slot of the form (or of a status or deck slot,
// the container, where one is named), a second clause or another condition
// as alternative where given, and the host's hide flags.
struct ConditionRow {
    const char* name;
    const char* container;
    const char* slot;
    bool (*test)(const void*);
    const char* otherCondition;
    unsigned char hide, hideNow;
    bool atherosOnly;
    const char* secondContainer;
    const char* secondSlot;
    bool (*secondTest)(const void*);
};

// Adds the rows' conditions in order; rows only the Atheros cards have are
// left out unless `atheros`.
void addConditions(SlotList& to, const ConditionRow* rows, unsigned int count, bool atheros);
void addConditions(CType& to, const ConditionRow* rows, unsigned int count, bool atheros);

template <class To, unsigned int N> void addConditions(To& to, const ConditionRow (&rows)[N], bool atheros = true)
{
    addConditions(to, rows, N, atheros);
}

PLUGIN_END
