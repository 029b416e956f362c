/*
 * Reads and writes the numbered values of a container's object through slot names. Value i belongs
 * to names[i]; field() finds its address and kind, and the accessors cast only when the kind
 * matches, so a missing slot reads as 0 or empty text and a write to it is dropped. The listening
 * flag keeps the listener from being added or removed twice.
 */
#include "app/session/held_object.h"

#include "api/object/object.h"

namespace {

// The start value of all refs; those from count on keep it, and field() refuses their numbers.
ASlotRef unnamed(nullptr);

} // namespace

HeldObject::HeldObject(IObject* object, const char* const* names, uint32_t n, EventListener* updates)
    : held(object), updates(updates), refs{unnamed, unnamed, unnamed, unnamed, unnamed, unnamed, unnamed, unnamed},
      count(n > uint32_t(MAX_VALUES) ? uint32_t(MAX_VALUES) : n), listening(false)
{
    for (uint32_t i = 0; i < count; ++i)
        refs[i] = ASlotRef(names[i]);
}

HeldObject::~HeldObject() { listen(false); }

void* HeldObject::field(uint32_t value, unsigned int* kind)
{
    *kind = 0;
    if (value >= count || !held)
        return nullptr;
    return refs[value].findField(held, kind);
}

bool HeldObject::has(uint32_t value)
{
    unsigned int kind = 0;
    // A text slot answers false as well, since it cannot be counted on.
    return field(value, &kind) && (kind == SLOT_FIELD_U32 || kind == SLOT_FIELD_U64);
}

uint64_t HeldObject::get(uint32_t value)
{
    unsigned int kind = 0;
    void* at = field(value, &kind);
    if (at && kind == SLOT_FIELD_U32)
        return *static_cast<uint32_t*>(at);
    if (at && kind == SLOT_FIELD_U64)
        return *static_cast<uint64_t*>(at);
    return 0;
}

void HeldObject::set(uint32_t value, uint64_t number)
{
    unsigned int kind = 0;
    void* at = field(value, &kind);
    if (at && kind == SLOT_FIELD_U32)
        *static_cast<uint32_t*>(at) = static_cast<uint32_t>(number);
    else if (at && kind == SLOT_FIELD_U64)
        *static_cast<uint64_t*>(at) = number;
    else
        return;
    if (IObjectOwner* owner = held->getOwner())
        owner->notifyChanged(held);
}

string HeldObject::text(uint32_t value)
{
    unsigned int kind = 0;
    void* at = field(value, &kind);
    return at && kind == SLOT_FIELD_TEXT ? *static_cast<string*>(at) : string();
}

void HeldObject::listen(bool on)
{
    if (on == listening || !held)
        return;
    IObjectOwner* owner = held->getOwner();
    // Without an owner or a listener the flag stays unchanged, so a later call can try again.
    if (!owner || !updates)
        return;
    listening = on;
    if (on)
        owner->addListener(held, updates);
    else
        owner->removeListener(held, updates);
}

void HeldObject::refresh()
{
    if (held && held->getOwner())
        held->getOwner()->refreshObject(held, 0);
}
