/*
 * Turns table rows into host conditions and adds them in row order to either a slot list or a
 * type. The public overloads differ only in the add function they pass to the shared loop, which
 * skips some rows for other cards.
 */
#include "plugins/wavor4/condition_rows.h"

#include "plugins/wavor4/slot_runs.h"

PLUGIN_BEGIN

namespace {

SlotCondition& made(const ConditionRow& row)
{
    SlotCondition& c = scond(row.name);
    if (row.container)
        c.on(row.container, row.slot, row.test);
    else
        c.on(row.slot, row.test);
    // The second container is read only when a second slot is named, so a row with a container
    // alone adds no second clause.
    if (row.secondSlot) {
        if (row.secondContainer)
            c.on(row.secondContainer, row.secondSlot, row.secondTest);
        else
            c.on(row.secondSlot, row.secondTest);
    }
    if (row.otherCondition)
        c.orOn(row.otherCondition);
    c.hide = row.hide;
    c.hideDynamically = row.hideNow;
    return c;
}

// One loop for every kind of container: each kind gives only its add.
[[gnu::noinline, gnu::noclone]] void addEach(void* to, AddCondition add, const ConditionRow* rows, unsigned int count,
                                             bool atheros)
{
    for (unsigned int i = 0; i < count; ++i)
        if (atheros || !rows[i].atherosOnly)
            add(to, made(rows[i]));
}

} // namespace

void addConditions(SlotList& to, const ConditionRow* rows, unsigned int count, bool atheros)
{
    addEach(&to, addConditionTo<SlotList>, rows, count, atheros);
}

void addConditions(CType& to, const ConditionRow* rows, unsigned int count, bool atheros)
{
    addEach(&to, addConditionTo<CType>, rows, count, atheros);
}

PLUGIN_END
