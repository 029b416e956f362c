#pragma once
// Setters that the type builders chain on a slot as they add it.
#include "plugins/host/host_slots.h"

PLUGIN_BEGIN

template <class S> S& wide(S& slot, int width)
{
    slot.width = width;
    return slot;
}

template <class S> S& optionalSlot(S& slot)
{
    slot.optional = true;
    return slot;
}

// A value the device reports and the user cannot change.
template <class S> S& reported(S& slot)
{
    slot.readOnly = true;
    slot.optional = true;
    return slot;
}

template <class S> S& unit(S& slot, const char* postfix)
{
    slot.postfix = postfix;
    return slot;
}

template <class S> S& when(S& slot, const char* condition)
{
    slot.condition = condition;
    return slot;
}

// A number's bounds.
template <class S> S& bounded(S& slot, unsigned int minimum, unsigned int maximum)
{
    slot.minimum = minimum;
    slot.maximum = maximum;
    return slot;
}

// A new object's number: both of the host's default properties and the
// has-default flag.
template <class S> S& startingAt(S& slot, unsigned int value)
{
    slot.defaultValue = value;
    slot.defaultNumber = value;
    slot.hasDefault = true;
    return slot;
}

PLUGIN_END
