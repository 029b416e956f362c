#include "views/slot_ref.h"

#include "foundation/hook.h"
#include "foundation/stream.h"

namespace {
SlotFieldLookup installed = nullptr;
}

SlotFieldLookup setSlotFieldLookup(SlotFieldLookup lookup) { return exchangeHook(installed, lookup); }

void* ASlotRef::getField(IObject* object, unsigned int kind) const
{
    unsigned int found = 0;
    void* field = findField(object, &found);
    if (field && found == kind)
        return field;
    // The descriptor came from the device: a missing slot leaves the list
    // empty instead of ending the program.
    if (!reported) {
        reported = true;
        logStream << "SlotRef " << (name ? name : "") << ": slot not found" << endl;
    }
    return nullptr;
}

void* ASlotRef::findField(IObject* object, unsigned int* kind) const
{
    *kind = 0;
    void* field = installed && object && name ? installed(object, name, kind) : nullptr;
    if (!field)
        *kind = 0;
    return field;
}
