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

// Adds a slot to the container `to` points to: the one piece of code each
// kind of container has of its own, so every run of every kind goes
// through one body.
using AddSlot = void (*)(void* to, Slot& slot);
template <class To> void addSlotTo(void* to, Slot& slot) { static_cast<To*>(to)->add(slot); }

void addRun(void* to, AddSlot add, std::initializer_list<Added> slots);

template <class To> void addAll(To& to, std::initializer_list<Added> slots) { addRun(&to, addSlotTo<To>, slots); }

// The conditions of a list or type, likewise.
struct AddedCondition {
    AddedCondition(SlotCondition& made) : condition(&made) {}
    SlotCondition* condition;
};

using AddCondition = void (*)(void* to, SlotCondition& condition);
template <class To> void addConditionTo(void* to, SlotCondition& condition) { static_cast<To*>(to)->add(condition); }

void addConditionRun(void* to, AddCondition add, std::initializer_list<AddedCondition> conditions);

template <class To> void addAll(To& to, std::initializer_list<AddedCondition> conditions)
{
    addConditionRun(&to, addConditionTo<To>, conditions);
}

PLUGIN_END
