#pragma once
// A run of slots (or conditions) added to a type, list or container by one
// call. The
// builders run once per load of the library, so each call written in them
// is code run for the first time: a chain of adds is one call written per
// slot, this is one per run. The braced list makes the slots left to
// right, so they are made in the order written and added in that order.
#include <initializer_list>

#include "plugins/host/host_slots.h"

PLUGIN_BEGIN

// A slot maker used many times stays out of line: one place run again and
// again in place of its calls written again at each use.
#define WAVOR4_MAKER [[gnu::noinline]]

struct Added {
    Added(Slot& made) : slot(&made) {}
    Slot* slot;
};

// One body per kind of container, run for every run of that kind.
template <class To> [[gnu::noinline]] void addAll(To& to, std::initializer_list<Added> slots)
{
    for (const Added& added : slots)
        to.add(*added.slot);
}

// The conditions of a list or type, likewise.
struct AddedCondition {
    AddedCondition(SlotCondition& made) : condition(&made) {}
    SlotCondition* condition;
};

template <class To> [[gnu::noinline]] void addAll(To& to, std::initializer_list<AddedCondition> conditions)
{
    for (const AddedCondition& added : conditions)
        to.add(*added.condition);
}

PLUGIN_END
