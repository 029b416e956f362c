/*
 * Adds each slot or condition of a braced list to a container known only by pointer, in list
 * order, through the add function chosen for its type.
 */
#include "plugins/wavor4/slot_runs.h"

PLUGIN_BEGIN

[[gnu::noinline, gnu::noclone]] void addRun(void* to, AddSlot add, std::initializer_list<Added> slots)
{
    for (const Added& added : slots)
        add(to, *added.slot);
}

[[gnu::noinline, gnu::noclone]] void addConditionRun(void* to, AddCondition add,
                                                     std::initializer_list<AddedCondition> conditions)
{
    for (const AddedCondition& added : conditions)
        add(to, *added.condition);
}

PLUGIN_END
